/*
 * Moves, draws and collides the rocks of level 2, working on the shared Level2 record and
 * Level2Pictures. ResetRocks fills the rock array, MoveRocks advances it by the elapsed
 * milliseconds, and the drawing and collision code reads the result. CollideShipWithRocks records
 * a hit with its push and timer; SteerShip applies the push and MoveShip ends the hit. DrawArcs
 * also changes the game: a ship touching an arc gains or prolongs the shield, which turns later
 * collisions into bounces.
 */
#include "scenes/level2/level2_rocks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/data_path.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/alpha_images.h"
#include "gfxlib/image_files.h"
#include "gfxlib/lines.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"

namespace {

// The distance of two points after truncating both offsets, as the game
// measures reach.
double TruncatedDistance(float ax, float ay, float bx, float by) {
  // Widened before abs, because the lowest int32 has no positive counterpart in 32 bits. Offsets
  // of 3.9 and 4.9 count as 3 and 4, a distance of 5.
  const double dx = std::abs(static_cast<int64_t>(SaturatingTrunc(ax - bx)));
  const double dy = std::abs(static_cast<int64_t>(SaturatingTrunc(ay - by)));
  return std::sqrt(dx * dx + dy * dy);
}

// Thrown back by the shield on one axis: towards the ship it turns round,
// away from it it speeds up.
float Bounce(float velocity, bool rockBeforeShip) {
  // With the rock at the smaller coordinate, 0.5 becomes -0.5 and -0.5 becomes -1.0; on the other
  // side 0.5 becomes 0.75 and -0.5 becomes 0.5. Either way the result leads away from the ship.
  if (rockBeforeShip) return velocity > 0.0f ? -velocity : velocity * 2.0f;
  return velocity > 0.0f ? velocity * 1.5f : -velocity;
}

}  // namespace

float RandomUnitSpeed() { return static_cast<float>(NextRandom() % 1024 - 512) / 512.0f; }

// Both ends are valid results. With half = 1536, 1540 becomes -1532 in one step; 5000 is still
// 1928 after one step, so the remainder brings it to -1144.
float WrapWorld(float value, float half) {
  const float size = 2.0f * half;
  if (value < -half) value += size;
  if (value > half) value -= size;
  if (value >= -half && value <= half) return value;
  // NaN fails the range test and infinity stays outside it; fmod would give NaN for both, which
  // would then stick to the coordinate.
  if (!std::isfinite(value)) return 0.0f;
  value = std::fmod(value + half, size);
  if (value < 0.0f) value += size;
  return value - half;
}

void LoadPictureWithAlpha(int32_t index, Image* image, Image* alpha) {
  const DataFile& file = kLevel2Files[index];
  const DataFile& alphaFile = kLevel2Files[Level2AlphaOf(index)];
  LoadDataImage(file, image);
  LoadDataImage(alphaFile, alpha);
  // Pictures of the wrong kind are told by the loader; here only the pair's sizes.
  if (HasWordPixels(*image) && alpha->pixels != nullptr && alpha->format == kImageBytes &&
      (alpha->width != image->width || alpha->height != image->height)) {
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "%d x %d, must be the size of %s (%d x %d): that picture is drawn without alpha", alpha->width,
                  alpha->height, file.name, image->width, image->height);
    WarnBadDataFile(DataFilePath(alphaFile.name), detail);
  }
  // Runs whatever the size check found; the check only words the warning.
  MergeAlpha(image, alpha);
}

void LoadRockImages() {
  // Relies on the rock pictures standing in a row in the file table, in the order of their kinds.
  for (int k = 0; k < kRockKinds; ++k)
    LoadPictureWithAlpha(kLevel2Rock1 + k, &Level2Pictures.rocks[k], &Level2Pictures.rockAlpha[k]);
}

