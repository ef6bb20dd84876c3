// Level 1's world: the walk mask and the level picture, both painted from the
// one list of parts in the level's layout, so that what looks like floor is
// floor. The picture is lit from lamps in each room; surfaces carry a lit top
// edge, a shadowed underside and the grain of what they are made of.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "paint/level1_pictures.h"
#include "scenes/level1/level1_layout.h"

using paint::Canvas;
using paint::FromWord;
using paint::Grain;
using paint::Mix;
using paint::Rgb;
using paint::SmoothNoise;
using paint::ToWord;

namespace L = level1_layout;

namespace {

constexpr int kW = L::kWidth;
constexpr int kH = L::kHeight;

// ---- the mask

// Each pixel takes the given field of the last part that covers it.
template <typename T>
std::vector<T> Rasterise(T L::Part::*field, T empty) {
  std::vector<T> out(static_cast<size_t>(kW) * kH, empty);
  for (const L::Part& p : L::kParts)
    for (int y = std::max(0, p.y0); y < std::min(kH, p.y1); ++y)
      for (int x = std::max(0, p.x0); x < std::min(kW, p.x1); ++x) out[static_cast<size_t>(y) * kW + x] = p.*field;
  return out;
}

std::vector<L::Cell> Cells() { return Rasterise(&L::Part::cell, L::Cell::kFree); }
std::vector<L::Material> Materials() { return Rasterise(&L::Part::material, L::Material::kNone); }

// ---- rooms: the wall behind everything, one look per part of the building

struct Room {
  int x0, y0, x1, y1;
  Rgb wall;  // base colour of the back wall
  Rgb lamp;  // colour of the room's lamps
  int panelW, panelH;
  int lampEvery;  // lamps along the ceiling every so many pixels, 0 for none
};

const Room kRooms[] = {
    {0, 0, kW, kH, {34, 38, 52}, {255, 220, 160}, 64, 48, 0},            // the building in general
    {16, 1110, 1001, 1431, {92, 70, 52}, {255, 214, 150}, 80, 60, 200},  // start hall
    {590, 936, 1001, 1234, {70, 62, 58}, {255, 214, 150}, 80, 60, 0},    // above the landing
    {275, 936, 1094, 1065, {44, 50, 62}, {150, 200, 255}, 48, 36, 160},  // the lifts' corridor
    {360, 421, 1094, 883, {30, 40, 74}, {170, 190, 255}, 96, 72, 0},     // escalator and arm hall
    {554, 41, 1094, 421, {26, 34, 66}, {170, 190, 255}, 96, 72, 0},
    {1094, 180, 1240, 1365, {28, 30, 38}, {255, 170, 90}, 146, 40, 0},     // lift shaft
    {1094, 1111, 1697, 1365, {40, 72, 74}, {160, 255, 230}, 72, 54, 150},  // lower hall
    {1260, 421, kW, 1085, {74, 46, 34}, {255, 170, 100}, 64, 64, 180},     // scrap hall
    {1717, 990, 2032, 1469, {20, 30, 44}, {90, 200, 255}, 0, 0, 0},        // cave
    {16, 41, 955, 100, {56, 58, 66}, {255, 240, 200}, 40, 60, 120},        // roof tunnel
    {16, 100, 96, 272, {56, 58, 66}, {255, 240, 200}, 40, 40, 0},          // chute
    {16, 222, 318, 272, {56, 58, 66}, {255, 240, 200}, 40, 50, 100},       // box corridor
};

bool InRoom(const Room& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

Rgb WallAt(int x, int y) {
  const Room* room = &kRooms[0];
  for (const Room& r : kRooms)
    if (InRoom(r, x, y)) room = &r;
  Rgb c = room->wall;
  if (room->panelW > 0) {
    // Panels with a dark seam and a lit upper lip.
    const int px = (x - room->x0) % room->panelW, py = (y - room->y0) % room->panelH;
    if (px == 0 || py == 0)
      c = c * 0.62f;
    else if (py == 1)
      c = c * 1.18f;
    else if (px == 1)
      c = c * 1.08f;
    const int panel = (x - room->x0) / room->panelW * 7 + (y - room->y0) / room->panelH * 13;
    c = c * (0.92f + 0.12f * Grain(panel, 0, 5));
  } else {
    // Rock: lumpy and uneven.
    const float n = SmoothNoise(x / 23.0f, y / 19.0f, 7) * 0.6f + SmoothNoise(x / 7.0f, y / 6.0f, 8) * 0.4f;
    c = c * (0.6f + 0.9f * n);
  }
  c = c * (0.94f + 0.1f * Grain(x, y, 1));
  return c;
}

// ---- surfaces

Rgb SurfaceAt(L::Material m, int x, int y, bool topEdge, bool bottomEdge, bool sideEdge) {
  const float grain = Grain(x, y, 2);
  Rgb c;
  switch (m) {
    case L::Material::kConcrete: {
      // Cast blocks laid in courses, each a little different, with mortar
      // joints, weathering and a few darker streaks running down.
      const int course = y / 24, shift = (course % 2) * 32;
      const int block = (x + shift) / 64;
      const bool joint = y % 24 == 0 || (x + shift) % 64 == 0;
      c = Mix(Rgb{92, 90, 88}, Rgb{112, 106, 96}, Grain(block, course, 3));
      if (joint)
        c = Rgb{58, 56, 56};
      else if (y % 24 == 1 || (x + shift) % 64 == 1)
        c = c * 1.12f;
      const float stain = SmoothNoise(x / 37.0f, y / 23.0f, 3);
      const float streak = SmoothNoise(x / 5.0f, y / 90.0f, 4);
      c = c * (0.82f + 0.22f * stain + 0.08f * grain - (streak > 0.8f ? 0.12f : 0.0f));
      break;
    }
    case L::Material::kSteel: {
      c = Rgb{70, 84, 104};
      const int px = x % 48, py = y % 24;
      if (px == 0 || py == 0) c = c * 0.7f;
      if ((px == 4 || px == 44) && (py == 4 || py == 20)) c = Rgb{150, 164, 180};  // rivets
      c = c * (0.9f + 0.1f * grain);
      break;
    }
    case L::Material::kRock: {
      const float n = SmoothNoise(x / 11.0f, y / 9.0f, 9);
      c = Mix(Rgb{46, 40, 50}, Rgb{84, 78, 92}, n);
      c = c * (0.85f + 0.2f * grain);
      break;
    }
    case L::Material::kBelt:
      c = Rgb{40, 42, 48};
      if ((x / 6) % 2 == 0 && y > 930) c = Rgb{60, 62, 70};
      break;
    default:
      c = Rgb{80, 80, 80};
  }
  if (topEdge) c = c * 1.1f + Rgb{60, 56, 44};
  if (bottomEdge) c = c * 0.55f;
  if (sideEdge) c = c * 0.8f;
  return c;
}

// ---- lights

struct Lamp {
  int x, y;
  float radius;
  Rgb colour;
  float strength;
};

std::vector<Lamp> Lamps() {
  std::vector<Lamp> lamps;
  for (const Room& r : kRooms) {
    if (r.lampEvery <= 0) continue;
    for (int x = r.x0 + r.lampEvery / 2; x < r.x1; x += r.lampEvery) lamps.push_back({x, r.y0 + 6, 150, r.lamp, 0.55f});
  }
  // Big hall: light falls in from the tall windows and the screens.
  for (int i = 0; i < 3; ++i) lamps.push_back({451 + 263 * i, 689, 170, Rgb{120, 200, 255}, 0.45f});
  lamps.push_back({700, 120, 260, Rgb{120, 150, 255}, 0.35f});
  lamps.push_back({398, 330, 150, Rgb{255, 255, 220}, 0.5f});  // the lit box
  lamps.push_back({1167, 719, 120, Rgb{255, 140, 40}, 0.6f});  // the catwalk's warning lamps
  lamps.push_back({1167, 975, 90, Rgb{255, 140, 40}, 0.4f});
  lamps.push_back({1890, 300, 200, Rgb{255, 120, 40}, 0.35f});   // the flame pit's glow
  lamps.push_back({1900, 540, 110, Rgb{120, 255, 140}, 0.5f});   // the second switch
  lamps.push_back({1860, 1300, 240, Rgb{60, 160, 255}, 0.45f});  // cave crystals
  lamps.push_back({1950, 1420, 120, Rgb{255, 220, 80}, 0.5f});   // the key's glint
  return lamps;
}

void Light(Canvas* c, const std::vector<L::Cell>& cells) {
  for (const Lamp& lamp : Lamps()) {
    const int r = static_cast<int>(lamp.radius);
    for (int y = std::max(0, lamp.y - r); y < std::min(kH, lamp.y + r); ++y)
      for (int x = std::max(0, lamp.x - r); x < std::min(kW, lamp.x + r); ++x) {
        const float dx = static_cast<float>(x - lamp.x), dy = static_cast<float>(y - lamp.y) * 1.3f;
        const float d = std::sqrt(dx * dx + dy * dy) / lamp.radius;
        if (d >= 1) continue;
        float k = (1 - d) * (1 - d) * lamp.strength;
        if (cells[static_cast<size_t>(y) * kW + x] != L::Cell::kFree) k *= 0.5f;
        const Rgb here = FromWord(c->Get(x, y));
        c->Set(x, y,
               here + Rgb{here.r * lamp.colour.r / 255, here.g * lamp.colour.g / 255, here.b * lamp.colour.b / 255} *
                          (k * 1.6f));
      }
  }
}

// Free pixels near solid ones darken: the cheap shadow under every ledge.
void Occlude(Canvas* c, const std::vector<L::Cell>& cells) {
  constexpr int kR = 5;
  std::vector<float> solid(static_cast<size_t>(kW) * kH), pass(static_cast<size_t>(kW) * kH);
  for (size_t i = 0; i < solid.size(); ++i) solid[i] = cells[i] == L::Cell::kSolid ? 1.0f : 0.0f;
  for (int y = 0; y < kH; ++y) {
    float sum = 0;
    for (int x = -kR; x <= kR; ++x) sum += (x >= 0 && x < kW) ? solid[static_cast<size_t>(y) * kW + x] : 1.0f;
    for (int x = 0; x < kW; ++x) {
      pass[static_cast<size_t>(y) * kW + x] = sum / (2 * kR + 1);
      const int add = x + kR + 1, drop = x - kR;
      sum += (add < kW ? solid[static_cast<size_t>(y) * kW + add] : 1.0f) -
             (drop >= 0 ? solid[static_cast<size_t>(y) * kW + drop] : 1.0f);
    }
  }
  for (int x = 0; x < kW; ++x) {
    float sum = 0;
    // Shadows reach further down than up: the light comes from the lamps above.
    for (int y = -2 * kR; y <= 0; ++y) sum += (y >= 0) ? pass[static_cast<size_t>(y) * kW + x] : 1.0f;
    for (int y = 0; y < kH; ++y) {
      const size_t i = static_cast<size_t>(y) * kW + x;
      if (cells[i] == L::Cell::kFree) {
        const float occ = sum / (2 * kR + 1);
        c->words[i] = ToWord(FromWord(c->words[i]) * (1.0f - 0.55f * occ));
      }
      const int add = y + 1, drop = y - 2 * kR;
      sum += (add < kH ? pass[static_cast<size_t>(add) * kW + x] : 1.0f) -
             (drop >= 0 ? pass[static_cast<size_t>(drop) * kW + x] : 1.0f);
    }
  }
}

// ---- things that are only picture

void PaintSky(Canvas* c) {
  // Night sky over the rocket: from deep blue at the top to a warm haze.
  for (int y = 0; y < 400; ++y)
    for (int x = 1100; x < kW; ++x) {
      if (y >= L::kWalkwayFloor && x < 1742) continue;
      Rgb s = Mix(Rgb{6, 8, 30}, Rgb{40, 26, 70}, y / 400.0f);
      if (Grain(x, y, 11) > 0.9985f) s = s + Rgb{255, 250, 230} * (0.5f + 0.5f * Grain(x, y, 12));
      c->Set(x, y, s);
    }
}

// Small lit windows and vents in the building's solid mass, as if rooms lay
// behind it.
void MassDetail(Canvas* c, const std::vector<L::Cell>& cells) {
  auto solidBlock = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0 - 6; y < y1 + 6; ++y)
      for (int x = x0 - 6; x < x1 + 6; ++x)
        if (x < 0 || y < 0 || x >= kW || y >= kH || cells[static_cast<size_t>(y) * kW + x] != L::Cell::kSolid)
          return false;
    return true;
  };
  for (int y = 60; y < kH - 60; y += 96)
    for (int x = 40; x < kW - 60; x += 128) {
      const float pick = Grain(x, y, 71);
      if (pick < 0.55f) continue;
      const int w = 24, h = 30;
      if (!solidBlock(x, y, x + w, y + h)) continue;
      const bool lit = pick > 0.8f;
      c->Fill(x - 2, y - 2, x + w + 2, y + h + 2, Rgb{40, 40, 44});
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
          Rgb glass = lit ? Mix(Rgb{250, 200, 110}, Rgb{200, 130, 60}, static_cast<float>(yy - y) / h)
                          : Mix(Rgb{30, 40, 60}, Rgb{50, 60, 80}, Grain(xx, yy, 72));
          if (xx == x + w / 2 || yy == y + h / 2) glass = Rgb{40, 40, 44};
          c->Set(xx, yy, glass);
        }
      c->Fill(x - 4, y + h + 2, x + w + 4, y + h + 5, Rgb{140, 136, 128});  // sill
    }
}

