// The explorer: level 1 played by random visitors, each handing over to the
// autopilot, which must then take the man into the rocket.
//
// It first lets the autopilot play the level from its start and keeps the
// states along its way, and hands the autopilot the man at each place of a
// table where visitors once left him stranded. Then, until its budget is spent, it takes one of the
// states it knows, holds random positions for random lengths (walking,
// jumping, climbing part-way, riding or leaving a machine at an odd moment,
// standing under or on something that moves), keeps the state it ends in for
// later visitors, and hands over to the autopilot. A hand-over that does not
// end in the rocket is written as an input script that the game replays:
//   mezrin --headless --start-scene 1 --seed S --rate R --input FILE
// The passes run as the headless game runs them (update, render, autopilot,
// step), so a script replays exactly what the explorer saw.
//
//   level1_explorer --data DIR [--seed S] [--rate R] [--seconds T] [--out DIR]
//                   [--sample FILE] | --data DIR --replay FILE
// --seconds is the wall-clock budget; --sample writes one tried hand-over's
// script with the man's world position at its end, so a test can replay it;
// --replay plays a written script's visitor and hands over to the autopilot
// as it is now.
// Exit 0 when every hand-over ended in the rocket, 1 when one did not, 2 on
// a bad argument or a pack without level 1.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_autopilot.h"
#include "scenes/level1/level1_camera.h"
#include "scenes/level1/level1_state.h"

