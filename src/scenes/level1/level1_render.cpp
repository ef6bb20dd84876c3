// One frame of level 1, drawn back to front.
#include <algorithm>
#include <cstring>

#include "core/control_block.h"
#include "gfxlib/blit.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_arm.h"
#include "scenes/level1/level1_machines.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_scope.h"
#include "scenes/level1/level1_screens.h"
#include "scenes/level1/level1_state.h"

namespace {

constexpr uint32_t kHintTime = 3000;

// The screen's window of the world picture. What the picture does not cover
// (a picture missing or cut short) is black.
void DrawBackground() {
  const Image& world = Level1Images.levelImage;
  const int64_t left = Level1.camX, top = Level1.camY;
  // Screen columns from..to are the part of a row the picture covers. Both stay 0 when it has no
  // word pixels, so every row below takes the black branch.
  int64_t from = 0, to = 0;
  if (HasWordPixels(world)) {
    from = std::max<int64_t>(0, -left);
    to = std::min<int64_t>(kScreenWidth, world.width - left);
  }
  for (int32_t row = 0; row < kScreenHeight; ++row) {
    uint32_t* out = FrameBuffer + static_cast<size_t>(row) * kScreenWidth;
    const int64_t wy = top + row;
    if (to <= from || wy < 0 || wy >= world.height) {
      std::memset(out, 0, kScreenWidth * sizeof(uint32_t));
      continue;
    }
    // Biased by left so that a screen column indexes it directly: with left at -10, from is 10 and
    // in + 10 is world column 0.
    const uint32_t* in = ImageWords(world) + wy * world.width + left;
    if (from > 0) std::memset(out, 0, from * sizeof(uint32_t));
    std::memcpy(out + from, in + from, (to - from) * sizeof(uint32_t));
    if (to < kScreenWidth) std::memset(out + to, 0, (kScreenWidth - to) * sizeof(uint32_t));
  }
}

void DrawMachines() {
  const int32_t dx = -Level1.camX, dy = -Level1.camY;
  DrawSceneSprite(&Level1.elevator1, dx, dy);
  DrawSceneSprite(&Level1.elevator2, dx, dy);
  DrawSceneSprite(&Level1.switch1, dx, dy);
  // Appears together with the mask that StepSwitch1 enables for climbing.
  if (Level1.switch1On != 0) DrawSceneSprite(&Level1.rope, dx, dy);
  DrawSceneSprite(&Level1.hatch, dx, dy);
  DrawSceneSprite(&Level1.switch2, dx, dy);
  if (Level1.keyTaken == 0) DrawSceneSprite(&Level1.key, dx, dy);
  DrawSceneSprite(&Level1.scrap, dx, dy);
  if (Level1.appleEaten == 0) DrawSceneSprite(&Level1.apple, dx, dy);
}

void DrawAt(const Image& image, int32_t worldX, int32_t worldY, uint32_t key) {
  BlitKeyed(worldX - Level1.camX, worldY - Level1.camY, -1, -1, &image, 0, 0, key);
}

// The start hint blinks for the first three seconds: 200 ms on, 100 off.
void DrawStartHint() {
  // The unsigned difference survives a clock wrap. The blink follows FrameClock itself, not
  // startTime, so the first flash may be cut short.
  if (FrameClock - static_cast<uint32_t>(Level1.startTime) >= kHintTime || FrameClock % 300 >= 200) return;
  BlitKeyed(160, 390, -1, 25, &Control.textImage, 0, 50, 0);
}

}  // namespace

void Level1Render() {
  DrawBackground();
  DrawMachines();
  DrawEscalators();
  // Shares rocketDy with rocketTop below, which keeps the two parts 162 rows apart while shaking
  // and rising.
  DrawAt(Level1Images.rocketBody, 1744, Level1.rocketDy - 84, 0);
  DrawScreens();
  DrawArm(554 - Level1.camX, 360 - Level1.camY);
  // His position is already in screen pixels, so no camera offset is applied.
  DrawMan();
  DrawAt(Level1Images.treeFore, 806, 1312, 0);
  // Clears and replots the scope picture in memory, so it must run before the blit that shows it.
  DrawScope();
  DrawAt(Level1Images.scope, 308, 290, 0);
  if (Level1.armOff != 0) DrawInterference();
  DrawAt(Level1Images.windowFore, 292, 261, 0xFFFFFF);  // its white is the glass
  // Recolours pure white pixels already in the frame buffer; the rocket top and fire come later
  // and keep theirs. It also sends "inthebox" on each call, glowing or not.
  DrawWindowGlow();
  DrawAt(Level1Images.rocketTop, 1851, Level1.rocketDy + 78, 0);
  DrawRocketFire();
  DrawStartHint();
}
