// libFuzzer target: any bytes as level 2's set of rock and star-gate
// pictures, loaded as the level loads them (each colour picture with its grey
// alpha merged in), then a short flight: the level starts with its rocks and
// gate pieces brought on screen, the autopilot flies among them, and the
// gate opens half-way through. The whole frame is drawn once (the sky is
// slow and holds none of these pictures), the rocks and the gate every pass.
// The input is cut at each "|||" into pictures, taken in pairs (colour, then
// alpha) for rocks 1 to 10, the gate's glow and the gate; pictures it does
// not reach are missing. Whatever sizes and kinds they have, drawing them
// turned and scaled stays inside the pictures and the screen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "fuzz_support.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "scenes/level2/level2.h"
#include "scenes/level2/level2_background.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_gate.h"
#include "scenes/level2/level2_rocks.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"

namespace {

constexpr int kPasses = 8;

// Colour and alpha file of each picture the set holds, in the input's order.
std::vector<int32_t> PictureOrder() {
  std::vector<int32_t> order;
  for (int32_t k = 0; k < kRockKinds; ++k) {
    order.push_back(kLevel2Rock1 + k);
    order.push_back(kLevel2RockAlpha1 + k);
  }
  for (int32_t colour : {kLevel2StargateGlow, kLevel2Stargate}) {
    order.push_back(colour);
    order.push_back(Level2AlphaOf(colour));
  }
  return order;
}

void FreeSet() {
  Level2Images& p = Level2Pictures;
  for (int k = 0; k < kRockKinds; ++k) {
    ImageFree(&p.rocks[k]);
    ImageFree(&p.rockAlpha[k]);
  }
  for (Image* image : {&p.stargateGlow, &p.stargateGlowAlpha, &p.stargate, &p.stargateAlpha}) ImageFree(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  static const std::vector<int32_t> order = PictureOrder();
  // The sky is missing (and black): it is large and built once.
  static const bool loaded = [] {
    AllocateFrameBuffers();
    SetDataDirectory(FuzzScratch());
    GfxInit();
    LoadSpaceBackground();
    return true;
  }();
  (void)loaded;
  std::filesystem::remove_all(std::filesystem::path(FuzzScratch()) / "level2");
  const std::vector<std::string> pieces = SplitFuzzInput(data, size, "|||", order.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    WriteFuzzFile(kLevel2Files[order[i]].name, reinterpret_cast<const uint8_t*>(pieces[i].data()), pieces[i].size());
  FreeSet();
  LoadRockImages();
  LoadGateImages();
  SeedRandom(11);
  FrameClock = 100000;
  Level2Start();
  // One rock of each kind on screen, well apart (arcs between close rocks
  // are many lines and slow); the others far off.
  for (int i = 0; i < kRockCount; ++i) {
    Rock& rock = Level2.rocks[i];
    rock.x = i < kRockKinds ? static_cast<float>(80 + (i % 5) * 160) : 5000.0f;
    rock.y = i < kRockKinds ? static_cast<float>(100 + (i / 5) * 400) : 5000.0f;
    rock.kind = static_cast<uint8_t>(i % kRockKinds);
  }
  for (int i = 0; i < kGatePieces; ++i) {
    Level2.pieces[i].x = static_cast<float>(150 + 150 * i);
    Level2.pieces[i].y = 200.0f;
  }
  Level2Render();
  for (int pass = 0; pass < kPasses; ++pass) {
    if (pass == kPasses / 2) {
      for (GatePiece& piece : Level2.pieces) piece.collected = true;
      Level2.gateSpread = 0.0f;
    }
    Level2Autoplay();
    FrameClock += 40;
    Level2Update(40);
    DrawRocks();
    DrawArcs();
    DrawGate();
    DrawShip();
    Level2Step();
  }
  Level2Stop();
  return 0;
}
