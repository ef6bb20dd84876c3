/*
 * Carries out the status, monitor and track commands over UDP. Track fills a Sender with the
 * socket, the peer address and the message form, then passes it either to PlayPath or, as an
 * opaque context, to the window, so both send through the same three functions. AskStatus sends a
 * request and waits for the answer on the same socket, while Monitor only listens and prints. A
 * socket or address that cannot be had is reported on stderr and ends the command with kFailed.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "osc_tool.h"
#include "osc_wire.h"

namespace {

constexpr int kFailed = 1;

using Clock = std::chrono::steady_clock;

// A steady clock keeps the waits and rates right when the system time is changed.
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Lives in Track's frame for the whole run; the send functions get it back through their `void*`
// context.
struct Sender {
  int socket = -1;
  std::vector<uint8_t> peer;
  bool typed = false;
};

void SendPosition(float x, float y, void* context) {
  auto* s = static_cast<Sender*>(context);
  // Each argument lists its tag, integer, float and string, and the tag picks the one that is
  // sent.
  SendTo(s->socket, s->peer, BuildMessage("/mezrin/player1/xy", {{'f', 0, x, {}}, {'f', 0, y, {}}}, s->typed));
}

void SendRestart(int level, void* context) {
  auto* s = static_cast<Sender*>(context);
  SendTo(s->socket, s->peer, BuildMessage("/mezrin/restart", {{'i', level, 0, {}}}, s->typed));
  std::printf("restart %d\n", level);
  // Flushed so the line shows at once even when stdout is a pipe.
  std::fflush(stdout);
}

void SendCalibrate(void* context) {
  auto* s = static_cast<Sender*>(context);
  SendTo(s->socket, s->peer, BuildMessage("/mezrin/calibrate", {{'i', 1, 0, {}}}, s->typed));
  std::printf("calibrate\n");
  std::fflush(stdout);
}

// A scripted visitor: one line a tick, "x y" a position, "restart N",
// "calibrate", "wait MS"; '#' starts a comment.
int PlayPath(const TrackOptions& options, Sender* sender) {
  std::ifstream in(options.path);
  if (!in) {
    std::fprintf(stderr, "mezrin-osc: cannot read the path %s\n", options.path.c_str());
    return kUsage;
  }
  // A rate of 50 gives 20000 microseconds between positions.
  const auto tick = std::chrono::microseconds(1000000 / options.rate);
  // `next` is a running deadline that moves by whole ticks, so the time spent reading and sending
  // does not add up to drift.
  auto next = Clock::now();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find returns npos and the whole line is kept.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    // Blank and comment lines take no tick, but they are counted, so the line number in an error
    // matches the file.
    if (!(words >> first)) continue;
    float x = 0, y = 0;
    int value = 0;
    if (first == "restart" && words >> value) {
      SendRestart(value, sender);
    } else if (first == "calibrate") {
      SendCalibrate(sender);
    } else if (first == "wait" && words >> value) {
      // A wait moves the deadline by its own length and skips the tick below: "wait 500" adds 500
      // ms and no more.
      next += std::chrono::milliseconds(value);
      std::this_thread::sleep_until(next);
      continue;
    } else if (std::istringstream(line) >> x >> y) {
      SendPosition(x, y, sender);
    } else {
      // The lines before this one have already been sent by the time the script is rejected.
      std::fprintf(stderr, "mezrin-osc: %s:%d: not a position, restart, calibrate or wait: %s\n", options.path.c_str(),
                   number, line.c_str());
      return kUsage;
    }
    next += tick;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace

int AskStatus(const std::string& host, int port) {
  std::string error;
  std::vector<uint8_t> peer;
  int s = OpenUdp(0, &error);
  if (s < 0 || !ResolvePeer(host, port, &peer, &error)) {
    std::fprintf(stderr, "mezrin-osc: %s\n", error.c_str());
    return kFailed;
  }
  // Asked twice at most: a datagram may be lost, and the game answers each.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SendTo(s, peer, BuildMessage("/mezrin/status", {}, true));
    auto start = Clock::now();
    std::vector<uint8_t> answer;
    std::string from;
    // Each wait gets only what is left of the 1500 ms, for example 1100 after 400, so unrelated
    // datagrams do not prolong the attempt.
    while (MsSince(start) < 1500 && ReceiveFrom(s, 1500 - static_cast<int>(MsSince(start)), &answer, &from)) {
      // The string of "/mezrin/status ,s" starts after its 16 bytes of address and 4 of tags.
      const std::string expected = "/mezrin/status";
      if (answer.size() > 20 && std::string(reinterpret_cast<char*>(answer.data())) == expected &&
          std::string(reinterpret_cast<char*>(answer.data()) + 16) == ",s") {
        std::printf("%s\n", reinterpret_cast<char*>(answer.data()) + 20);
        return 0;
      }
    }
  }
  std::fprintf(stderr,
               "mezrin-osc: no status from %s:%d (is the game running in installation mode, listening there, and "
               "allowing this computer as a sender?)\n",
               host.c_str(), port);
  return kFailed;
}

int Monitor(const MonitorOptions& options) {
  std::string error;
  int s = OpenUdp(options.port, &error);
  if (s < 0) {
    std::fprintf(stderr, "mezrin-osc: %s\n", error.c_str());
    return kFailed;
  }
  auto start = Clock::now();
  auto second = start;
  std::map<std::string, int> counts;
  int seen = 0;
  while (options.seconds == 0 || MsSince(start) < options.seconds * 1000LL) {
    std::vector<uint8_t> datagram;
    std::string from;
    // The short timeout brings the loop round when nothing arrives, so the time limit and the rate
    // summary are still checked.
    if (ReceiveFrom(s, 100, &datagram, &from)) {
      if (options.rates) {
        for (const std::string& address : AddressesOf(datagram)) ++counts[address];
      } else {
        for (const std::string& line : DescribeDatagram(datagram)) std::printf("%s %s\n", from.c_str(), line.c_str());
        std::fflush(stdout);
      }
      if (options.count > 0 && ++seen >= options.count) break;
    }
    if (options.rates && MsSince(second) >= 1000) {
      // Divides by the time really spent, which may exceed a second: 52 messages in 1040 ms print
      // as 50/s.
      const double spent = static_cast<double>(MsSince(second)) / 1000.0;
      for (const auto& [address, n] : counts) std::printf("%s %.0f/s\n", address.c_str(), n / spent);
      std::printf("--\n");
      std::fflush(stdout);
      // An address that falls silent drops out of the next summary instead of showing 0/s.
      counts.clear();
      second = Clock::now();
    }
  }
  return 0;
}

int Track(const TrackOptions& options) {
  std::string error;
  Sender sender;
  sender.typed = options.typed;
  sender.socket = OpenUdp(0, &error);
  // The peer is not looked up once the socket has failed, so `error` keeps the first reason.
  if (sender.socket < 0 || !ResolvePeer(options.host, options.port, &sender.peer, &error)) {
    std::fprintf(stderr, "mezrin-osc: %s\n", error.c_str());
    return kFailed;
  }
  // A path takes precedence over the window, and the screenshot option then has no effect.
  if (!options.path.empty()) return PlayPath(options, &sender);
  return RunTrackWindow(options.rate, options.screenshot, TrackSink{SendPosition, SendRestart, SendCalibrate, &sender});
}
