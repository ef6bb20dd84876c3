// Level 1's machines as sprite strips. A strip with a mask has it as its last
// frame: white where the man stands or bumps, red where he climbs, black free.
// Black is also the transparent colour of every keyed sprite, so the drawn
// frames keep their dark parts at 0x010101 or above.
#include <cmath>

#include "paint/level1_pictures.h"
#include "scenes/level1/level1_layout.h"

using paint::Canvas;
using paint::Grain;
using paint::Mix;
using paint::Rgb;
using paint::SmoothNoise;
using paint::ToWord;

namespace L = level1_layout;

namespace {

// The heap comes to rest with its top-left at (1102, 728), wherever the drop
// was in its last update.
constexpr int kScrapRestY = 728;

constexpr uint32_t kMaskSolid = 0xFFFFFFu;
constexpr uint32_t kMaskClimb = 0xFF0000u;

const Rgb kSteelLight{176, 186, 200};
const Rgb kSteel{104, 116, 134};
const Rgb kSteelDark{46, 52, 64};
const Rgb kHazardYellow{230, 188, 36};
const Rgb kHazardBlack{28, 28, 30};

void Hazard(Canvas* c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) c->Set(x, y, Opaque(((x + y) / 5) % 2 ? kHazardYellow : kHazardBlack));
}

void Plate(Canvas* c, int x0, int y0, int x1, int y1, const Rgb& base) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb col = base * (0.92f + 0.12f * Grain(x, y, 31));
      if (y == y0) col = col + Rgb{50, 50, 50};
      if (y == y1 - 1 || x == x0 || x == x1 - 1) col = col * 0.55f;
      c->Set(x, y, Opaque(col));
    }
}

}  // namespace

Canvas ElevatorStrip() {
  // 114 x 20: a railing over a platform whose floor is rows 9..19, the rows
  // the mask makes solid; two frames whose warning lamps alternate.
  constexpr int kW = 114, kH = 20;
  Canvas c(kW, kH * 3, 0);
  for (int f = 0; f < 2; ++f) {
    const int oy = f * kH;
    Plate(&c, 0, oy + 9, kW, oy + kH, kSteel);
    Hazard(&c, 2, oy + 16, kW - 2, oy + 19);
    for (int x = 0; x < kW; ++x) c.Set(x, oy + 9, Opaque(kSteelLight));
    // Railing posts at the ends, a bar between them.
    for (int y = oy; y < oy + 9; ++y) {
      c.Set(1, y, Opaque(kSteelLight));
      c.Set(2, y, Opaque(kSteelDark));
      c.Set(kW - 3, y, Opaque(kSteelLight));
      c.Set(kW - 2, y, Opaque(kSteelDark));
    }
    for (int x = 1; x < 12; ++x) c.Set(x, oy + 1, Opaque(kSteelLight));
    for (int x = kW - 12; x < kW - 1; ++x) c.Set(x, oy + 1, Opaque(kSteelLight));
    const Rgb on{255, 150, 40}, off{90, 50, 20};
    c.Disc(6.5f, oy + 12.5f, 2, f == 0 ? on : off);
    c.Disc(kW - 6.5f, oy + 12.5f, 2, f == 0 ? off : on);
  }
  c.Fill(0, 2 * kH + 9, kW, 3 * kH, kMaskSolid);
  return c;
}

