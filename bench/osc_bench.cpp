// The link's hot paths: parsing the tracker's datagrams, and level 1's path
// scope, which sends 2000 coordinate cues per rendered frame in the installation.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "osc/osc_options.h"
#include "osc/osc_parser.h"
#include "osc/outgoing.h"
#include "osc/peers.h"

namespace {

// OSC pads strings with zeros to a multiple of four bytes: the 18 address characters take two
// zeros to reach 20, and the tag string ",ff" takes one to reach 4.
const uint8_t kTypedXy[] = {'/', 'm', 'e', 'z', 'r', 'i', 'n', '/', 'p',  'l',  'a', 'y', 'e',  'r',  '1', '/',
                            'x', 'y', 0,   0,   ',', 'f', 'f', 0,   0x42, 0xc8, 0,   0,   0x42, 0xb4, 0,   0};
// The same address and argument bytes without the ",ff" tag string, 28 bytes instead of 32, so
// nothing in the packet tells the parser the argument types.
const uint8_t kUntypedXy[] = {'/', 'm', 'e', 'z', 'r', 'i', 'n',  '/',  'p', 'l', 'a',  'y',  'e', 'r',
                              '1', '/', 'x', 'y', 0,   0,   0x42, 0xc8, 0,   0,   0x42, 0xb4, 0,   0};

// Message and parser are built anew in each iteration, so their construction counts in the
// measured time.
void BM_ParseTypedXy(benchmark::State& state) {
  for (auto _ : state) {
    OscMessage message;
    OSC_Parser().ParsePacket(kTypedXy, sizeof kTypedXy, &message);
    benchmark::DoNotOptimize(message.arguments.data());
  }
}
BENCHMARK(BM_ParseTypedXy);

void BM_ParseUntypedXy(benchmark::State& state) {
  for (auto _ : state) {
    OscMessage message;
    OSC_Parser().ParsePacket(kUntypedXy, sizeof kUntypedXy, &message);
    benchmark::DoNotOptimize(message.arguments.data());
  }
}
BENCHMARK(BM_ParseUntypedXy);

// One frame of the path scope's cues to a loopback sound peer that never reads.
void BM_PathScopeFrameOfCues(benchmark::State& state) {
  int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
  // The port stays zero, so bind picks a free one and getsockname reads back which it was.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(sink, reinterpret_cast<sockaddr*>(&local), sizeof local);
  socklen_t length = sizeof local;
  ::getsockname(sink, reinterpret_cast<sockaddr*>(&local), &length);
  OscSettings.soundPort = ntohs(local.sin_port);
  OscSettings.airJetPort = ntohs(local.sin_port);
  // The benchmark library may call this function more than once, each time with a new socket and
  // port, so the peers are reopened after the ports are set.
  ClosePeers();
  OpenPeers();
  const LevelCue scopeX = {"oscisound_x", -1, 0, true}, scopeY = {"oscisound_y", -1, 0, true};
  const CueSink& peers = NetworkCueSink();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      peers.soundCue(scopeX, static_cast<float>(i));
      peers.soundCue(scopeY, static_cast<float>(i));
    }
    // Inside the timed loop, so the end-of-frame work counts towards each frame's cost.
    EndPeerFrame();
  }
  // 1000 passes of two cues make 2000 items per iteration, so the reported rate is in cues, not
  // frames.
  state.SetItemsProcessed(state.iterations() * 2000);
  ClosePeers();
  ::close(sink);
}
BENCHMARK(BM_PathScopeFrameOfCues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
