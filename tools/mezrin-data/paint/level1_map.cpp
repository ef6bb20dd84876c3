// The map of level 1 for its design notes: the level picture at half size
// with the route drawn over it, numbered where a machine does its work.
#include "paint/level1_map.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gfxlib/image_writers.h"
#include "paint/level1_pictures.h"
#include "paint/text_render.h"
#include "scenes/level1/level1_layout.h"

using paint::Canvas;
using paint::FromWord;
using paint::Rgb;

namespace L = level1_layout;

namespace {

constexpr int kScale = 2;

struct Point {
  int x, y;  // world pixels, where his feet are
};

enum class Way { kWalk, kRide, kFall };

struct Leg {
  Way way;
  int mark;  // the number written at its end, 0 for none
  std::vector<Point> points;
};

// Before the key in yellow, after it in cyan; rides dashed, falls dotted.
const Leg kRoute[] = {
    {Way::kWalk, 1, {{308, 1431}, {800, 1431}}},  // switch1: the rope
    {Way::kWalk, 0, {{800, 1431}, {972, 1431}, {972, L::kLandingFloor}, {657, L::kLandingFloor}}},
    {Way::kRide, 2, {{657, L::kLandingFloor}, {657, 1046}, {1157, 1046}, {1157, 1346}}},              // the first lift
    {Way::kWalk, 3, {{1157, 1346}, {1157, L::kLowerHallFloor}, {1590, L::kLowerHallFloor}}},          // the apple
    {Way::kWalk, 4, {{1590, L::kLowerHallFloor}, {1446, L::kLowerHallFloor}, {1446, 1084}}},          // the rope
    {Way::kWalk, 5, {{1446, 1084}, {1672, 1085}, {1672, L::kSwitchFloor}, {1895, L::kSwitchFloor}}},  // switch2
    {Way::kWalk, 0, {{1895, L::kSwitchFloor}, {1672, L::kSwitchFloor}, {1672, L::kHatchFloor}, {2008, L::kHatchFloor}}},
    {Way::kFall, 6, {{2008, L::kHatchFloor}, {2008, L::kCaveFloor}}},  // the hatch, the key
    {Way::kWalk,
     0,
     {{2008, L::kCaveFloor}, {1752, L::kCaveFloor}, {1752, L::kCaveLedgeFloor}, {1690, L::kCaveLedgeFloor}}},
    {Way::kFall, 0, {{1690, L::kCaveLedgeFloor}, {1680, L::kLowerHallFloor}}},
    {Way::kWalk,
     7,
     {{1680, L::kLowerHallFloor}, {1446, L::kLowerHallFloor}, {1446, 1084}, {1400, 1082}, {1272, 975}}},  // the heap
    {Way::kWalk, 8, {{1272, 975}, {1086, 975}, {1060, L::kEscalatorFloor}}},   // the apple's jump
    {Way::kWalk, 9, {{1060, L::kEscalatorFloor}, {410, L::kEscalatorFloor}}},  // the escalator
    {Way::kFall, 0, {{410, L::kEscalatorFloor}, {330, 969}}},
    {Way::kRide, 10, {{330, 969}, {330, 1019}, {1163, 1019}, {1163, 719}}},  // the second lift
    {Way::kWalk,
     11,
     {{1163, 719}, {1078, 719}, {1078, L::kShelfFloor}, {932, L::kShelfFloor}, {932, 100}}},  // the hook
    {Way::kWalk, 0, {{932, 100}, {84, 100}, {84, L::kCorridorFloor}, {318, L::kCorridorFloor}}},
    {Way::kFall, 12, {{318, L::kCorridorFloor}, {330, L::kBoxFloor}}},  // the box: the arm switches off
    {Way::kWalk,
     13,
     {{330, L::kBoxFloor},
      {548, L::kBoxFloor},
      {600, 360},
      {700, 310},
      {810, 260},
      {920, 209},
      {1040, 159},
      {1890, 159}}},  // the steps and the rocket
};

uint32_t Colour(bool afterKey, Way way) {
  if (way == Way::kRide) return 0xFFFFFFu;
  return afterKey ? 0x40E0FFu : 0xFFD020u;
}

void Plot(Canvas* map, int x, int y, uint32_t c) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) map->Set(x + dx, y + dy, c);
}

void DrawLeg(Canvas* map, const Leg& leg, bool afterKey) {
  const uint32_t c = Colour(afterKey, leg.way);
  int step = 0;
  for (size_t i = 1; i < leg.points.size(); ++i) {
    const Point a = leg.points[i - 1], b = leg.points[i];
    const int n = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) / kScale + 1;
    for (int k = 0; k <= n; ++k, ++step) {
      if (leg.way == Way::kRide && (step / 4) % 2 == 1) continue;
      if (leg.way == Way::kFall && (step / 2) % 2 == 1) continue;
      const float t = static_cast<float>(k) / n;
      // A little above his feet, where his body is.
      Plot(map, static_cast<int>((a.x + (b.x - a.x) * t) / kScale),
           static_cast<int>((a.y + (b.y - a.y) * t) / kScale) - 10, c);
    }
  }
}

void DrawMark(Canvas* map, const Point& p, int number) {
  const int cx = p.x / kScale, cy = p.y / kScale - 10;
  map->Disc(static_cast<float>(cx), static_cast<float>(cy), 10, Rgb{20, 20, 20});
  map->Disc(static_cast<float>(cx), static_cast<float>(cy), 8, Rgb{240, 60, 40});
  TextBitmap text;
  if (!RenderText(std::to_string(number), 11, FontFace::kSansBold, &text)) return;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) {
      const uint8_t a = text.coverage[static_cast<size_t>(y) * text.width + x];
      if (a > 96) map->Set(cx - text.width / 2 + x, cy - 7 + y, 0xFFFFFFu);
    }
}

}  // namespace

bool WriteLevel1Map(const std::string& path) {
  const Canvas world = Level1Picture();
  Canvas map(world.width / kScale, world.height / kScale, 0);
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      Rgb sum;
      for (int dy = 0; dy < kScale; ++dy)
        for (int dx = 0; dx < kScale; ++dx) sum = sum + FromWord(world.Get(x * kScale + dx, y * kScale + dy));
      map.Set(x, y, sum * (1.0f / (kScale * kScale)));
    }
  bool afterKey = false;
  for (const Leg& leg : kRoute) {
    DrawLeg(&map, leg, afterKey);
    if (leg.mark == 6) afterKey = true;
  }
  for (const Leg& leg : kRoute)
    if (leg.mark != 0) DrawMark(&map, leg.points.back(), leg.mark);
  if (WritePng(path, map.words.data(), map.width, map.height)) return true;
  std::fprintf(stderr, "mezrin-data: cannot write %s\n", path.c_str());
  return false;
}