Canvas SwitchStrip() {
  // 32 x 32: a lever box; off with the lever up and a red lamp, on with the
  // lever down and a green lamp.
  constexpr int kS = 32;
  Canvas c(kS, kS * 2, 0);
  for (int f = 0; f < 2; ++f) {
    const int oy = f * kS;
    Plate(&c, 4, oy + 8, 28, oy + 32, Rgb{80, 88, 100});
    const float angle = f == 0 ? -0.9f : 0.9f;
    const float bx = 16, by = oy + 22;
    const float tx = bx + std::sin(angle) * 14, ty = by - std::cos(angle) * 14 * (f == 0 ? 1.0f : -0.3f);
    c.Line(bx, by, tx, ty, Rgb{200, 200, 210});
    c.Line(bx + 1, by, tx + 1, ty, Rgb{120, 120, 130});
    c.Disc(tx, ty, 3, f == 0 ? Rgb{220, 40, 30} : Rgb{40, 200, 70});
    c.Disc(bx, by, 3, Rgb{50, 54, 60});
    c.Disc(10, oy + 12, 2, f == 0 ? Rgb{255, 60, 40} : Rgb{40, 70, 40});
    c.Disc(22, oy + 12, 2, f == 0 ? Rgb{40, 70, 40} : Rgb{80, 255, 110});
  }
  return c;
}

Canvas Switch2Strip() {
  // 22 x 26: a wall panel with a big button.
  constexpr int kW = 22, kH = 26;
  Canvas c(kW, kH * 2, 0);
  for (int f = 0; f < 2; ++f) {
    const int oy = f * kH;
    Plate(&c, 1, oy + 1, kW - 1, oy + kH - 1, Rgb{70, 76, 88});
    c.Disc(11, oy + 13, 7, Rgb{30, 30, 34});
    c.Disc(11, oy + (f == 0 ? 12 : 14), 6, f == 0 ? Rgb{210, 40, 40} : Rgb{50, 200, 80});
    c.Disc(9, oy + (f == 0 ? 10 : 12), 2, f == 0 ? Rgb{255, 140, 130} : Rgb{160, 255, 170});
  }
  return c;
}

Canvas RopeStrip() {
  // 3 x 308: the rope hangs to just above the lower hall's floor; its mask is
  // red as far as it is drawn.
  constexpr int kH = 308;
  const int ropeRows = L::kLowerHallFloor - 1084;  // world row 1084 is its top
  Canvas c(3, kH * 2, 0);
  for (int y = 0; y < ropeRows; ++y) {
    const bool twist = ((y + 0) / 3) % 2 == 0;
    c.Set(0, y, Opaque(twist ? Rgb{150, 110, 60} : Rgb{90, 62, 30}));
    c.Set(1, y, Opaque(twist ? Rgb{200, 160, 100} : Rgb{150, 110, 60}));
    c.Set(2, y, Opaque(twist ? Rgb{90, 62, 30} : Rgb{150, 110, 60}));
    c.Set(0, kH + y, kMaskClimb);
    c.Set(1, kH + y, kMaskClimb);
    c.Set(2, kH + y, kMaskClimb);
  }
  return c;
}

Canvas HatchStrip() {
  // 51 x 13: a steel lid with hazard stripes on its edge; solid all over.
  constexpr int kW = 51, kH = 13;
  Canvas c(kW, kH * 2, 0);
  Plate(&c, 0, 0, kW, kH, kSteel);
  Hazard(&c, 0, 9, kW, 12);
  for (int x = 4; x < kW; x += 12) c.Disc(x, 4.5f, 1.2f, kSteelLight);
  c.Fill(0, kH, kW, 2 * kH, kMaskSolid);
  return c;
}

Canvas KeyStrip() {
  // 34 x 22: a golden key; the second frame glints.
  constexpr int kW = 34, kH = 22;
  Canvas c(kW, kH * 2, 0);
  for (int f = 0; f < 2; ++f) {
    const int oy = f * kH;
    const Rgb gold = f == 0 ? Rgb{214, 170, 40} : Rgb{255, 220, 90};
    const Rgb dark{120, 86, 14};
    c.Disc(8, oy + 11, 7, dark);
    c.Disc(8, oy + 11, 6, gold);
    c.Disc(8, oy + 11, 3, Rgb{1, 1, 1});
    c.Fill(14, oy + 9, 32, oy + 14, Opaque(dark));
    c.Fill(14, oy + 10, 31, oy + 13, Opaque(gold));
    c.Fill(24, oy + 14, 27, oy + 19, Opaque(gold));
    c.Fill(29, oy + 14, 32, oy + 18, Opaque(gold));
    if (f == 1) {
      c.Set(6, oy + 6, Opaque(Rgb{255, 255, 230}));
      c.Line(4, oy + 6, 8, oy + 6, Rgb{255, 250, 200});
      c.Line(6, oy + 4, 6, oy + 8, Rgb{255, 250, 200});
    }
  }
  return c;
}

