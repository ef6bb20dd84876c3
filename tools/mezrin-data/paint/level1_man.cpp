// The little man: eight walking frames, three standing frames and four
// climbing frames. The game draws the walking strip at 21 * floor(x / 21) and
// picks frame k by how far into those 21 pixels he is, so each frame shows
// him at the place his probes are: walking right, frames 0..3 have his body
// at columns 2, 7, 12, 17 (mirrored for 4..7). Climbing frames are drawn at
// 24 * floor(y / 24) and show him 21, 17, 10 and 3 rows down the frame, his
// hands above his head.
#include <cmath>

#include "paint/level1_pictures.h"

using paint::Canvas;
using paint::Rgb;

namespace {

const Rgb kOutline{16, 16, 24};
const Rgb kSkin{240, 190, 150};
const Rgb kHair{84, 46, 22};
const Rgb kShirt{232, 118, 36};
const Rgb kShirtDark{170, 74, 20};
const Rgb kTrousers{52, 74, 160};
const Rgb kTrousersDark{32, 44, 104};
const Rgb kShoe{44, 32, 30};

// A limb from (x0, y0) to (x1, y1), two pixels thick with a dark edge.
void Limb(Canvas* c, int ox, int oy, float x0, float y0, float x1, float y1, const Rgb& col, const Rgb& dark) {
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const int x = ox + static_cast<int>(std::lround(x0 + (x1 - x0) * t));
    const int y = oy + static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    c->Set(x - 1, y, Opaque(dark));
    c->Set(x, y, Opaque(col));
    c->Set(x + 1, y, Opaque(col));
    c->Set(x + 2, y, Opaque(dark));
  }
}

void Head(Canvas* c, int ox, int oy, int facing) {
  // Rows 0..9 of the body: a round head, hair on top and at the back.
  for (int y = 0; y < 10; ++y)
    for (int x = 3; x < 13; ++x) {
      const float dx = x - 7.5f, dy = y - 4.8f;
      const float d = dx * dx / 25.0f + dy * dy / 24.0f;
      if (d > 1.0f) continue;
      Rgb col = kSkin;
      if (d > 0.72f)
        col = kOutline;
      else if (y < 3 || (facing > 0 && x < 6 && y < 6) || (facing < 0 && x > 9 && y < 6))
        col = kHair;
      c->Set(ox + x, oy + y, Opaque(col));
    }
  // An eye on the side he looks to (both when facing the viewer).
  if (facing >= 0) c->Set(ox + (facing > 0 ? 10 : 9), oy + 5, Opaque(kOutline));
  if (facing <= 0) c->Set(ox + (facing < 0 ? 5 : 6), oy + 5, Opaque(kOutline));
}

void Torso(Canvas* c, int ox, int oy) {
  // Rows 10..26: neck, shirt with a shaded side, belt.
  c->Fill(ox + 6, oy + 10, ox + 10, oy + 12, Opaque(kSkin));
  for (int y = 12; y < 27; ++y)
    for (int x = 3; x < 13; ++x) {
      Rgb col = x < 5 ? kShirtDark : kShirt;
      if (x == 3 || x == 12) col = kOutline;
      if (y == 25 || y == 26) col = kTrousersDark;
      c->Set(ox + x, oy + y, Opaque(col));
    }
}

// One figure whose body's left column is at (ox, oy). Leg and arm swings are
// in pixels at the foot and hand: positive forward in the facing direction.
void Figure(Canvas* c, int ox, int oy, int facing, float legA, float legB, float armA, float armB) {
  const float dir = facing == 0 ? 1.0f : static_cast<float>(facing);
  // Back arm and leg first, so the front ones overlap them.
  Limb(c, ox, oy, 7.0f, 14.0f, 7.0f + dir * armB, 24.0f, kShirtDark, kShirtDark * 0.75f);
  Limb(c, ox, oy, 7.0f, 27.0f, 7.0f + dir * legB, 42.0f, kTrousersDark, kOutline);
  c->Fill(ox + 6 + static_cast<int>(dir * legB), oy + 42, ox + 10 + static_cast<int>(dir * legB), oy + 45,
          Opaque(kShoe));
  Torso(c, ox, oy);
  Head(c, ox, oy, facing);
  Limb(c, ox, oy, 7.0f, 27.0f, 7.0f + dir * legA, 42.0f, kTrousers, kOutline);
  c->Fill(ox + 6 + static_cast<int>(dir * legA), oy + 42, ox + 10 + static_cast<int>(dir * legA), oy + 45,
          Opaque(kShoe));
  Limb(c, ox, oy, 7.0f, 14.0f, 7.0f + dir * armA, 24.0f, kShirt, kShirtDark);
  c->Set(ox + 7 + static_cast<int>(dir * armA), oy + 25, Opaque(kSkin));
}