void Windows(Canvas* c) {
  // Tall windows in the arm hall's back wall, night outside.
  for (int i = 0; i < 4; ++i) {
    const int x0 = 600 + i * 120, y0 = 80, x1 = x0 + 70, y1 = 330;
    c->Fill(x0 - 3, y0 - 3, x1 + 3, y1 + 3, Rgb{18, 20, 30});
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb s = Mix(Rgb{10, 14, 44}, Rgb{50, 40, 90}, static_cast<float>(y - y0) / (y1 - y0));
        if (Grain(x, y, 13) > 0.997f) s = Rgb{230, 230, 255};
        if ((x - x0) % 35 == 0 || (y - y0) % 50 == 0) s = Rgb{24, 26, 36};
        c->Set(x, y, s);
      }
  }
}

void Ladder(Canvas* c, const L::Part& p) {
  const Rgb rail{150, 120, 70}, rung{190, 160, 96}, dark{70, 52, 30};
  for (int y = p.y0; y < p.y1; ++y) {
    c->Set(p.x0 + 1, y, dark);
    c->Set(p.x0 + 2, y, rail);
    c->Set(p.x0 + 3, y, rail);
    c->Set(p.x1 - 4, y, rail);
    c->Set(p.x1 - 3, y, rail);
    c->Set(p.x1 - 2, y, dark);
    // Rungs every 24 rows, as far apart as his climbing frames.
    if ((y % 24) < 3)
      for (int x = p.x0 + 4; x < p.x1 - 4; ++x) c->Set(x, y, (y % 24) == 2 ? dark : rung);
  }
}