Canvas AppleStrip() {
  Canvas c(17, 18, 0);
  c.Disc(8.5f, 10.5f, 7.5f, Rgb{120, 10, 10});
  c.Disc(8.5f, 10.5f, 6.5f, Rgb{210, 30, 24});
  c.Disc(6.0f, 8.0f, 2.0f, Rgb{255, 140, 120});
  c.Line(8.5f, 1, 8.5f, 4, Rgb{90, 60, 20});
  c.Disc(11.5f, 2.5f, 2.0f, Rgb{60, 170, 50});
  return c;
}

Canvas ScrapStrip() {
  // 451 x 756 and its mask. The heap is a stepped pile in columns 170..297:
  // it hangs under the crane's magnet and, dropped 500 rows, fills the pit
  // between the rope landing and the ledge, its top rising from the landing
  // up to the ledge in steps of five rows.
  constexpr int kW = 451, kH = 756;
  constexpr int kLeft = L::kLedgeX1 - 1102, kRight = 1400 - 1102;  // 170, 298
  constexpr int kTopAtLedge = L::kLedgeFloor - kScrapRestY, kBottom = 1200 - kScrapRestY;
  Canvas c(kW, kH * 2, 0);
  auto surface = [&](int x) { return kTopAtLedge + 5 * ((x - kLeft) / 6); };
  for (int x = kLeft; x < kRight; ++x)
    for (int y = surface(x); y < kBottom; ++y) {
      // Junk: rusty blocks of different tones, pipes, a few bright edges.
      const int cellX = x / 13, cellY = (y + (cellX % 3) * 5) / 9;
      const float tone = Grain(cellX, cellY, 41);
      Rgb col = Mix(Rgb{96, 56, 30}, Rgb{150, 110, 70}, tone);
      if (tone > 0.8f) col = Rgb{90, 100, 112};
      if ((y + cellX) % 9 == 0) col = col * 0.6f;
      if (y - surface(x) < 2) col = col + Rgb{70, 60, 40};
      col = col * (0.85f + 0.2f * Grain(x, y, 42));
      c.Set(x, y, Opaque(col));
      c.Set(x, kH + y, kMaskSolid);
    }
  // A wheel and a pipe sticking out of the pile.
  c.Disc(230, kBottom - 40, 16, Rgb{30, 30, 34});
  c.Disc(230, kBottom - 40, 6, Rgb{140, 140, 150});
  for (int i = 0; i < 40; ++i) c.Disc(190 + i * 0.7f, kBottom - 80 - i * 0.9f, 3, Rgb{110, 120, 130});
  return c;
}

Canvas ArmStepsStrip() {
  // 581 x 217 at (545, 150), solid where the switched-off arm lies: its five
  // long segments as treads 109 wide, each 50 rows above the last, the short
  // segments as the risers between them. The picture frame is never drawn;
  // it shows the same outline for anyone who looks at the file.
  constexpr int kW = 581, kH = 217, kX = 545, kY = 150;
  const int treadY[5] = {360, 310, 260, 209, 159};
  const int treadX[6] = {554, 663, 772, 881, 990, L::kWalkwayX0 + 25};
  Canvas c(kW, kH * 2, 0);
  for (int k = 0; k < 5; ++k) {
    const int x0 = treadX[k] - kX, x1 = treadX[k + 1] - kX, y0 = treadY[k] - kY;
    c.Fill(x0, kH + y0, x1, kH + y0 + 8, kMaskSolid);
    c.Fill(x0, y0, x1, y0 + 1, Opaque(Rgb{255, 128, 0}));
    if (k < 4) {
      const int ry = treadY[k + 1] - kY;
      c.Fill(x1 - 2, kH + ry, x1 + 2, kH + y0 + 8, kMaskSolid);
      c.Fill(x1, ry, x1 + 1, y0, Opaque(Rgb{255, 128, 0}));
    }
  }
  return c;
}