void SpawnRock(int32_t i) {
  Rock& rock = Level2.rocks[i];
  // Never over the screen's columns: a new rock does not appear on top of the ship.
  int32_t x = NextRandom() % 3072 - 1536;
  // Columns 0..399 move to -600..-201 and 400..799 to 1000..1399, which is also beyond the margin
  // of RockNearScreen. The row needs no such shift.
  if (x >= 0 && x < 400)
    x -= 600;
  else if (x >= 400 && x < 800)
    x += 600;
  rock.x = static_cast<float>(x);
  rock.y = static_cast<float>(NextRandom() % 2048 - 1024);
  rock.vx = RandomUnitSpeed();
  rock.vy = RandomUnitSpeed();
  // Forty rocks over ten kinds make four of each, so a rock has three possible partners for an
  // arc.
  rock.kind = static_cast<uint8_t>(i % kRockKinds);
  rock.angle = static_cast<float>((NextRandom() % 256) * (2.0 * kPi) / 256.0);
  // The random part stays below 0.0315, so the spin is negative for each rock: they differ in
  // rate, not in direction.
  rock.spin = static_cast<float>((NextRandom() % 256) * 0.03141592653 / 256.0 - 0.06283185306);
}

void ResetRocks() {
  for (int32_t i = 0; i < kRockCount; ++i) {
    SpawnRock(i);
    // SpawnRock leaves the cooldown alone, so it is cleared here and the shield can throw the rock
    // back at once.
    Level2.rocks[i].bounceCooldown = 0;
  }
}

void MoveRocks(int32_t dt) {
  const float t = static_cast<float>(dt);
  for (Rock& rock : Level2.rocks) {
    // Velocities are per 10 ms, hence the 0.1: a vx of 0.5 over 20 ms moves the rock by 1 pixel.
    rock.x = WrapWorld(rock.x + rock.vx * t * 0.1f, kRockWorldHalfWidth);
    rock.y = WrapWorld(rock.y + rock.vy * t * 0.1f, kRockWorldHalfHeight);
    rock.angle = ReduceTurn(rock.angle + rock.spin * t * 0.025f);
    rock.bounceCooldown = AddSaturated(rock.bounceCooldown, -int64_t{dt});
    // CollideShipWithRocks tests for exactly 0, so a cooldown that ran below it would block
    // bounces.
    if (rock.bounceCooldown < 0) rock.bounceCooldown = 0;
  }
}

// The margin of 100 pixels keeps a rock drawn while its position is just off the screen but part
// of its picture may still show.
bool RockNearScreen(int32_t i) {
  const Rock& rock = Level2.rocks[i];
  return rock.x >= -100.0f && rock.x < 900.0f && rock.y >= -100.0f && rock.y < 700.0f;
}

// Without a margin, unlike RockNearScreen: DrawArcs wants at least one end of an arc really on the
// screen.
bool RockOnScreen(int32_t i) {
  const Rock& rock = Level2.rocks[i];
  return rock.x >= 0.0f && rock.x < 800.0f && rock.y >= 0.0f && rock.y < 600.0f;
}

void DrawRocks() {
  for (int32_t i = 0; i < kRockCount; ++i) {
    if (!RockNearScreen(i)) continue;
    const Rock& rock = Level2.rocks[i];
    DrawRotatedImage(SaturatingTrunc(rock.x), SaturatingTrunc(rock.y), 1.0f, rock.angle,
                     &Level2Pictures.rocks[rock.kind]);
  }
}

void CollideShipWithRocks() {
  for (Rock& rock : Level2.rocks) {
    const Image& picture = Level2Pictures.rocks[rock.kind];
    const double halfW = picture.width / 2, halfH = picture.height / 2;
    // The reach is half the picture's diagonal: a 64 x 48 picture gives 40, so the shield meets it
    // below 100 pixels and the bare ship below 56.
    const double radius = std::sqrt(halfW * halfW + halfH * halfH);
    const double d = TruncatedDistance(rock.x, rock.y, Level2.shipX, Level2.shipY);
    if (Level2.shieldOn) {
      if (d < radius + 60.0 && rock.bounceCooldown == 0) {
        SoundPlay(kSoundBounce, 10, 0);
        rock.vx = Bounce(rock.vx, Level2.shipX > rock.x);
        rock.vy = Bounce(rock.vy, Level2.shipY > rock.y);
        // The rock is usually still within reach in the next pass; without this pause it would be
        // thrown again and gain speed each time.
        rock.bounceCooldown = 100;
      }
    } else if (d < radius + 16.0 && !Level2.hit) {
      SoundPlay(kSoundBang, 100, 1);
      // Further rocks are ignored until MoveShip has run the 400 ms down, so the push stays that
      // of the first one.
      Level2.hit = true;
      Level2.pushX = rock.vx;
      Level2.pushY = rock.vy;
      Level2.hitTimer = 400;
    }
  }
}