namespace {

struct Move {
  uint64_t pass;
  float x, y;
};

// Everything a pass of level 1 reads or changes.
struct Snapshot {
  std::unique_ptr<Level1State> level = std::make_unique<Level1State>();
  uint32_t random = 0;
  uint32_t clock = 0;
  int32_t lastFrame = -1;
  PlayerPoint position;
  int32_t restart = 0;
  uint64_t pass = 0;
  std::vector<Move> moves;  // the player position from pass 0 on, where it changed
};

struct Run {
  int32_t rate = 100;
  uint32_t seed = 1;
  uint64_t pass = 0;
  std::vector<Move> moves;
};

Run gRun;

void Take(Snapshot* s) {
  *s->level = Level1;
  s->random = RandomState();
  s->clock = FrameClock;
  s->lastFrame = lastFrameTime;
  s->position = PlayerPosition;
  s->restart = Control.restartRequested;
  s->pass = gRun.pass;
  s->moves = gRun.moves;
}

void Restore(const Snapshot& s) {
  Level1 = *s.level;
  SeedRandom(s.random);
  FrameClock = s.clock;
  lastFrameTime = s.lastFrame;
  PlayerPosition = s.position;
  Control.restartRequested = s.restart;
  gRun.pass = s.pass;
  gRun.moves = s.moves;
}

// The level as the shell starts it at pass 0 with --start-scene 1.
void StartLevel() {
  Control = ControlBlock{};
  Control.sceneId = kSceneLevel1;
  SeedRandom(gRun.seed);
  FrameClock = 0;
  lastFrameTime = -1;
  PlayerPosition = PlayerPoint{};
  PlayerCentre = CentrePoint{};
  Level1Start();
  gRun.pass = 0;
  gRun.moves.clear();
}

void Note(float x, float y) {
  const float lastX = gRun.moves.empty() ? 128.0f : gRun.moves.back().x;
  const float lastY = gRun.moves.empty() ? 128.0f : gRun.moves.back().y;
  if (x == lastX && y == lastY) return;
  gRun.moves.push_back({gRun.pass, x, y});
}

// One pass of the headless game; the position is the visitor's, or the
// autopilot's when `autopilot`.
void Pass(bool autopilot) {
  FrameClock = static_cast<uint32_t>(gRun.pass * 1000u / static_cast<uint64_t>(gRun.rate));
  if (lastFrameTime == -1) {
    lastFrameTime = static_cast<int32_t>(FrameClock);
  } else {
    Level1Update(static_cast<int32_t>(FrameClock - static_cast<uint32_t>(lastFrameTime)));
    lastFrameTime = static_cast<int32_t>(FrameClock);
  }
  Level1Render();
  if (autopilot) Level1Autoplay();
  Note(PlayerPosition.x, PlayerPosition.y);
  Level1Step();
  ++gRun.pass;
}

bool InRocket() { return Level1.manHidden != 0 || Control.restartRequested != 0; }

// What has been done for good, and each lift's start: a hand-over that goes
// this long without any of them is stuck.
int32_t Progress() {
  const Level1State& s = Level1;
  return s.switch1On + s.appleEaten + s.switch2On + s.keyTaken + s.armOff + s.manHidden;
}

// What the machines have done, in the order the level asks for it: the
// autopilot's own way keeps the first state of each.
enum Stage { kAtStart, kSwitch1, kApple, kSwitch2, kKey, kHeapDown, kArmOff, kStageCount };
// A hand-over ends well in the rocket, or at this stage when it is given.
constexpr Stage kTheRocket = kStageCount;

bool Reached(Stage s) {
  const Level1State& l = Level1;
  switch (s) {
    case kAtStart:
      return true;
    case kSwitch1:
      return l.switch1On != 0;
    case kApple:
      return l.appleEaten != 0;
    case kSwitch2:
      return l.switch2On != 0;
    case kKey:
      return l.keyTaken != 0;
    case kHeapDown:
      return l.keyTaken != 0 && l.scrapTimer == 0;
    case kArmOff:
      return l.armOff != 0 && l.armOffTimer == 0;
    default:
      return false;
  }
}

struct Verdict {
  bool inRocket;  // or at the stage asked for
  uint64_t passes;
};

Verdict HandOver(uint64_t stallPasses, uint64_t limitPasses, Stage until = kTheRocket) {
  const uint64_t start = gRun.pass;
  uint64_t lastProgress = start;
  int32_t progress = Progress();
  int32_t rides = 0;
  int32_t lift1 = Level1.elevator1Active, lift2 = Level1.elevator2Active;
  while (!InRocket() && !Reached(until)) {
    if (gRun.pass - lastProgress > stallPasses || gRun.pass - start > limitPasses) return {false, gRun.pass - start};
    Pass(true);
    const int32_t p = Progress();
    const bool rode = (Level1.elevator1Active && !lift1) || (Level1.elevator2Active && !lift2);
    lift1 = Level1.elevator1Active;
    lift2 = Level1.elevator2Active;
    if (rode) ++rides;
    if (p != progress || rode) {
      progress = p;
      lastProgress = gRun.pass;
    }
    // Riding round and round without doing anything else is stuck too.
    if (rides > 6) return {false, gRun.pass - start};
  }
  return {true, gRun.pass - start};
}

// The visitors draw from their own generator: the game's draws stay the
// game's, as they are when the script is replayed.
uint32_t gVisitorState = 1;
uint32_t VisitorRandom() {
  gVisitorState = gVisitorState * 214013u + 2531011u;
  return (gVisitorState >> 16) & 0x7FFF;
}
float Random01() { return static_cast<float>(VisitorRandom()) / 32767.0f; }
int32_t RandomIn(int32_t lo, int32_t hi) {
  return lo + static_cast<int32_t>(VisitorRandom() % static_cast<uint32_t>(hi - lo + 1));
}

// A visitor's position: off to a side or centred, up, down or neither, as
// far out as a keyboard's glide or a step in front of the tracker takes it.
void VisitorPosition(float* x, float* y) {
  const float side = Random01();
  *x = side < 0.35f   ? 128.0f
       : side < 0.67f ? static_cast<float>(RandomIn(0, 96))
                      : static_cast<float>(RandomIn(160, 255));
  const float vertical = Random01();
  *y = vertical < 0.5f   ? 128.0f
       : vertical < 0.8f ? static_cast<float>(RandomIn(40, 96))
                         : static_cast<float>(RandomIn(160, 216));
}

// A few holds of random lengths, mostly short: part-way up a ladder, a jump
// let go early, a step onto a lift as it leaves.
void Visit(std::unordered_set<uint64_t>* places) {
  const int32_t holds = RandomIn(1, 6);
  for (int32_t h = 0; h < holds && !InRocket(); ++h) {
    float x, y;
    VisitorPosition(&x, &y);
    const int32_t length = Random01() < 0.6f ? RandomIn(1, 40) : RandomIn(40, 600);
    for (int32_t i = 0; i < length && !InRocket(); ++i) {
      PlayerPosition.x = x;
      PlayerPosition.y = y;
      Pass(false);
      const auto wx = static_cast<int64_t>(static_cast<float>(Level1.camX) + Level1.manWalk.x);
      const auto wy = static_cast<int64_t>(static_cast<float>(Level1.camY) + Level1.manWalk.y);
      places->insert(static_cast<uint64_t>(wx + 4096) << 32 | static_cast<uint64_t>(wy + 4096));
    }
  }
}

bool WriteScript(const std::string& path, const char* what, uint64_t handOverPass) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "# level 1: %s\n", what);
  std::fprintf(f, "# mezrin --headless --start-scene 1 --seed %u --rate %d --input %s --frames %" PRIu64 "\n",
               gRun.seed, gRun.rate, path.c_str(), gRun.pass);
  std::fprintf(f, "# the visitor hands over to the autopilot at pass %" PRIu64 "; the man ends at world (%.9g, %.9g)\n",
               handOverPass, double{static_cast<float>(Level1.camX) + Level1.manWalk.x},
               double{static_cast<float>(Level1.camY) + Level1.manWalk.y});
  for (const Move& m : gRun.moves) std::fprintf(f, "%" PRIu64 " player %.9g %.9g\n", m.pass, double{m.x}, double{m.y});
  return std::fclose(f) == 0;
}

