/*
 * Holds the level's shared state and pictures, and runs its life cycle: loading, the reset at each
 * start, the per-frame update, the stop and the state line. Loading is separate from starting, so
 * a restart puts the level back without reading the picture files again. The machines, the man and
 * the cues live in their own modules, which read and write the one Level1 record. They pass
 * results to each other through it, so the order in which they are called here is part of the
 * level's behaviour.
 */
#include "scenes/level1/level1.h"

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/numeric.h"
#include "core/state_log.h"
#include "gfxlib/image_files.h"
#include "scenes/level1/level1_arm.h"
#include "scenes/level1/level1_camera.h"
#include "scenes/level1/level1_cues.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_machines.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_scope.h"
#include "scenes/level1/level1_screens.h"
#include "scenes/level1/level1_state.h"

Level1State Level1;
Level1Pictures Level1Images;

namespace {

// Level1Stop walks this list in order. It also names the two elevator loops, which Level1Start
// does not start.
constexpr SoundId kStopOrder[] = {kSoundBgloop,    kSoundBgcaveloop, kSoundOscsound, kSoundNoise,
                                  kSoundEscalator, kSoundElevator,   kSoundElevator2};

void InitFromTable(SceneSprite* sprite, Level1File file) {
  const DataFile& f = kLevel1Files[file];
  InitSceneSprite(sprite, f.name, f.frameWidth, f.frameHeight, f.frameCount, f.maskFrame ? 1 : 0);
}

void Place(SceneSprite* sprite, SpriteStart start) { PlaceSceneSprite(sprite, start.x, start.y, 0); }

// The ten machine sprites: the strip each is loaded from and where it starts.
struct MachineSprite {
  // A pointer to member rather than an address: the table names a field, and the loops apply it to
  // Level1.
  SceneSprite Level1State::*sprite;
  Level1File file;
  SpriteStart start;
};

// Loading and placing both walk this table, so a machine sprite added here gets its strip and its
// start position together.
const MachineSprite kMachineSprites[] = {
    {&Level1State::elevator1, kLevel1Elevator, kElevator1Start},
    {&Level1State::elevator2, kLevel1Elevator, kElevator2Start},
    {&Level1State::switch1, kLevel1Switch1, kSwitch1Start},
    {&Level1State::rope, kLevel1Rope, kRopeStart},
    {&Level1State::hatch, kLevel1Hatch, kHatchStart},
    {&Level1State::switch2, kLevel1Switch2, kSwitch2Start},
    {&Level1State::key, kLevel1Key, kKeyStart},
    {&Level1State::scrap, kLevel1Scrap, kScrapStart},
    {&Level1State::armSteps, kLevel1ArmSteps, kArmStepsStart},
    {&Level1State::apple, kLevel1Apple, kAppleStart},
};

}  // namespace

void LoadLevel1Images() {
  Level1Pictures& p = Level1Images;
  Image* const images[] = {&p.levelImage,        &p.walkMask,          &p.escalators[0],     &p.escalators[1],
                           &p.escalators[2],     &p.armElbow,          &p.armKnob,           &p.armHook,
                           &p.treeFore,          &p.windowFore,        &p.rocketBody,        &p.rocketTop,
                           &p.rocketFire,        &p.screenPictures[0], &p.screenPictures[1], &p.screenPictures[2],
                           &p.screenPictures[3], &p.screenPictures[4], &p.screenNoise};
  // The position in images is also the index into kLevel1Files, so both must keep the same order.
  // The assert checks only the count, 19 entries for indices 0 to 18; two swapped entries would
  // still compile and load into each other's images.
  static_assert(sizeof images / sizeof images[0] == kLevel1ScreenNoise + 1);
  for (int i = 0; i <= kLevel1ScreenNoise; ++i) LoadDataImage(kLevel1Files[i], images[i]);
  // The scope has no picture file; it gets an empty image of fixed size.
  ImageCreate(&p.scope, kScopeWidth, kScopeHeight);
  // elevator2 gets its own copy of the elevator strip, loaded again.
  for (const MachineSprite& m : kMachineSprites) InitFromTable(&(Level1.*m.sprite), m.file);
}

void ResetLevel1World() {
  // Only the Level1Run part is replaced by its defaults; what Level1State adds to it survives a
  // restart. This must come first, since it would wipe any run value set before it.
  static_cast<Level1Run&>(Level1) = Level1Run{};
  Level1.camY = CameraMaxY();  // the level starts at the bottom
  Level1.startTime = static_cast<int32_t>(FrameClock);
  for (const MachineSprite& m : kMachineSprites) Place(&(Level1.*m.sprite), m.start);
}

void Level1Load() {
  LoadLevel1Images();
  InitManSprites();
}