Canvas EscalatorBand(int band) {
  // The bands slide left and jump back every 15, 354 and 50 pixels, so each
  // repeats exactly with that period.
  const int widths[3] = {629, 968, 664}, heights[3] = {7, 22, 20}, periods[3] = {15, 354, 50};
  const int w = widths[band], h = heights[band], period = periods[band];
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = x % period;
      Rgb col;
      if (band == 0) {
        // The handrail: black rubber with a bright seam every 15 pixels.
        col = y == 0 ? Rgb{110, 110, 120} : Rgb{24, 24, 28};
        if (p < 2 && y > 0 && y < h - 1) col = Rgb{150, 150, 160};
      } else if (band == 1) {
        // Steps, six to a period of 354: grooved treads with yellow noses.
        const int q = p % 59;
        col = (x % 3 == 0) ? Rgb{70, 74, 84} : Rgb{120, 126, 138};
        if (q < 4) col = kHazardYellow;
        if (y == 0) col = col + Rgb{40, 40, 40};
        if (y > h - 4) col = col * 0.6f;
      } else {
        // The chain under the steps: rollers every 25 pixels on a dark rail.
        col = Rgb{36, 38, 44};
        const float dx = static_cast<float>(p % 25) - 12.0f, dy = static_cast<float>(y) - 10.0f;
        if (dx * dx + dy * dy < 36.0f) col = Rgb{150, 154, 164};
        if (dx * dx + dy * dy < 4.0f) col = Rgb{60, 60, 70};
        if (y == 10 && std::fabs(dx) >= 6.0f) col = Rgb{100, 100, 110};
      }
      c.Set(x, y, Opaque(col));
    }
  return c;
}

Canvas ArmElbow() {
  Canvas c(13, 13, 0);
  c.Disc(6.5f, 6.5f, 6.5f, Rgb{120, 60, 0});
  c.Disc(6.5f, 6.5f, 5.0f, Rgb{255, 140, 20});
  c.Disc(5.0f, 5.0f, 1.5f, Rgb{255, 220, 160});
  return c;
}

Canvas ArmKnob() {
  Canvas c(17, 17, 0);
  c.Disc(8.5f, 8.5f, 8.5f, Rgb{40, 44, 54});
  c.Disc(8.5f, 8.5f, 7.0f, kSteel);
  c.Disc(8.5f, 8.5f, 3.0f, kSteelDark);
  c.Disc(6.5f, 6.5f, 1.5f, kSteelLight);
  return c;
}

Canvas ArmHook() {
  // 24 x 30, hung from its top centre (the game draws it 8 rows above the tip).
  Canvas c(24, 30, 0);
  c.Fill(10, 0, 14, 8, Opaque(kSteelDark));
  c.Fill(7, 6, 17, 12, Opaque(kSteel));
  for (int i = 0; i < 60; ++i) {
    const float a = 3.1415927f * (0.0f + i / 40.0f);
    const float x = 12 + std::cos(a) * 8, y = 19 + std::sin(a) * 8;
    c.Disc(x, y, 2.2f, Rgb{200, 206, 216});
  }
  c.Disc(12, 11, 2.5f, Rgb{200, 206, 216});
  c.Disc(4, 19, 2.5f, Rgb{230, 236, 244});
  return c;
}