void Grating(Canvas* c, const L::Part& p) {
  const Rgb bar{170, 150, 110}, dark{60, 50, 40};
  for (int x = p.x0; x < p.x1; ++x) {
    c->Set(x, p.y0, bar);
    c->Set(x, p.y0 + 1, bar * 0.8f);
    c->Set(x, p.y0 + 2, dark);
    // A light truss under the walking bars.
    const int k = (x - p.x0) % 24;
    const int down = k < 12 ? k : 24 - k;
    c->Set(x, p.y0 + 3 + down, bar * 0.55f);
    c->Set(x, p.y0 + 15, bar * 0.6f);
  }
}

void Catwalk(Canvas* c, const L::Part& p) {
  for (int y = p.y0; y < p.y1; ++y)
    for (int x = p.x0; x < p.x1; ++x) {
      Rgb s = ((x / 4 + y) % 2 == 0) ? Rgb{200, 120, 40} : Rgb{90, 60, 30};
      if (y == p.y0) s = Rgb{240, 170, 70};
      c->Set(x, y, s);
    }
  // Warning stripes on the shaft's edges.
  for (int y = p.y1; y < p.y1 + 6; ++y)
    for (int x = p.x0; x < p.x1; ++x) c->Set(x, y, ((x + y) / 6) % 2 ? Rgb{220, 180, 30} : Rgb{30, 30, 30});
}