void DrawArcs() {
  int32_t count = 0;
  for (int32_t i = 0; i < kRockCount; ++i) {
    const Rock& a = Level2.rocks[i];
    for (int32_t j = 0; j < kRockCount; ++j) {
      const Rock& b = Level2.rocks[j];
      // Each pair comes up twice, as (i, j) and (j, i), so an arc is drawn twice with different
      // jitter and a touched one adds its shield time twice per pass.
      if (i == j || !(RockOnScreen(i) || RockOnScreen(j)) || a.kind != b.kind) continue;
      const double length = TruncatedDistance(a.x, a.y, b.x, b.y);
      if (!(length < 450.0)) continue;
      SoundPlay(kSoundElectricity, 100, 1);
      DrawLightning(SaturatingTrunc(a.x), SaturatingTrunc(a.y), SaturatingTrunc(b.x), SaturatingTrunc(b.y), a.kind);
      ++count;
      if (Level2.hit) continue;
      // The ship is on the arc when the way through it is barely longer than the arc.
      const double through = TruncatedDistance(a.x, a.y, Level2.shipX, Level2.shipY) +
                             TruncatedDistance(b.x, b.y, Level2.shipX, Level2.shipY);
      // On an arc 300 long, a ship beside its middle counts up to 8 pixels away (300.43) but not
      // at 9 (300.54). The lower bound is needed because truncated offsets can make the way
      // through come out shorter than the arc.
      if (through > length - 0.5 && through < length + 0.5) {
        if (!Level2.shieldOn) {
          Level2.shieldOn = true;
          Level2.shieldElapsed = 0;
          // A new shield lasts for the contact it gets, not for all since start-up.
          Level2.shieldDuration = 0;
          SoundPlay(kSoundGotshield, 50, 0);
          SoundPlay(kSoundShield, 25, 1);
        }
        Level2.shieldDuration = AddSaturated(Level2.shieldDuration, 750);
      }
    }
  }
  // The sound belongs to all arcs together, so it stops only after a pass that drew none.
  if (count == 0) SoundStop(kSoundElectricity);
}

void DrawLightning(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t kind) {
  const ArcColourPair& colours = ArcColours[kind % kRockKinds];
  // 64 bits, since the difference of two int32 positions, and nine times it, can exceed 32.
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  int32_t px = x1, py = y1;
  for (int pass = 0; pass < 4; ++pass) {
    for (int k = 0; k < 10; ++k) {
      // Ten points from rock to rock: with x1 = 100 and x2 = 190, k = 3 gives 130, which the
      // jitter spreads over 122..137. The two ends get no jitter, so the arc stays attached to its
      // rocks.
      int64_t qx = x1 + k * dx / 9, qy = y1 + k * dy / 9;
      if (k > 0 && k < 9) {
        qx += NextRandom() % 16 - 8;
        qy += NextRandom() % 16 - 8;
      }
      const int32_t x = static_cast<int32_t>(qx), y = static_cast<int32_t>(qy);
      switch (pass) {
        case 0:
          DrawLineBlend(px, py, x, y, &colours.b, 32);
          break;
        case 1:
          DrawLineBlendDotted(px, py, x, y, &colours.a, 32);
          break;
        case 2:
          DrawLineBlend(px, py, x, y, &colours.b, 16);
          break;
        default:
          DrawLineBlendDotted(px, py, x, y, &colours.a, 16);
          break;
      }
      px = x;
      py = y;
    }
  }
}