Canvas TreeForeground() {
  // A potted tree standing in front of the start hall; the man walks behind it.
  constexpr int kW = 150, kH = L::kStartFloor - 1312 + 4;  // the pot stands on the floor
  Canvas c(kW, kH, 0);
  const int potTop = kH - 44;
  for (int y = potTop; y < kH; ++y) {
    const int inset = (y - potTop) / 6;
    for (int x = 45 + inset; x < 105 - inset; ++x) {
      Rgb col = Mix(Rgb{150, 70, 40}, Rgb{90, 40, 24}, static_cast<float>(x - 45) / 60.0f);
      if (y < potTop + 5) col = Rgb{180, 96, 60};
      c.Set(x, y, Opaque(col));
    }
  }
  for (int y = 70; y < potTop; ++y)
    for (int x = 72; x < 78; ++x) c.Set(x + (y / 30) % 2, y, Opaque(Rgb{90, 60, 30}));
  for (int i = 0; i < 40; ++i) {
    const float cx = 20 + Grain(i, 0, 51) * 110, cy = 14 + Grain(i, 1, 51) * 80;
    const float r = 10 + Grain(i, 2, 51) * 14;
    const Rgb leaf = Mix(Rgb{30, 90, 40}, Rgb{90, 170, 60}, Grain(i, 3, 51));
    for (int y = static_cast<int>(cy - r); y < cy + r; ++y)
      for (int x = static_cast<int>(cx - r); x < cx + r; ++x) {
        const float dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > r * r) continue;
        // Lit from the upper left, speckled like leaves.
        float k = 0.75f + 0.35f * (-(dx + dy) / (2 * r)) + 0.2f * Grain(x, y, 52);
        c.Set(x, y, Opaque(leaf * k));
      }
  }
  return c;
}

Canvas WindowForeground() {
  // 192 x 178 at (292, 261): the frame around the scope. Its inside is pure
  // white, which the game treats as transparent, so the box shows through.
  constexpr int kW = 192, kH = 178;
  Canvas c(kW, kH, 0xFFFFFFu);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool border = x < 6 || x >= kW - 6 || y < 22 || y >= kH - 6;
      if (!border) continue;
      Rgb col = Rgb{60, 66, 80};
      if (x == 0 || y == 0) col = Rgb{140, 150, 170};
      if (x == kW - 1 || y == kH - 1) col = Rgb{20, 22, 28};
      if ((x == 5 || x == kW - 6) && y >= 22 && y < kH - 6) col = Rgb{30, 32, 40};
      if (y == 21 && x >= 6 && x < kW - 6) col = Rgb{30, 32, 40};
      c.Set(x, y, Opaque(col));
    }
  // A row of indicator lamps in the header.
  for (int i = 0; i < 6; ++i) c.Disc(14 + i * 12, 11, 3, i % 2 ? Rgb{60, 220, 90} : Rgb{240, 180, 40});
  c.Fill(100, 7, 182, 15, Opaque(Rgb{20, 40, 24}));
  for (int x = 102; x < 180; x += 3)
    c.Set(x, 11 + static_cast<int>(std::sin(x * 0.3f) * 2.5f), Opaque(Rgb{90, 255, 120}));
  return c;
}