void Cable(Canvas* c, const L::Part& p) {
  for (int y = p.y0; y < p.y1; ++y) {
    c->Set(p.x0, y, Rgb{150, 156, 168});
    c->Set(p.x0 + 1, y, Rgb{60, 62, 70});
  }
}

void Screens(Canvas* c) {
  // Housings of the three video screens; the game blits the pictures inside.
  for (int i = 0; i < 3; ++i) {
    const int x0 = 366 + 263 * i, y0 = 644;
    c->Fill(x0 - 8, y0 - 8, x0 + 178, y0 + 98, Rgb{24, 26, 32});
    c->Fill(x0 - 6, y0 - 6, x0 + 176, y0 - 5, Rgb{110, 116, 130});
    c->Fill(x0 - 3, y0 - 3, x0 + 173, y0 + 93, Rgb{8, 10, 14});
    c->Fill(x0 + 80, y0 + 98, x0 + 90, y0 + 140, Rgb{40, 42, 50});  // stand
    c->Disc(x0 + 165, y0 + 96, 2, Rgb{60, 255, 90});                // power lamp
  }
}

void EscalatorFrame(Canvas* c) {
  // Side panels, rollers at both ends; the bands are drawn over rows 883..931.
  for (int x = 400; x < 1028; ++x) {
    c->Set(x, 881, Rgb{200, 204, 210});
    c->Set(x, 882, Rgb{120, 124, 130});
    for (int y = 932; y < 940; ++y) c->Set(x, y, Rgb{90, 94, 104} * (1.0f - (y - 932) * 0.08f));
  }
  c->Disc(407, 907, 24, Rgb{70, 72, 80});
  c->Disc(407, 907, 8, Rgb{160, 164, 170});
  c->Disc(1020, 907, 24, Rgb{70, 72, 80});
  c->Disc(1020, 907, 8, Rgb{160, 164, 170});
}

