#include "scenes/level1/level1_scope.h"

#include <algorithm>

#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/blit.h"
#include "gfxlib/lines.h"
#include "scenes/level1/level1_cue_sounds.h"

const uint8_t FlipXTable[64] = {1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1,
                                1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1,
                                1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1};
const uint8_t FlipYTable[64] = {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0,
                                0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1,
                                0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0};

namespace {

constexpr int32_t kSweepPoints = 1000;
constexpr int32_t kTrailRoll = 16;
// The window's glass in the world. It glows where the window is drawn: at
// home view that is the same place on the screen, and while the view is
// shifted for the arm-off it moves with the view.
constexpr int32_t kGlassX = 294;
constexpr int32_t kGlassY = 283;
constexpr int32_t kGlassWidth = 189;
constexpr int32_t kGlassHeight = 153;
constexpr uint32_t kGlassWhite = 0xFFFFFF;
// The interference lines: where they fall over the scope.
constexpr int32_t kLinesX = 293;
constexpr int32_t kLinesY = 284;
constexpr int32_t kLinesWidth = 189;
constexpr int32_t kLinesHeight = 152;
constexpr int32_t kMostLines = 111;

// A trail point on the scope picture. The world reaches beyond the scope's
// mapping (the level may be taller than 1500); such points sit on the edge.
inline void ScopeCell(const TrailPoint& p, int32_t* px, int32_t* py) {
  *px = std::clamp(p.x * (kScopeWidth - 1) / kScopeWorldWidth, 0, kScopeWidth - 1);
  *py = std::clamp(p.y * (kScopeHeight - 1) / kScopeWorldHeight, 0, kScopeHeight - 1);
}

void SendPointX(const TrailPoint& p) { SendSoundCue(kScopeXCue, static_cast<float>(p.x * 0.00048828125)); }

void SendPointY(const TrailPoint& p) { SendSoundCue(kScopeYCue, static_cast<float>(p.y * 0.0006666666666666666)); }

void Sweep(uint32_t* scope) {
  const Level1State& s = Level1;
  int32_t index = s.trailPos;
  for (int32_t k = 0; k < kSweepPoints; ++k) {
    const TrailPoint& p = s.trail[index];
    SendPointX(p);
    int32_t px = 0, py = 0;
    ScopeCell(p, &px, &py);
    SendPointY(p);
    // The oldest of the thousand is black, the newest green 250.
    scope[py * kScopeWidth + px] = static_cast<uint32_t>((k + 1) / 4) << 8;
    index = (index + 1) % s.trailCount;
  }
}

// A full trail replays 16,667 points a frame. The walk's state stays in
// locals, since every cue may reach any memory for all the compiler knows,
// and the step along the trail wraps by a subtraction, not a division.
void Replay(uint32_t* scope) {
  Level1State& s = Level1;
  const TrailPoint* trail = s.trail;
  const int32_t count = s.trailCount;
  const int32_t scroll = s.trailPos / 2;
  int32_t flip = s.flipIndex;
  int32_t index = 0;
  for (int32_t n = count; n > 0; n -= 3) {
    const TrailPoint p = trail[index];
    SendPointX(p);
    SendPointY(p);
    int32_t px = 0, py = 0;
    ScopeCell(p, &px, &py);
    int32_t row = (scroll + py) % kScopeHeight;
    if (FlipXTable[flip] == 1) px = kScopeWidth - 1 - px;
    if (FlipYTable[flip] == 0) row = kScopeHeight - 1 - row;
    const uint32_t q = static_cast<uint32_t>(NextRandom() % 128 + 128);
    scope[row * kScopeWidth + px] = (static_cast<uint32_t>(n % 256) << 16) | (q << 8) | q;
    index += 4;
    if (index >= count) index = count >= 4 ? index - count : index % count;
    flip = (flip + 1) % 64;
  }
  s.flipIndex = flip;
}

}  // namespace

void RecordTrail() {
  Level1State& s = Level1;
  const int32_t x = SaturatingTrunc(s.manWalk.x);
  const int32_t y = SaturatingTrunc(s.manWalk.y);
  if (x == s.lastTrailX && y == s.lastTrailY) return;
  s.lastTrailX = x;
  s.lastTrailY = y;
  const TrailPoint p{std::max(s.camX + x, 0), std::max(s.camY + y, 0)};
  // A camera push moves the man on the screen, not in the world: nothing new to plot.
  if (s.trailCount > 0) {
    const TrailPoint& newest =
        s.trail[s.trailCount < kTrailCapacity ? s.trailCount - 1
                                              : (s.trailWrite + kTrailCapacity - 1) % kTrailCapacity];
    if (newest.x == p.x && newest.y == p.y) return;
  }
  if (s.trailCount < kTrailCapacity) {
    s.trail[s.trailCount] = p;
    s.trailCount += 1;
    s.trailWrite = 0;  // when it fills up, the oldest point goes first
    return;
  }
  s.trail[s.trailWrite] = p;
  s.trailWrite = (s.trailWrite + 1) % kTrailCapacity;
}

void DrawScope() {
  Level1State& s = Level1;
  Image& image = Level1Images.scope;
  if (!HasWordPixels(image) || image.width != kScopeWidth || image.height != kScopeHeight) return;
  uint32_t* scope = ImageWords(image);
  std::fill(scope, scope + kScopeWidth * kScopeHeight, 0u);
  if (s.trailCount == 0) return;
  if (s.armOff == 0)
    Sweep(scope);
  else
    Replay(scope);
  s.trailPos += kTrailRoll;
  if (s.trailPos >= s.trailCount) s.trailPos = 0;
}

void DrawInterference() {
  Level1State& s = Level1;
  for (int32_t i = 0; i < s.glitchLines; ++i) {
    const int32_t a = NextRandom() % kLinesWidth;
    const int32_t b = NextRandom() % kLinesHeight;
    const int32_t c = NextRandom() % (kLinesWidth - a);
    const int32_t g = NextRandom() % 224 + 32;
    const int32_t x = kLinesX + a - s.camX;
    const int32_t y = kLinesY + b - s.camY;
    const RgbColour colour{0, static_cast<uint8_t>(g), 0};
    if (g % 2 == 1)
      DrawLine(x, y, x + c, y, &colour);
    else
      DrawLineDotted(x, y, x + c, y, &colour);
  }
  if (s.glitchLines < kMostLines) s.glitchLines += 1;
}

void DrawWindowGlow() {
  const Level1State& s = Level1;
  const bool glowing = (s.camX == 0 && s.camY == 0 && s.armOff == 1) || s.cameraLocked == 1;
  if (!glowing) {
    SendSingleSound("inthebox", 0);
    return;
  }
  const int32_t left = kGlassX - s.camX, top = kGlassY - s.camY;
  const uint32_t q = static_cast<uint32_t>(NextRandom() % 128 + 128);
  const uint32_t glow = (q << 15) | (q << 8);  // red q / 2, green q
  const int32_t x0 = std::max(left, 0), x1 = std::min(left + kGlassWidth, kScreenWidth);
  const int32_t y0 = std::max(top, 0), y1 = std::min(top + kGlassHeight, kScreenHeight);
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    for (int32_t x = x0; x < x1; ++x)
      if (row[x] == kGlassWhite) row[x] = glow;
  }
  // The man is in the box when he stands inside the glass as it is drawn.
  const float x = s.manWalk.x, y = s.manWalk.y;
  const bool inside = x >= left && x < left + kGlassWidth && y >= top && y < top + kGlassHeight;
  SendSingleSound("inthebox", inside ? 1 : 0);
}
