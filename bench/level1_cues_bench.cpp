// Level 1 in the installation: what the path scope and its cue stream cost the
// frame, and whether the game holds its pass rate while the sound computer is
// fed. A loopback peer on a thread of its own reads every datagram, as the
// sound computer would.
//
//   level1_cues_bench [benchmark flags]      frame costs (Google Benchmark)
//   level1_cues_bench --hold SECONDS         100 passes a second in real time,
//                                            sweep and then replay, full trail
//   level1_cues_bench --screenshots DIR      the scope in sweep and in replay,
//                                            with the screens, as PNG
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/local_cues.h"
#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "gfxlib/image_writers.h"
#include "osc/osc_options.h"
#include "osc/outgoing.h"
#include "osc/peers.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_scope.h"
#include "scenes/level1/level1_state.h"
#include "shell/pass_pacer.h"

namespace {

// Reads everything that reaches its port until it is destroyed.
class SoundPeer {
 public:
  SoundPeer() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    int bytes = 8 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    socklen_t length = sizeof local;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    reader_ = std::thread([this] { Read(); });
  }
  ~SoundPeer() {
    stop_ = true;
    reader_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  uint64_t received() const { return received_.load(); }

 private:
  void Read() {
    constexpr int kBatch = 256;
    std::vector<uint8_t> buffers(kBatch * 64);
    std::vector<iovec> vectors(kBatch);
    std::vector<mmsghdr> headers(kBatch);
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      for (int i = 0; i < kBatch; ++i) {
        vectors[i] = {buffers.data() + i * 64, 64};
        headers[i] = mmsghdr{};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
      }
      int n = ::recvmmsg(fd_, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
      if (n > 0) received_ += static_cast<uint64_t>(n);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> received_{0};
  std::thread reader_;
};

// Level 1 started on the generated pack, the man standing by the scope, the
// trail full of a wandering path through the whole building.
void StartLevelWithFullTrail(int32_t armOff) {
  static bool loaded = false;
  if (!loaded) {
    AllocateFrameBuffers();
    Level1Load();
    loaded = true;
  }
  SeedRandom(7);
  Level1Start();
  Level1State& s = Level1;
  int32_t x = 1000, y = 700;
  for (int32_t i = 0; i < kTrailCapacity; ++i) {
    x = std::clamp(x + NextRandom() % 5 - 2, 0, 2047);
    y = std::clamp(y + NextRandom() % 5 - 2, 0, 1499);
    s.trail[i] = {x, y};
  }
  s.trailCount = kTrailCapacity;
  s.armOff = armOff;
  s.camX = 0;
  s.camY = 0;
  s.manWalk.x = 380;
  s.manWalk.y = 330;
}

void OpenSoundPeer(int port) {
  OscSettings.soundPort = port;
  OscSettings.airJetPort = port;
  SetCueSink(&NetworkCueSink());
  ClosePeers();
  OpenPeers();
}

// The yardstick: one frame's copy, of memory that has been written.
void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kScreenPixels, 0x123456u), to(kScreenPixels, 1u);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

// One pass of the level's own work in the installation: update, render and the
// hand-over of the pass's cues. Arg 0: sweep; 1: replay after the arm-off.
void BM_Level1InstallationFrame(benchmark::State& state) {
  SoundPeer peer;
  OpenSoundPeer(peer.port());
  StartLevelWithFullTrail(static_cast<int32_t>(state.range(0)));
  const BatchSendStats before = SoundPeerLink().Stats();
  for (auto _ : state) {
    Level1Update(10);
    Level1Render();
    EndPeerFrame();
  }
  FlushPeers();
  BatchSendStats stats = SoundPeerLink().Stats();
  state.counters["sent/frame"] = benchmark::Counter(static_cast<double>(stats.datagramsSent - before.datagramsSent) /
                                                    static_cast<double>(state.iterations()));
  state.counters["dropped frames"] = static_cast<double>(stats.framesDropped - before.framesDropped);
  Level1Stop();
  ClosePeers();
}
BENCHMARK(BM_Level1InstallationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Only the scope: clear, plot, the cues into the pass's batch and its
// hand-over. The link is given time to catch up outside the measurement, so
// that every frame's cues are built and queued.
void BM_DrawScope(benchmark::State& state) {
  SoundPeer peer;
  OpenSoundPeer(peer.port());
  StartLevelWithFullTrail(static_cast<int32_t>(state.range(0)));
  const uint64_t droppedBefore = SoundPeerLink().Stats().framesDropped;
  for (auto _ : state) {
    DrawScope();
    EndPeerFrame();
    state.PauseTiming();
    FlushPeers(10000);
    state.ResumeTiming();
  }
  state.counters["dropped frames"] = static_cast<double>(SoundPeerLink().Stats().framesDropped - droppedBefore);
  FlushPeers();
  Level1Stop();
  ClosePeers();
}
BENCHMARK(BM_DrawScope)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The game's pass at 100 a second on the real clock, the way the headless
// real-time run paces it: the level's update, render and step, the frame's
// copy to a surface, the cues' hand-over, then the pacer.
void Hold(const char* mode, int32_t armOff, double seconds) {
  SoundPeer peer;
  OpenSoundPeer(peer.port());
  StartLevelWithFullTrail(armOff);
  std::vector<uint32_t> surface(kScreenPixels);
  PassPacer pacer(100);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const BatchSendStats first = SoundPeerLink().Stats();
  const uint64_t receivedBefore = peer.received();
  Clock::duration work{};
  Clock::duration worst{};
  Clock::duration workWhole{};  // the passes whose coordinates all went out
  int whole = 0;
  int passes = 0;
  auto last = start;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    const auto begin = Clock::now();
    const int32_t elapsed =
        static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(begin - last).count());
    last = begin;
    Level1Update(elapsed);
    Level1Render();
    std::memcpy(surface.data(), FrameBuffer, kScreenPixels * sizeof(uint32_t));
    Level1Step();
    const uint64_t droppedBefore = SoundPeerLink().Stats().framesDropped;
    EndPeerFrame();
    const auto spent = Clock::now() - begin;
    if (SoundPeerLink().Stats().framesDropped == droppedBefore) {
      workWhole += spent;
      ++whole;
    }
    work += spent;
    worst = std::max(worst, spent);
    ++passes;
    pacer.WaitForNextPass(kSceneLevel1);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  FlushPeers();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const BatchSendStats stats = SoundPeerLink().Stats();
  const double sentPerSecond = static_cast<double>(stats.datagramsSent - first.datagramsSent) / wall;
  const double receivedPerSecond = static_cast<double>(peer.received() - receivedBefore) / wall;
  std::printf(
      "%-7s passes/s %6.1f  own cost per pass %.2f ms (%.2f ms when all its cues went out; worst %.2f)  "
      "cues sent/s %9.0f  received/s %9.0f  frames of coordinates dropped %llu of %d\n",
      mode, passes / wall, std::chrono::duration<double, std::milli>(work).count() / passes,
      whole > 0 ? std::chrono::duration<double, std::milli>(workWhole).count() / whole : 0.0,
      std::chrono::duration<double, std::milli>(worst).count(), sentPerSecond, receivedPerSecond,
      static_cast<unsigned long long>(stats.framesDropped - first.framesDropped), passes);
  Level1Stop();
  ClosePeers();
}

// A man's day in the building: along each floor, up a ladder, back along
// the next, as the trail of a real run looks.
void WalkTheBuilding() {
  Level1State& s = Level1;
  const int32_t floors[] = {1480, 1210, 950, 640, 330, 120};
  int32_t n = 0;
  auto add = [&](int32_t x, int32_t y) {
    if (n < kTrailCapacity) s.trail[n++] = {x, y};
  };
  for (int32_t f = 0; f + 1 < 6; ++f) {
    const bool right = f % 2 == 0;
    for (int32_t i = 0; i < 1800; i += 2)
      add(right ? 100 + i : 1900 - i, floors[f] - (i / 40 % 5 == 0 ? (i % 40) / 4 : 0));
    const int32_t ladder = right ? 1900 : 100;
    for (int32_t y = floors[f]; y > floors[f + 1]; y -= 2) add(ladder, y);
  }
  s.trailCount = n;
}

bool Screenshots(const std::string& dir) {
  AllocateFrameBuffers();
  Level1Load();
  SeedRandom(7);
  Level1Start();
  SetCueSink(&LocalCueSink());
  Level1State& s = Level1;
  int32_t camY = 250;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      WalkTheBuilding();
      s.camX = 0;
      s.camY = camY;
      s.manWalk.x = 390;
      s.manWalk.y = 300;
      Level1Update(10);
      Level1Render();
    }
  };
  frames(150);  // the screens have changed pictures a few times
  bool ok = WritePng(dir + "/level1-scope-sweep.png", FrameBuffer, kScreenWidth, kScreenHeight);
  s.armOff = 1;
  s.cameraLocked = 0;
  frames(60);
  ok = ok && WritePng(dir + "/level1-scope-replay.png", FrameBuffer, kScreenWidth, kScreenHeight);
  camY = 0;  // the camera at home: the window glows
  frames(1);
  ok = ok && WritePng(dir + "/level1-window-glow.png", FrameBuffer, kScreenWidth, kScreenHeight);
  Level1Stop();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* data = std::getenv("MEZRIN_DATA")) SetDataDirectory(data);
  if (argc == 3 && std::string(argv[1]) == "--hold") {
    const double seconds = std::atof(argv[2]);
    Hold("sweep", 0, seconds);
    Hold("replay", 1, seconds);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--screenshots") return Screenshots(argv[2]) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