void LiftGuides(Canvas* c) {
  // The first lift's shaft at the landing and the second lift's dock.
  for (int y = 1037; y < 1256; ++y) {
    c->Set(596, y, Rgb{120, 124, 132});
    c->Set(597, y, Rgb{60, 62, 68});
    c->Set(716, y, Rgb{120, 124, 132});
    c->Set(717, y, Rgb{60, 62, 68});
  }
  for (int y = 936; y < 1040; ++y) {
    c->Set(272, y, Rgb{120, 124, 132});
    c->Set(391, y, Rgb{120, 124, 132});
  }
  // Yellow-black edges where a lift docks.
  for (int x = 600; x < 714; ++x)
    for (int y = 1256; y < 1262; ++y) c->Set(x, y, ((x + y) / 6) % 2 ? Rgb{220, 180, 30} : Rgb{30, 30, 30});
}

void Crane(Canvas* c) {
  // The magnet that holds the scrap heap, on a cable from the scrap hall's roof.
  for (int y = 421; y < 460; ++y) {
    c->Set(1334, y, Rgb{140, 140, 150});
    c->Set(1335, y, Rgb{80, 80, 90});
  }
  c->Fill(1300, 460, 1370, 474, Rgb{60, 64, 80});
  c->Fill(1302, 460, 1368, 462, Rgb{150, 156, 170});
  c->Fill(1330, 450, 1340, 460, Rgb{90, 94, 110});
}

void Box(Canvas* c) {
  // The box: a bright white room behind the window. Its pure white is what
  // glows once the arm is off.
  for (int y = 222; y < L::kBoxFloor; ++y)
    for (int x = L::kCorridorX1; x < L::kBoxX1; ++x) {
      uint32_t w = 0xFFFFFFu;
      if ((x - L::kCorridorX1) % 24 == 0 || (y - 222) % 24 == 0) w = 0xD8DCE4u;
      c->Set(x, y, w);
    }
}