// A written script again: the visitor's positions up to the hand-over, then
// the autopilot as it is now.
int Replay(const std::string& path, uint64_t stall, uint64_t limit) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return 2;
  std::vector<Move> moves;
  uint64_t handOver = 0;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long long pass = 0;
    float x = 0, y = 0;
    if (std::sscanf(line, "# the visitor hands over to the autopilot at pass %llu", &pass) == 1) handOver = pass;
    if (std::sscanf(line, "%llu player %f %f", &pass, &x, &y) == 3 ||
        std::sscanf(line, "%llu pos %f %f", &pass, &x, &y) == 3)
      moves.push_back({pass, x, y});
    if (std::sscanf(line, "# mezrin --headless --start-scene 1 --seed %llu", &pass) == 1)
      gRun.seed = static_cast<uint32_t>(pass);
    const char* rate = std::strstr(line, "--rate ");
    if (line[0] == '#' && rate != nullptr) gRun.rate = std::atoi(rate + 7);
  }
  std::fclose(f);
  StartLevel();
  size_t next = 0;
  while (gRun.pass < handOver) {
    while (next < moves.size() && moves[next].pass == gRun.pass) {
      PlayerPosition.x = moves[next].x;
      PlayerPosition.y = moves[next].y;
      ++next;
    }
    Pass(false);
  }
  const Verdict v = HandOver(stall, limit);
  std::printf("%s: %s after %" PRIu64 " passes, at (%.1f, %.1f)\n", path.c_str(),
              v.inRocket ? "in the rocket" : "stuck", v.passes,
              double{static_cast<float>(Level1.camX) + Level1.manWalk.x},
              double{static_cast<float>(Level1.camY) + Level1.manWalk.y});
  if (!v.inRocket)
    std::printf(
        "  player (%g, %g), screen (%.2f, %.2f), camera (%d, %d), pose %d, jump %d, fall %d, held %d, arm off %d\n",
        double{PlayerPosition.x}, double{PlayerPosition.y}, double{Level1.manWalk.x}, double{Level1.manWalk.y},
        Level1.camX, Level1.camY, Level1.pose, Level1.jumpStep, Level1.fallSteps, Level1.jumpHeld, Level1.armOff);
  return v.inRocket ? 0 : 1;
}

// Places the visitors left the man in, each at a stage of the machines: the
// autopilot is handed him there, standing still, before any visitor plays.
struct Place {
  const char* where;
  Stage stage;
  float x, y;  // his top-left in the world
  // Where he must get from there: the rocket, or from far off the next
  // machine's work, where the autopilot's own way goes on.
  Stage until;
};

