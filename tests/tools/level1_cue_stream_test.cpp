// The game in installation mode on the built pack, level 1 played for two
// seconds on the real clock: a loopback socket in the sound computer's place
// reads every cue, and the stream must hold the level's whole vocabulary in
// the order of each frame's work.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "osc/osc_test_support.h"
#include "pack_fixture.h"

namespace {

struct Cue {
  std::string name;
  float value;
};

// A loopback socket in the sound computer's place that reads on a thread of
// its own, many datagrams per call, so that a frame's burst is taken while it comes.
class CueReader {
 public:
  CueReader() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int bytes = 8 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    // The system counts what it had to drop for want of room: a starved reader is not the game's fault.
    int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    socklen_t length = sizeof local;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::thread([this] { Read(); });
  }
  ~CueReader() {
    if (thread_.joinable()) Finish();
    ::close(fd_);
  }
  bool ok() const { return ok_; }
  int port() const { return port_; }
  // Datagrams the system dropped because this reader fell behind.
  uint32_t Overflowed() const { return overflowed_; }
  // Everything read, once a tenth of a second has passed without a datagram.
  std::vector<Bytes> Finish() {
    stop_ = true;
    thread_.join();
    return got_;
  }

 private:
  void Read() {
    constexpr int kBatch = 512, kSize = 128, kControl = 64;
    std::vector<uint8_t> buffers(kBatch * kSize);
    std::vector<uint8_t> controls(kBatch * kControl);
    std::vector<iovec> vectors(kBatch);
    std::vector<mmsghdr> headers(kBatch);
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) != 1) {
        if (stop_) return;
        continue;
      }
      for (int i = 0; i < kBatch; ++i) {
        vectors[i] = {buffers.data() + i * kSize, kSize};
        headers[i] = mmsghdr{};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
        headers[i].msg_hdr.msg_control = controls.data() + i * kControl;
        headers[i].msg_hdr.msg_controllen = kControl;
      }
      const int n = ::recvmmsg(fd_, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
      for (int i = 0; i < n; ++i) {
        got_.emplace_back(buffers.begin() + i * kSize, buffers.begin() + i * kSize + headers[i].msg_len);
        for (cmsghdr* c = CMSG_FIRSTHDR(&headers[i].msg_hdr); c != nullptr; c = CMSG_NXTHDR(&headers[i].msg_hdr, c))
          if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL) {
            uint32_t dropped = 0;
            std::memcpy(&dropped, CMSG_DATA(c), sizeof dropped);
            overflowed_ = std::max(overflowed_, dropped);
          }
      }
    }
  }
  int fd_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::vector<Bytes> got_;
  uint32_t overflowed_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::vector<Cue> Parse(const std::vector<Bytes>& datagrams) {
  static const std::set<std::string> kIntegers = {"singlesound", "mastervolume", "cave", "inthebox"};
  std::vector<Cue> cues;
  for (const Bytes& d : datagrams) {
    const std::string address(reinterpret_cast<const char*>(d.data()),
                              strnlen(reinterpret_cast<const char*>(d.data()), d.size()));
    const size_t at = (address.size() / 4 + 1) * 4;
    EXPECT_EQ(d.size(), at + 4) << address << ": one untyped argument";
    EXPECT_EQ(address.rfind("/mezrin/level1/", 0), 0u) << address;
    if (d.size() != at + 4) continue;
    const uint32_t word =
        (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
    const std::string name = address.substr(15);
    cues.push_back(
        {name, kIntegers.count(name) ? static_cast<float>(static_cast<int32_t>(word)) : std::bit_cast<float>(word)});
  }
  return cues;
}

int FreePort() {
  LoopbackSocket probe;
  return probe.port();
}

TEST(Level1CueStream, TheSoundComputerGetsTheWholeVocabularyInEachFramesOrder) {
  CueReader sound;
  LoopbackSocket airJets;
  ASSERT_TRUE(sound.ok() && airJets.ok());
  const std::string script = ScratchDirectory("cue-stream") + "/walk.txt";
  {
    // Right, up (a jump), left: the man walks, jumps and lands.
    std::ofstream out(script);
    out << "0 pos 128 128\n5 pos 230 128\n80 pos 230 20\n90 pos 230 128\n120 pos 20 128\n190 pos 128 128\n";
  }
  const std::string command = std::string(MEZRIN_BINARY_DIR) +
                              "/mezrin --headless --realtime --rate 100 --frames 200 --seed 7 --control installation "
                              "--start-scene 1 --autoplay --data " +
                              BuiltPack() + " --input " + script + " --sound-port " + std::to_string(sound.port()) +
                              " --air-jet-port " + std::to_string(airJets.port()) +
                              " --listen-address 127.0.0.1 --listen-port " + std::to_string(FreePort()) +
                              " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  const std::vector<Cue> cues = Parse(sound.Finish());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  if (sound.Overflowed() > 0)
    GTEST_SKIP() << "the machine starved the reader: the system dropped " << sound.Overflowed() << " datagrams";
  ASSERT_GT(cues.size(), 20u);

  // Start and end: every scene's stop (twice in this mode), then the level's start; the stop at exit.
  const std::vector<std::string> firstThree = {cues[0].name, cues[1].name, cues[2].name};
  EXPECT_EQ(firstThree, (std::vector<std::string>{"mastervolume", "mastervolume", "mastervolume"}));
  EXPECT_EQ(cues[2].value, 1.0f);
  EXPECT_EQ(cues.back().name, "mastervolume");
  EXPECT_EQ(cues.back().value, 0.0f);

  // Each update sends its levels as one run; each render its coordinate
  // pairs (a whole sweep of 1000, or none when the link left the frame out)
  // and then "inthebox"; events come between.
  const std::vector<std::string> kUpdateRun = {"noise",          "escalatorsound", "elevatorsound",
                                               "elevator2sound", "cave",           "oscisound"};
  std::map<std::string, int> seen;
  int updates = 0, wholeSweeps = 0;
  for (const Cue& cue : cues) seen[cue.name] += 1;
  for (size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].name != "noise") continue;
    ++updates;
    SCOPED_TRACE(testing::Message() << "update " << updates << " at cue " << i);
    ASSERT_LE(i + kUpdateRun.size(), cues.size());
    for (size_t k = 0; k < kUpdateRun.size(); ++k) ASSERT_EQ(cues[i + k].name, kUpdateRun[k]);
    for (size_t k = 0; k < kUpdateRun.size(); ++k) {
      const float v = cues[i + k].value;
      EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << kUpdateRun[k] << " " << v;
    }
    size_t j = i + kUpdateRun.size();
    int pairs = 0;
    while (j + 1 < cues.size() && cues[j].name == "oscisound_x") {
      ASSERT_EQ(cues[j + 1].name, "oscisound_y");
      j += 2;
      ++pairs;
    }
    EXPECT_TRUE(pairs == 0 || pairs == 1000) << pairs << " pairs";
    wholeSweeps += pairs == 1000;
    ASSERT_LT(j, cues.size());
    EXPECT_EQ(cues[j].name, "inthebox");
    for (++j; j < cues.size() && cues[j].name != "noise" && cues[j].name != "mastervolume"; ++j)
      EXPECT_EQ(cues[j].name, "singlesound") << "only events between frames";
    i = j - 1;
  }
  // 200 passes: the first presents without an update.
  EXPECT_EQ(updates, 199);
  // How many frames' streams the link carries depends on the machine's load
  // (docs/performance.md has the figures); some must.
  EXPECT_GT(wholeSweeps, 0);
  for (const char* name : {"mastervolume", "cave", "inthebox", "noise", "escalatorsound", "elevatorsound",
                           "elevator2sound", "oscisound", "oscisound_x", "oscisound_y"})
    EXPECT_GT(seen[name], 0) << name;
  // The man's footsteps and jump need the world to walk on.
  if (std::filesystem::exists(BuiltPack() + "/level1/walkmask.tga")) {
    EXPECT_GT(seen["singlesound"], 0);
  }
}

}  // namespace
