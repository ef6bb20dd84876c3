#include "scenes/level2/level2.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/random.h"
#include "core/state_log.h"
#include "gfxlib/blit.h"
#include "scenes/level2/level2_background.h"
#include "scenes/level2/level2_gate.h"
#include "scenes/level2/level2_rocks.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"
#include "scenes/level2/level2_steering.h"

Level2State Level2;
Level2Images Level2Pictures;

namespace {

// Level 2's sounds, stopped in this order when the scene ends.
constexpr SoundId kStopOrder[] = {
    kSoundElectricity, kSoundBang,     kSoundShield,   kSoundGotgate, kSoundBacksnd, kSoundGotshield, kSoundGateclosing,
    kSoundGateopenbg,  kSoundGateopen, kSoundAirfront, kSoundAirback, kSoundBounce,  kSoundEnter};

// The hit shakes the picture: every colour byte doubled (wrapping) or halved.
void ShakeColours(int k) {
  for (int n = 0; n < kScreenPixels; ++n) {
    uint32_t p = FrameBuffer[n];
    uint32_t top = p & 0xFF000000u;
    if (k == 0)
      p = top | ((p << 1) & 0x00FEFEFEu);
    else
      p = top | ((p >> 1) & 0x007F7F7Fu);
    FrameBuffer[n] = p;
  }
}

// The jet that blows from where the rock came, by the signs of its velocity.
int32_t JetFor(float pushX, float pushY) {
  if (pushY < 0.0f) return pushX < 0.0f ? 0 : 1;
  return pushX < 0.0f ? 3 : 2;
}

void DrawBackgroundOrHit() {
  if (Level2.hit) {
    int k = NextRandom() % 8;
    if (k == 0 || k == 1) ShakeColours(k);
    if (k == 2)
      DrawSpaceBackground();
    else
      SmearFrame();
  } else if (Level2.gateSpread != 0.0f) {
    DrawSpaceBackground();
  } else if (Level2.gateZoom == 1.0f) {
    SmearFrame();
    BlendSpaceBackground();
  }
}

// At home there are no jets: their "off" stays owed, and the state log shows it.
void DriveAirJets() {
  if (Level2.hit) {
    SendAirJetOn(JetFor(Level2.pushX, Level2.pushY));
  } else if (Level2.jetsOffPending && SendAllAirJetsOff()) {
    Level2.jetsOffPending = false;
  }
}

}  // namespace

void Level2Load() {
  LoadRockImages();
  LoadGateImages();
  LoadSpaceBackground();
  // A run that starts in this level renders before its first update.
  PlaceBackgroundCentre();
}

void Level2Start() {
  ResetShip();
  ResetRocks();
  ResetGate();
  SoundPlay(kSoundBacksnd, 50, 1);
}

void Level2Stop() {
  for (SoundId id : kStopOrder) SoundStop(id);
  // A restart in the middle of a hit must not leave the jets blowing at the
  // visitor through the next scene.
  if ((Level2.hit || Level2.jetsOffPending) && SendAllAirJetsOff()) Level2.jetsOffPending = false;
}

void Level2Update(int32_t elapsed) {
  MoveShip(elapsed);
  MoveRocks(elapsed);
  CollideShipWithRocks();
  UpdateGate(elapsed);
  AnimateBackground(elapsed);
  if (!Level2.hit) CollectPieces();
}

void Level2Render() {
  DrawBackgroundOrHit();
  DrawRocks();
  DrawArcs();
  // Until the fly-in the ship passes over the gate; then the gate grows over it.
  if (Level2.gateZoom == 1.0f) {
    DrawGate();
    DrawShip();
  } else {
    DrawShip();
    DrawGate();
  }
  DriveAirJets();
  if (Level2.gateZoom > 1.0f && FrameClock % 100 > 50) BlitKeyed(250, 288, -1, 25, &Control.textImage, 0, 25, 0);
}

void Level2Step() { SteerShip(); }

void Level2LogState(std::string* line) {
  const Level2State& s = Level2;
  AppendStateField(line, "shipX", double{s.shipX});
  AppendStateField(line, "shipY", double{s.shipY});
  AppendStateField(line, "heading", double{s.heading});
  AppendStateField(line, "thrust", double{s.thrust});
  AppendStateField(line, "turnRate", double{s.turnRate});
  AppendStateField(line, "shipScale", double{s.shipScale});
  AppendStateField(line, "hit", int64_t{s.hit});
  AppendStateField(line, "hitTimer", int64_t{s.hitTimer});
  AppendStateField(line, "jetsOffPending", int64_t{s.jetsOffPending});
  AppendStateField(line, "shieldOn", int64_t{s.shieldOn});
  AppendStateField(line, "shieldElapsed", int64_t{s.shieldElapsed});
  AppendStateField(line, "shieldDuration", int64_t{s.shieldDuration});
  AppendStateField(line, "bgOrbit", double{s.bgOrbit});
  AppendStateField(line, "bgTwist", double{s.bgTwist});
  for (int i = 0; i < kGatePieces; ++i) {
    const GatePiece& piece = s.pieces[i];
    char key[32];
    const struct {
      const char* name;
      float value;
    } fields[] = {{"X", piece.x}, {"Y", piece.y}, {"VX", piece.vx}, {"VY", piece.vy}};
    for (const auto& field : fields) {
      std::snprintf(key, sizeof key, "piece%d%s", i, field.name);
      AppendStateField(line, key, double{field.value});
    }
    std::snprintf(key, sizeof key, "piece%dCollected", i);
    AppendStateField(line, key, int64_t{piece.collected});
  }
  AppendStateField(line, "gateComplete", int64_t{s.gateComplete});
  AppendStateField(line, "gateSpread", double{s.gateSpread});
  AppendStateField(line, "gateAngle", double{s.gateAngle});
  AppendStateField(line, "gateZoom", double{s.gateZoom});
}