const Place kPlaces[] = {
    {"the block's east face after riding the first lift at its west end", kSwitch1, 1090.1f, 1300.7f, kApple},
    {"the second switch's floor before the apple", kSwitch1, 1885.0f, 540.0f, kApple},
    {"the second switch's floor, its west end", kApple, 1631.2f, 541.8f, kSwitch2},
    {"the service ladder's foot, sunk into the rope landing", kApple, 1663.6f, 1041.6f, kSwitch2},
    {"the grating over the shaft before the key", kSwitch2, 1150.0f, 930.0f, kKey},
    {"the cave's floor beside the key, not on it", kSwitch2, 1929.6f, 1424.4f, kKey},
    {"the block's top by the shaft, sunk into it, with the key", kHeapDown, 1093.6f, 1022.1f, kArmOff},
    {"the foot of the arm's ladder on the shelf after the arm-off", kArmOff, 936.3f, 514.3f, kTheRocket},
    {"half-way up the arm's ladder after the arm-off", kArmOff, 924.0f, 300.0f, kTheRocket},
    {"the arm's ladder's top in the roof tunnel after the arm-off", kArmOff, 924.0f, 55.0f, kTheRocket},
};

void PutMan(float wx, float wy) {
  Level1.camX = std::clamp(static_cast<int32_t>(wx) - 400, 0, CameraMaxX());
  Level1.camY = std::clamp(static_cast<int32_t>(wy) - 300, 0, CameraMaxY());
  Level1.manWalk.x = wx - static_cast<float>(Level1.camX);
  Level1.manWalk.y = wy - static_cast<float>(Level1.camY);
  Level1.jumpStep = 0;
  Level1.jumpHeld = 0;
  Level1.fallSteps = 0;
}

// Every place of the table handed over; the count of those not finished.
int32_t HandOverPlaces(const Snapshot* stages, uint64_t stall, uint64_t limit) {
  int32_t stuck = 0;
  for (const Place& p : kPlaces) {
    Restore(stages[p.stage]);
    PutMan(p.x, p.y);
    const Verdict v = HandOver(stall, limit, p.until);
    if (v.inRocket) std::printf("  %s: done in %" PRIu64 " passes\n", p.where, v.passes);
    if (!v.inRocket) {
      ++stuck;
      std::printf("stuck: %s (%.1f, %.1f): after %" PRIu64 " passes the man is at (%.1f, %.1f)\n", p.where, double{p.x},
                  double{p.y}, v.passes, double{static_cast<float>(Level1.camX) + Level1.manWalk.x},
                  double{static_cast<float>(Level1.camY) + Level1.manWalk.y});
      std::fflush(stdout);
    }
  }
  return stuck;
}