// Frames are painted on their own canvas, so nothing spills into the next.
void Paste(Canvas* strip, const Canvas& frame, int index) {
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) strip->Set(x, index * frame.height + y, frame.Get(x, y));
}

}  // namespace

Canvas ManWalkStrip() {
  constexpr int kFrameW = 36, kFrameH = 45;
  Canvas strip(kFrameW, kFrameH * 8, 0);
  // The stride: contact with the front foot down (the footstep), passing,
  // contact with the other foot, passing.
  const float legs[4][2] = {{5, -5}, {1, -1}, {-5, 5}, {-1, 1}};
  for (int k = 0; k < 4; ++k) {
    Canvas right(kFrameW, kFrameH, 0), left(kFrameW, kFrameH, 0);
    Figure(&right, 2 + 5 * k, 0, 1, legs[k][0], legs[k][1], -legs[k][0] * 0.8f, -legs[k][1] * 0.8f);
    // Walking left, frame 4 + k is where going right would show frame 3 - k.
    Figure(&left, 17 - 5 * k, 0, -1, legs[k][0], legs[k][1], -legs[k][0] * 0.8f, -legs[k][1] * 0.8f);
    Paste(&strip, right, k);
    Paste(&strip, left, 4 + k);
  }
  return strip;
}

Canvas ManStandStrip() {
  constexpr int kFrameW = 33, kFrameH = 45;
  Canvas strip(kFrameW, kFrameH * 3, 0);
  // His body is in columns 9..24: the game draws this strip 9 pixels left of him.
  for (int f = 0; f < 3; ++f) {
    Canvas frame(kFrameW, kFrameH, 0);
    Figure(&frame, 9, 0, 0, 2, -2, 1, -1);
    // The idle animation between 7 and 9 seconds: a wave, arm up then out.
    if (f > 0) {
      const float hx = f == 1 ? 15.0f : 18.0f, hy = f == 1 ? 4.0f : 8.0f;
      Limb(&frame, 9, 0, 11.0f, 14.0f, hx, hy, kShirt, kOutline);
      frame.Set(9 + static_cast<int>(hx), static_cast<int>(hy) - 1, Opaque(kSkin));
    }
    Paste(&strip, frame, f);
  }
  return strip;
}

Canvas ManClimbStrip() {
  constexpr int kFrameW = 21, kFrameH = 60;
  Canvas strip(kFrameW, kFrameH * 4, 0);
  // Seen from behind, knees bent, hands reaching alternately for the rung
  // above; 38 rows tall so that he fits the frame at every offset.
  const int top[4] = {21, 17, 10, 3};
  for (int f = 0; f < 4; ++f) {
    Canvas frame(kFrameW, kFrameH, 0);
    const int oy = top[f];
    const bool leftUp = f % 2 == 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 4; x < 13; ++x) {
        const float dx = x - 8.0f, dy = y - 4.5f;
        const float d = dx * dx / 20.0f + dy * dy / 20.0f;
        if (d <= 1.0f) frame.Set(x, oy + 2 + y, Opaque(d > 0.7f ? kOutline : kHair));
      }
    for (int y = 11; y < 25; ++y)
      for (int x = 3; x < 14; ++x)
        frame.Set(x, oy + y, Opaque(x == 3 || x == 13 ? kOutline : (x < 8 ? kShirtDark : kShirt)));
    Limb(&frame, 0, oy, 4.0f, 13.0f, 2.0f, leftUp ? 0.0f : 14.0f, kShirt, kOutline);
    Limb(&frame, 0, oy, 12.0f, 13.0f, 14.0f, leftUp ? 14.0f : 0.0f, kShirt, kOutline);
    Limb(&frame, 0, oy, 5.0f, 25.0f, 3.0f, leftUp ? 31.0f : 35.0f, kTrousers, kOutline);
    Limb(&frame, 0, oy, 11.0f, 25.0f, 13.0f, leftUp ? 35.0f : 31.0f, kTrousers, kOutline);
    frame.Fill(1, oy + (leftUp ? 31 : 35), 6, oy + (leftUp ? 34 : 38), Opaque(kShoe));
    frame.Fill(11, oy + (leftUp ? 35 : 31), 16, oy + (leftUp ? 38 : 34), Opaque(kShoe));
    Paste(&strip, frame, f);
  }
  return strip;
}
