// The building of level 1 as one list of rectangles: what is floor or wall,
// what is climbable, and what each is made of. The pack generator paints the
// level picture and the walk mask from this list, so the two always agree;
// the autopilot steers by the named places below.
//
// World pixels, x to the right, y down. A rectangle is half-open:
// x0 <= x < x1, y0 <= y < y1. A floor "at S" has S as its first solid row:
// the man stands on it with his top at S - 45.
#pragma once

#include <cstdint>

namespace level1_layout {

constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1536;

// What the walk mask holds in a rectangle. Later rectangles of the list win,
// so a ladder comes after the floor it passes through and that floor's hole.
enum class Cell : uint8_t {
  kFree,   // nothing: cut a hole into what came before
  kSolid,  // white in the mask: floor, wall, ceiling
  kClimb,  // red in the mask: ladder, grating, rail
};

// How a rectangle is painted.
enum class Material : uint8_t {
  kNone,      // free space, painted by its room
  kConcrete,  // floor slabs and the building's mass
  kSteel,     // walls, ledges and beams of riveted steel
  kRock,      // the cave's walls and floor
  kLadder,    // two rails and rungs every 24 rows
  kGrating,   // a see-through walkway of steel bars
  kCable,     // a thin guide cable of the lift shaft
  kBelt,      // the escalator's body (its moving bands are drawn over it)
  kCatwalk,   // the red-lit landing at the top of the lift shaft
};

struct Part {
  int32_t x0, y0, x1, y1;
  Cell cell;
  Material material;
};

// Named floors and places (world pixels), for the route and its checks.
constexpr int32_t kStartFloor = 1431;        // the hall the man starts in
constexpr int32_t kLandingFloor = 1234;      // the first lift's landing, flush with its platform
constexpr int32_t kLadderToLandingX = 960;   // 24 wide, start floor to the landing
constexpr int32_t kLowerHallFloor = 1365;    // where the first lift ends and the apple lies
constexpr int32_t kRopeLandingFloor = 1085;  // the top of the rope
constexpr int32_t kRopeHoleX0 = 1430;        // the rope's hole through the lower hall's ceiling
constexpr int32_t kRopeHoleX1 = 1463;
constexpr int32_t kServiceLadderX = 1660;  // rope landing -> hatch floor -> switch floor
constexpr int32_t kSwitchFloor = 585;      // the second switch's floor
constexpr int32_t kHatchFloor = 969;       // the cave's roof, the hatch closes it
constexpr int32_t kCaveFloor = 1469;       // the key lies on it
constexpr int32_t kCaveLadderX = 1740;     // cave floor -> the way back out
constexpr int32_t kCaveLedgeFloor = 1200;  // the ledge that leads out into the lower hall
constexpr int32_t kLedgeFloor = 975;       // the heap's top meets it; the grating crosses the shaft
constexpr int32_t kLedgeX0 = 1240;
constexpr int32_t kLedgeX1 = 1272;
constexpr int32_t kGratingX0 = 1030;  // the grating across the lift shaft
constexpr int32_t kShaftX0 = 1094;    // the lift shaft both lifts use
constexpr int32_t kShaftX1 = 1240;
constexpr int32_t kEscalatorFloor = 883;  // the escalator and its landing on the right
constexpr int32_t kEscalatorLandingX0 = 1021;
constexpr int32_t kEscalatorLandingX1 = 1076;
constexpr int32_t kCatwalkTop = 715;  // red rows 715..722: where the second lift stops
constexpr int32_t kCatwalkBottom = 723;
constexpr int32_t kRimFloor = 719;     // the arm hall's shelf west of the catwalk
constexpr int32_t kRimX0 = 1063;       // right of the third screen
constexpr int32_t kRimLadderX = 1066;  // rim -> the shelf over the screens
constexpr int32_t kShelfFloor = 560;
constexpr int32_t kShelfX0 = 900;
constexpr int32_t kArmLadderX = 920;     // shelf -> roof tunnel, through the hook's sweep
constexpr int32_t kTunnelFloor = 100;    // the roof tunnel: his top is then above row 64
constexpr int32_t kTunnelX1 = 955;       // east of it the man can jump from the fourth step
constexpr int32_t kChuteLadderX = 72;    // roof tunnel -> the box's corridor, far left
constexpr int32_t kCorridorFloor = 272;  // leads right into the box
constexpr int32_t kCorridorX1 = 318;     // the arm switches off as he steps past it
constexpr int32_t kBoxFloor = 392;
constexpr int32_t kBoxX1 = 554;         // the box opens onto the steps
constexpr int32_t kWalkwayFloor = 159;  // from the top step to the rocket
constexpr int32_t kWalkwayX0 = 1100;
constexpr int32_t kWalkwayX1 = 1926;
// The guide cables in the lift shaft, one every 16 columns, are only
// picture: the second lift's rider stands on its platform (the lift decides
// over the scrap heap inside its rectangle), and nothing in the shaft holds
// up a man beside it. They stop above the grating and go on below it.
constexpr int32_t kCableX[] = {1136, 1152, 1168, 1184, 1200};
constexpr int32_t kCableUpperBottom = 970;
constexpr int32_t kCableLowTop = 978;
constexpr int32_t kCableLowBottom = 984;

constexpr Cell S = Cell::kSolid;
constexpr Cell C = Cell::kClimb;
constexpr Cell F = Cell::kFree;

inline constexpr Part kParts[] = {
    // --- the building's shell
    {0, 0, 16, kHeight, S, Material::kConcrete},                   // west wall
    {16, 0, 1100, 41, S, Material::kConcrete},                     // roof over the west half
    {16, kStartFloor, kShaftX0, kHeight, S, Material::kConcrete},  // ground under the start hall

    // --- start hall and the first lift's landing
    {16, 1080, 590, 1110, S, Material::kConcrete},          // ceiling over the start hall's west end
    {714, kLandingFloor, 1001, 1256, S, Material::kSteel},  // landing, flush with the lift at rest
    {958, kLandingFloor, 986, 1256, F, Material::kNone},    // its hatchway for the ladder
    {kLadderToLandingX, kLandingFloor, kLadderToLandingX + 24, kStartFloor, C, Material::kLadder},
    {1001, 1065, kShaftX0, kStartFloor, S, Material::kConcrete},  // block between the halls, under the lifts' path

    // --- west mass, the second lift's dock and the escalator hall
    {16, 421, 360, 880, S, Material::kConcrete},
    {16, 880, 275, 1080, S, Material::kConcrete},           // its east face catches a long jump off the escalator
    {407, kEscalatorFloor, 1021, 936, S, Material::kBelt},  // escalator
    // Thin enough for the apple's jump to pass up through it, too thick for a plain one.
    {kEscalatorLandingX0, kEscalatorFloor, kEscalatorLandingX1, 895, S, Material::kSteel},
    {kRimX0, kRimFloor, kShaftX0, 741, S, Material::kSteel},  // the rim west of the catwalk

    // --- roof tunnel, chute and the box
    {16, kTunnelFloor, kTunnelX1, 122, S, Material::kConcrete},                      // tunnel floor
    {kChuteLadderX - 2, kTunnelFloor, kChuteLadderX + 24, 122, F, Material::kNone},  // the chute's hatchway
    {16, 122, kChuteLadderX, 222, S, Material::kConcrete},
    {kArmLadderX - 2, kTunnelFloor, kArmLadderX + 26, 122, F, Material::kNone},
    {kShelfX0, kShelfFloor, kShaftX0, kShelfFloor + 21, S, Material::kSteel},  // the shelf over the screens
    {kRimLadderX - 2, kShelfFloor, kRimLadderX + 26, kShelfFloor + 21, F, Material::kNone},
    {kRimLadderX, kShelfFloor, kRimLadderX + 24, kRimFloor, C, Material::kLadder},
    {kArmLadderX, kTunnelFloor, kArmLadderX + 24, kShelfFloor, C, Material::kLadder},
    {kChuteLadderX, kTunnelFloor, kChuteLadderX + 24, kCorridorFloor, C, Material::kLadder},
    {96, 122, kBoxX1, 222, S, Material::kConcrete},                  // between the tunnel and the box
    {16, kCorridorFloor, kCorridorX1, 421, S, Material::kConcrete},  // corridor floor
    {kCorridorX1, kBoxFloor, kBoxX1, 421, S, Material::kSteel},      // box floor

    // --- the lift shaft: catwalk, cables, grating
    {kShaftX0, kCatwalkTop, kShaftX1, kCatwalkBottom, C, Material::kCatwalk},
    {kGratingX0, kLedgeFloor, kShaftX1, kLedgeFloor + 3, C, Material::kGrating},
    {kCableX[0], kCatwalkBottom, kCableX[0] + 1, kCableUpperBottom, F, Material::kCable},
    {kCableX[1], kCatwalkBottom, kCableX[1] + 1, kCableUpperBottom, F, Material::kCable},
    {kCableX[2], kCatwalkBottom, kCableX[2] + 1, kCableUpperBottom, F, Material::kCable},
    {kCableX[3], kCatwalkBottom, kCableX[3] + 1, kCableUpperBottom, F, Material::kCable},
    {kCableX[4], kCatwalkBottom, kCableX[4] + 1, kCableUpperBottom, F, Material::kCable},
    {kCableX[0], kCableLowTop, kCableX[0] + 1, kCableLowBottom, F, Material::kCable},
    {kCableX[1], kCableLowTop, kCableX[1] + 1, kCableLowBottom, F, Material::kCable},
    {kCableX[2], kCableLowTop, kCableX[2] + 1, kCableLowBottom, F, Material::kCable},
    {kCableX[3], kCableLowTop, kCableX[3] + 1, kCableLowBottom, F, Material::kCable},
    {kCableX[4], kCableLowTop, kCableX[4] + 1, kCableLowBottom, F, Material::kCable},
    {kShaftX1, 400, kShaftX1 + 20, 930, S, Material::kSteel},      // shaft's east wall above the ledge
    {kLedgeX0, kLedgeFloor, kLedgeX1, 1216, S, Material::kSteel},  // ledge and the pit's west wall

    // --- scrap hall: the pit the heap falls into, the rope landing, the service ladder
    {kLedgeX1, 1195, 1400, 1216, S, Material::kSteel},  // pit floor
    {1290, 1185, 1300, 1216, S, Material::kSteel},      // stairs from the pit up to the rope landing
    {1300, 1175, 1310, 1216, S, Material::kSteel},
    {1310, 1165, 1320, 1216, S, Material::kSteel},
    {1320, 1155, 1330, 1216, S, Material::kSteel},
    {1330, 1145, 1340, 1216, S, Material::kSteel},
    {1340, 1135, 1350, 1216, S, Material::kSteel},
    {1350, 1125, 1360, 1216, S, Material::kSteel},
    {1360, 1115, 1370, 1216, S, Material::kSteel},
    {1370, 1105, 1380, 1216, S, Material::kSteel},
    {1380, 1095, 1400, 1216, S, Material::kSteel},
    {1400, kRopeLandingFloor, 1697, 1111, S, Material::kSteel},  // rope landing, the lower hall's ceiling
    {kRopeHoleX0, kRopeLandingFloor, kRopeHoleX1, 1111, F, Material::kNone},
    {1640, kSwitchFloor, kWidth, 606, S, Material::kSteel},  // the second switch's floor
    {kServiceLadderX - 2, kSwitchFloor, kServiceLadderX + 26, 606, F, Material::kNone},
    {kServiceLadderX, kSwitchFloor, kServiceLadderX + 24, kRopeLandingFloor, C, Material::kLadder},
    {kShaftX1, 400, kWidth, 421, S, Material::kConcrete},  // scrap hall roof, the flame pit's floor
    {kShaftX1, 180, 1742, 400, S, Material::kConcrete},    // under the walkway

    // --- lower hall
    {kShaftX0, kLowerHallFloor, 1697, kHeight, S, Material::kConcrete},
    // The lower hall / cave wall, down to the world's bottom: a man walking
    // west on the cave floor passed under a wall that ended at the lower
    // hall's floor into a 20-pixel pit with no way out.
    {1697, 990, 1717, kHeight, S, Material::kRock},
    {1697, 1155, 1717, kCaveLedgeFloor, F, Material::kNone},  // the one-way passage out of the cave

    // --- the cave
    {1697, kHatchFloor, 1997, 990, S, Material::kSteel},  // hatch floor, the cave's roof
    {2032, 982, kWidth, kHeight, S, Material::kRock},     // east wall, the hatch slides into it
    {1717, kCaveFloor, 2032, kHeight, S, Material::kRock},
    {1697, kCaveLedgeFloor, 1790, 1220, S, Material::kRock},
    {kCaveLadderX - 2, kCaveLedgeFloor, kCaveLadderX + 26, 1220, F, Material::kNone},
    {kCaveLadderX, kCaveLedgeFloor, kCaveLadderX + 24, kCaveFloor, C, Material::kLadder},

    // --- walkway to the rocket
    {kWalkwayX0, kWalkwayFloor, kWalkwayX1, 180, S, Material::kSteel},
    {kWalkwayX1, 60, kWalkwayX1 + 20, kWalkwayFloor, S, Material::kSteel},  // stops him at the door
};

}  // namespace level1_layout