int Usage() {
  std::fprintf(stderr,
               "usage: level1_explorer --data DIR [--seed S] [--rate R] [--seconds T] [--out DIR] [--sample FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out = ".", sample, replay;
  double seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--data")
      data = value;
    else if (name == "--seed")
      gRun.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    else if (name == "--rate")
      gRun.rate = std::atoi(value.c_str());
    else if (name == "--seconds")
      seconds = std::atof(value.c_str());
    else if (name == "--out")
      out = value;
    else if (name == "--sample")
      sample = value;
    else if (name == "--replay")
      replay = value;
    else
      return Usage();
  }
  if (argc % 2 == 0 || data.empty() || gRun.rate < 20 || gRun.rate > 500) return Usage();
  struct stat st;
  if (stat((data + "/level1/walkmask.tga").c_str(), &st) != 0) {
    std::fprintf(stderr, "level1_explorer: no level 1 in %s\n", data.c_str());
    return 2;
  }
  if (!AllocateFrameBuffers()) return 2;
  SetDataDirectory(data);
  Level1Load();
  // Movement is per pass, so the bounds are in passes: the autopilot takes
  // about 17,000 from the start at any rate.
  const uint64_t stall = 20000, limit = 60000;
  if (!replay.empty()) return Replay(replay, stall, limit);
  gVisitorState = gRun.seed;
  const auto begin = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };

  // The autopilot's own way, every 250 passes a state to start from.
  std::vector<Snapshot> pool;
  Snapshot stages[kStageCount];
  bool kept[kStageCount] = {};
  StartLevel();
  while (!InRocket() && gRun.pass < limit) {
    for (int i = 0; i < kStageCount; ++i)
      if (!kept[i] && Reached(static_cast<Stage>(i))) {
        Take(&stages[i]);
        kept[i] = true;
      }
    if (gRun.pass % 250 == 0) {
      pool.emplace_back();
      Take(&pool.back());
    }
    Pass(true);
  }
  if (!InRocket()) {
    WriteScript(out + "/stuck-route.txt", "the autopilot's own way from the start ends nowhere", 0);
    std::printf("the autopilot does not finish from the start (%s/stuck-route.txt)\n", out.c_str());
    return 1;
  }
  const size_t routeStates = pool.size();
  std::printf("the autopilot's way: %" PRIu64 " passes, %zu states kept\n", gRun.pass, routeStates);
  for (int i = 0; i < kStageCount; ++i)
    if (!kept[i]) {
      std::printf("the autopilot's way never reaches stage %d\n", i);
      return 1;
    }
  const int32_t placesStuck = HandOverPlaces(stages, stall, limit);
  std::printf("%zu places of the table handed over, %d stuck\n", sizeof kPlaces / sizeof kPlaces[0], placesStuck);

  constexpr size_t kPoolCap = 300;
  std::unordered_set<uint64_t> places;
  int64_t tried = 0, stuck = 0;
  uint64_t longest = 0;
  // At least one visitor, however long the way and the table took.
  while (tried == 0 || spent() < seconds) {
    Restore(pool[static_cast<size_t>(VisitorRandom()) % pool.size()]);
    Visit(&places);
    if (InRocket()) continue;  // the visitor got there alone
    const uint64_t handOver = gRun.pass;
    if (pool.size() < kPoolCap) {
      pool.emplace_back();
      Take(&pool.back());
    } else {
      Take(&pool[routeStates + static_cast<size_t>(VisitorRandom()) % (kPoolCap - routeStates)]);
    }
    const float hx = static_cast<float>(Level1.camX) + Level1.manWalk.x;
    const float hy = static_cast<float>(Level1.camY) + Level1.manWalk.y;
    const Verdict v = HandOver(stall, limit);
    ++tried;
    if (v.passes > longest) longest = v.passes;
    if (!sample.empty() && tried == 1) WriteScript(sample, "a visitor and the autopilot", handOver);
    if (!v.inRocket) {
      ++stuck;
      char name[64];
      std::snprintf(name, sizeof name, "/stuck-%" PRId64 ".txt", stuck);
      char what[160];
      std::snprintf(what, sizeof what, "the autopilot, handed the man at world (%.1f, %.1f), does not reach the rocket",
                    double{hx}, double{hy});
      WriteScript(out + name, what, handOver);
      const Level1State& l = Level1;
      std::printf("stuck: handed over at pass %" PRIu64 " at (%.1f, %.1f), after %" PRIu64
                  " passes the man is at (%.1f, %.1f) [switch1 %d apple %d switch2 %d key %d arm off %d, lifts %d %d]: "
                  "%s%s\n",
                  handOver, double{hx}, double{hy}, v.passes, double{static_cast<float>(l.camX) + l.manWalk.x},
                  double{static_cast<float>(l.camY) + l.manWalk.y}, l.switch1On, l.appleEaten, l.switch2On, l.keyTaken,
                  l.armOff, l.elevator1Active, l.elevator2Active, out.c_str(), name);
      std::fflush(stdout);
    }
  }
  std::printf("rate %d seed %u: %" PRId64 " states handed over, %zu distinct positions, %" PRId64
              " stuck; the longest hand-over took %" PRIu64 " passes; %.0f s\n",
              gRun.rate, gRun.seed, tried, places.size(), stuck, longest, spent());
  return stuck == 0 && placesStuck == 0 ? 0 : 1;
}