void CaveDetail(Canvas* c) {
  // Stalactites and glowing crystals.
  for (int i = 0; i < 18; ++i) {
    const int x = 1730 + static_cast<int>(Grain(i, 0, 21) * 290);
    const int len = 12 + static_cast<int>(Grain(i, 1, 21) * 40);
    for (int y = 990; y < 990 + len; ++y) {
      const int half = (990 + len - y) / 5 + 1;
      for (int dx = -half; dx <= half; ++dx) c->Set(x + dx, y, Rgb{60, 56, 70});
    }
  }
  for (int i = 0; i < 14; ++i) {
    const int x = 1725 + static_cast<int>(Grain(i, 2, 22) * 300);
    const int y = 1462 - static_cast<int>(Grain(i, 3, 22) * 4);
    const int h = 6 + static_cast<int>(Grain(i, 4, 22) * 14);
    for (int k = 0; k < h; ++k)
      for (int dx = -(h - k) / 3; dx <= (h - k) / 3; ++dx)
        c->Set(x + dx, y - k, Mix(Rgb{40, 120, 220}, Rgb{160, 240, 255}, k / static_cast<float>(h)));
  }
}

void Signs(Canvas* c) {
  // Arrows painted on walls point the way without words.
  auto arrow = [&](int x, int y, int dir, const Rgb& col) {
    for (int k = 0; k < 10; ++k)
      for (int j = -k / 2; j <= k / 2; ++j) c->Set(x + dir * (10 - k), y + j, col);
    c->Fill(dir > 0 ? x - 14 : x, y - 2, dir > 0 ? x : x + 14, y + 3, col);
  };
  const Rgb yellow{230, 190, 40};
  arrow(620, 1200, -1, yellow);  // onto the first lift
  arrow(1500, 1060, 1, yellow);  // along the rope landing
  arrow(1760, 940, 1, yellow);   // towards the hatch
  arrow(850, 860, -1, yellow);   // the escalator's way
  arrow(200, 250, 1, yellow);    // into the box
}

}  // namespace

Canvas Level1WalkMask() {
  Canvas mask(kW, kH, 0);
  const std::vector<L::Cell> cells = Cells();
  for (size_t i = 0; i < cells.size(); ++i)
    mask.words[i] = cells[i] == L::Cell::kSolid ? 0xFFFFFFu : cells[i] == L::Cell::kClimb ? 0xFF0000u : 0u;
  return mask;
}

Canvas Level1Picture() {
  Canvas c(kW, kH, 0);
  const std::vector<L::Cell> cells = Cells();
  const std::vector<L::Material> materials = Materials();
  auto solidAt = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kW && y < kH && cells[static_cast<size_t>(y) * kW + x] == L::Cell::kSolid;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.Set(x, y, WallAt(x, y));
  PaintSky(&c);
  Windows(&c);
  Screens(&c);
  Crane(&c);
  CaveDetail(&c);
  LiftGuides(&c);
  Box(&c);
  Occlude(&c, cells);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = static_cast<size_t>(y) * kW + x;
      if (cells[i] != L::Cell::kSolid) continue;
      const bool top = !solidAt(x, y - 1) || !solidAt(x, y - 2);
      const bool bottom = !solidAt(x, y + 1) || !solidAt(x, y + 2);
      const bool side = !solidAt(x - 1, y) || !solidAt(x + 1, y);
      c.Set(x, y, SurfaceAt(materials[i], x, y, top, bottom, side));
    }
  MassDetail(&c, cells);
  for (const L::Part& p : L::kParts) {
    if (p.material == L::Material::kLadder) Ladder(&c, p);
    if (p.material == L::Material::kGrating) Grating(&c, p);
    if (p.material == L::Material::kCatwalk) Catwalk(&c, p);
    if (p.material == L::Material::kCable) Cable(&c, p);
  }
  EscalatorFrame(&c);
  Signs(&c);
  Light(&c, cells);
  // Only the box's back wall may be the mask's white: it is what glows.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool box = x >= L::kCorridorX1 && x < L::kBoxX1 && y >= 222 && y < L::kBoxFloor;
      const uint32_t w = c.Get(x, y);
      if (!(box && w == 0xFFFFFFu)) c.Set(x, y, NotMaskColour(w));
    }
  return c;
}