Canvas RocketBody() {
  // 291 x 314 at (1744, -84): nose cone, hull, fins; the door at world
  // x 1871..1925, rows 100..167 sits in the hull's middle.
  constexpr int kW = 291, kH = 314, kCx = 146;
  Canvas c(kW, kH, 0);
  for (int y = 0; y < kH; ++y) {
    float half;
    if (y < 90)
      half = 48.0f * std::sqrt(y / 90.0f);
    else if (y < 270)
      half = 48.0f;
    else
      half = 48.0f - (y - 270) * 0.3f;
    if (half < 1.0f) continue;  // the nose's very tip
    for (int x = 0; x < kW; ++x) {
      const float dx = x - kCx;
      if (std::fabs(dx) > half) continue;
      // A white hull shaded round, red bands, rivet seams.
      const float round = 1.0f - (dx / half) * (dx / half);
      Rgb col = Rgb{226, 228, 236} * (0.45f + 0.55f * std::sqrt(std::max(0.0f, round)) - dx / half * 0.1f);
      if ((y > 60 && y < 74) || (y > 250 && y < 262)) col = Rgb{210, 40, 36} * (0.5f + 0.5f * round);
      if (y % 40 == 0 && y > 90) col = col * 0.8f;
      c.Set(x, y, Opaque(col));
    }
  }
  // Fins.
  for (int y = 200; y < kH; ++y) {
    const int reach = (y - 200) * 90 / (kH - 200);
    for (int x = kCx - 48 - reach; x < kCx - 44; ++x) c.Set(x, y, Opaque(Rgb{190, 36, 30}));
    for (int x = kCx + 44; x < kCx + 48 + reach; ++x) c.Set(x, y, Opaque(Rgb{150, 26, 22}));
  }
  // Porthole and the door outline.
  c.Disc(kCx, 130, 12, Rgb{40, 44, 54});
  c.Disc(kCx, 130, 9, Rgb{90, 160, 230});
  c.Disc(kCx - 3, 127, 3, Rgb{200, 230, 255});
  const int doorX0 = 1871 - 1744, doorX1 = 1926 - 1744, doorY0 = 100 - (-84) - 4, doorY1 = 168 - (-84);
  for (int y = doorY0; y < doorY1; ++y)
    for (int x = doorX0; x < doorX1; ++x)
      if (x == doorX0 || x == doorX1 - 1 || y == doorY0)
        c.Set(x, y, Opaque(Rgb{70, 74, 86}));
      else
        c.Set(x, y, Opaque(Rgb{30, 32, 40}));
  // Nozzle.
  c.Fill(kCx - 30, kH - 14, kCx + 30, kH, Opaque(Rgb{60, 60, 66}));
  return c;
}

Canvas RocketTop() {
  // 80 x 100 at (1851, 78), drawn over the man: the hull around the door,
  // with the doorway left open so he is seen stepping in.
  constexpr int kW = 80, kH = 100;
  Canvas c(kW, kH, 0);
  const int doorX0 = 1871 - 1851, doorX1 = 1926 - 1851, doorY0 = 96 - 78, doorY1 = 168 - 78;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool door = x >= doorX0 && x < doorX1 && y >= doorY0 && y < doorY1;
      if (door) continue;
      const bool frame = x >= doorX0 - 3 && x < doorX1 + 3 && y >= doorY0 - 3 && y < doorY1 + 3;
      // Only the door frame and a strip of hull beside it: the rest of the
      // rocket is the body behind the man.
      if (!frame) continue;
      c.Set(x, y, Opaque(Rgb{120, 126, 140}));
    }
  for (int x = doorX0 - 3; x < doorX1 + 3; ++x) c.Set(x, doorY0 - 3, Opaque(Rgb{200, 206, 220}));
  return c;
}

Canvas RocketFireStrip() {
  // Three frames of 291 x 170, added onto the picture: a plume from the
  // nozzle, white-hot in the middle, red at its ragged edge.
  constexpr int kW = 291, kH = 170, kCx = 146;
  Canvas c(kW, kH * 3, 0);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float t = static_cast<float>(y) / kH;
        const float flicker = SmoothNoise(x / 9.0f, y / 14.0f + f * 3.7f, 61 + f);
        const float half = (26 + 90 * t) * (0.7f + 0.5f * flicker);
        const float d = std::fabs(x - kCx) / half;
        if (d >= 1) continue;
        const float heat = (1 - d) * (1 - t * 0.9f);
        Rgb col = heat > 0.6f   ? Mix(Rgb{255, 200, 80}, Rgb{255, 250, 220}, (heat - 0.6f) / 0.4f)
                  : heat > 0.3f ? Mix(Rgb{220, 70, 10}, Rgb{255, 200, 80}, (heat - 0.3f) / 0.3f)
                                : Rgb{220, 70, 10} * (heat / 0.3f);
        c.Set(x, f * kH + y, ToWord(col));
      }
  return c;
}