void Level1Start() {
  // The world goes first: its reset overwrites the whole Level1Run part, including anything
  // ResetMan had already set there.
  ResetLevel1World();
  ResetMan();
  SendSingleSound("mastervolume", 1);
  StartCueLoop(kSoundBgloop, 30);
  StartCueLoop(kSoundBgcaveloop, 0);
  StartCueLoop(kSoundNoise, 0);
  StartCueLoop(kSoundOscsound, 0);
  StartCueLoop(kSoundEscalator, 0);
}

void Level1Stop() {
  // The sound computer has always been told twice.
  SendSingleSound("mastervolume", 0);
  SendSingleSound("mastervolume", 0);
  for (SoundId id : kStopOrder) StopCueLoop(id);
}

void Level1Update(int32_t elapsed) {
  // The jump moves on before the world, so the machines test the state it leaves in this frame.
  UpdateJump(elapsed);
  UpdateLevel1World(elapsed);
}

void Level1Step() { StepMan(); }

void UpdateLevel1World(int32_t e) {
  RecordTrail();
  StepElevator1(e);
  StepElevator2(e);
  StepHatch(e);
  StepSwitch1();
  StepSwitch2();
  StepKey();
  StepScrap(e);
  StepEscalatorPush();
  StepRocket(e);
  StepApple();
  // When this fires it moves camX and the man's screen x by opposite amounts, so the steps below
  // already work with the shifted view.
  ArmOffTrigger();
  StepScreens(e);
  SendEscalatorLevel();
  SendElevator1Level();
  ReleaseRumble();
  SendElevator2Level();
  TestCave();
  SendScopeLevel();
  // Runs in the same frame as the trigger, so the rest time starts counting at once: with e = 16,
  // armOffTimer goes from 4000 to 3984 while the joints still hold their saved angles. When the
  // time runs out, the view shifts back here, after every other step.
  StepArm(e);
}

void Level1LogState(std::string* line) {
  const Level1State& s = Level1;
  AppendStateField(line, "manX", double{s.manWalk.x});
  AppendStateField(line, "manY", double{s.manWalk.y});
  // World position is the camera plus the screen position. With camX 300 and a screen x of 120 it
  // is 420, and a view shift that changes both leaves it alone.
  AppendStateField(line, "manWorldX", double{static_cast<float>(s.camX) + s.manWalk.x});
  AppendStateField(line, "manWorldY", double{static_cast<float>(s.camY) + s.manWalk.y});
  AppendStateField(line, "pose", int64_t{s.pose});
  // Each pose has its own sprite and frame counter. Any pose other than standing or climbing
  // reports the walking sprite's frame, while the position above comes from manWalk in every pose.
  const SceneSprite& shown = s.pose == kPoseStand ? s.manStand : s.pose == kPoseClimb ? s.manClimb : s.manWalk;
  AppendStateField(line, "manFrame", int64_t{shown.frame});
  AppendStateField(line, "jumpStep", int64_t{s.jumpStep});
  AppendStateField(line, "fallSteps", int64_t{s.fallSteps});
  AppendStateField(line, "manHidden", int64_t{s.manHidden});
  AppendStateField(line, "camX", int64_t{s.camX});
  AppendStateField(line, "camY", int64_t{s.camY});
  AppendStateField(line, "hScrollTimer", int64_t{s.hScrollTimer});
  AppendStateField(line, "vScrollTimer", int64_t{s.vScrollTimer});
  AppendStateField(line, "cameraLocked", int64_t{s.cameraLocked});
  AppendStateField(line, "elevator1Active", int64_t{s.elevator1Active});
  AppendStateField(line, "elevator1Timer", int64_t{s.elevator1Timer});
  AppendStateField(line, "elevator1X", double{s.elevator1.x});
  AppendStateField(line, "elevator1Y", double{s.elevator1.y});
  AppendStateField(line, "elevator2Active", int64_t{s.elevator2Active});
  AppendStateField(line, "elevator2Timer", int64_t{s.elevator2Timer});
  AppendStateField(line, "elevator2X", double{s.elevator2.x});
  AppendStateField(line, "elevator2Y", double{s.elevator2.y});
  AppendStateField(line, "switch1On", int64_t{s.switch1On});
  AppendStateField(line, "switch2On", int64_t{s.switch2On});
  AppendStateField(line, "hatchTimer", int64_t{s.hatchTimer});
  AppendStateField(line, "hatchX", double{s.hatch.x});
  AppendStateField(line, "keyTaken", int64_t{s.keyTaken});
  AppendStateField(line, "scrapTimer", int64_t{s.scrapTimer});
  AppendStateField(line, "scrapY", double{s.scrap.y});
  AppendStateField(line, "appleEaten", int64_t{s.appleEaten});
  AppendStateField(line, "armOff", int64_t{s.armOff});
  AppendStateField(line, "armOffTimer", int64_t{s.armOffTimer});
  AppendStateField(line, "launchTimer", int64_t{s.launchTimer});
  AppendStateField(line, "rocketDy", int64_t{s.rocketDy});
}
