/*
 * Feeds key, mouse and joystick input to the control code and checks the player position, the key
 * timers and the requests left in the control block. A key-down starts a timer, RunKeyTimers
 * counts it down and moves the position towards the edge, and a key-up puts the axis back to the
 * middle. The scene-key lock is tested through the same key path, with a made-up key reader.
 * Timers, held-key count and last key code are shared state, so tables of cases call SetUp again
 * for every row.
 */
#include "shell/control_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_block.h"
#include "core/settings.h"
#include "shell/scene_key_lock.h"

namespace {

class ControlInputTest : public testing::Test {
 protected:
  void SetUp() override {
    Control = ControlBlock{};
    Control.controlMode = kControlKeyboard;
    PlayerPosition = PlayerPoint{};
    // This lies outside the control block, so clearing that does not reset it. Left over, it would
    // make the next press of the same key count as auto-repeat.
    lastKeyCode = 0xFF;
  }
};

// The worked values fit d = 256 - t * 128 / 1000, with t the milliseconds left. Sideways, half of
// d is the distance from the middle: with 1500 ms left, d = 64 puts left at 128 - 32 = 96 and
// right at 127 + 32 = 159. In level 1 the 750 ms start gives d = 160, so left begins at 48 and
// right at 207.
TEST_F(ControlInputTest, KeyTimerGlidesFromItsStartValueToTheEdge) {
  struct Case {
    uint32_t key;
    int32_t scene;
    int32_t elapsed;  // first update after the press
    float expectX, expectY;
  };
  // Worked values: 1000 ms gives d = 128, 1500 ms d = 64, 750 ms (level 1) d = 160.
  const Case cases[] = {
      {kKeyUp, kSceneIntro, 0, 128, 88},
      {kKeyDown, kSceneIntro, 0, 128, 168},
      {kKeyLeft, kSceneIntro, 0, 96, 128},
      {kKeyRight, kSceneIntro, 0, 159, 128},
      {kKeyLeft, kSceneLevel1, 0, 48, 128},
      {kKeyRight, kSceneLevel1, 0, 207, 128},
      {kKeyUp, kSceneLevel1, 0, 128, 64},
      {kKeyDown, kSceneLevel1, 0, 128, 192},
      {kKeyQ, kSceneIntro, 5000, 128, 48},
      {kKeyA, kSceneIntro, 5000, 128, 208},
      {kKeyO, kSceneIntro, 5000, 0, 128},
      {kKeyP, kSceneIntro, 5000, 255, 128},
      // In level 1 the update that finishes the timer still shows 64 or 192; the next one the edge.
      {kKeyUp, kSceneLevel1, 1000, 128, 64},
      {kKeyDown, kSceneLevel1, 1000, 128, 192},
  };
  for (const Case& c : cases) {
    SetUp();
    Control.sceneId = c.scene;
    HandleKeyDown(c.key);
    RunKeyTimers(c.elapsed);
    EXPECT_EQ(PlayerPosition.x, c.expectX) << "key " << c.key << " scene " << c.scene;
    EXPECT_EQ(PlayerPosition.y, c.expectY) << "key " << c.key << " scene " << c.scene;
    // A finished timer holds the edge on later updates.
    RunKeyTimers(100000);
    // One long update is not enough: in level 1 the update that ends a vertical timer still shows
    // 64 or 192, and this one brings the edge.
    RunKeyTimers(10);
    bool vertical = c.key == kKeyUp || c.key == kKeyDown || c.key == kKeyQ || c.key == kKeyA;
    float edge = vertical ? PlayerPosition.y : PlayerPosition.x;
    float expected = (c.key == kKeyUp || c.key == kKeyQ)     ? 48
                     : (c.key == kKeyDown || c.key == kKeyA) ? 208
                     : (c.key == kKeyLeft || c.key == kKeyO) ? 0
                                                             : 255;
    EXPECT_EQ(edge, expected) << "key " << c.key;
  }
}

// The timers are indexed up, down, left, right from 0 to 3. A timer of -1 is idle, and one of 0
// has run out but still holds the edge while its key is down. Left starts at 1500 here, so 600 ms
// leave 900.
TEST_F(ControlInputTest, AutoRepeatNeitherRestartsTheTimerNorCountsAgain) {
  HandleKeyDown(kKeyLeft);
  RunKeyTimers(600);
  int32_t running = Control.keyTimers[2];
  EXPECT_EQ(running, 900);
  HandleKeyDown(kKeyLeft);  // auto-repeat
  EXPECT_EQ(Control.keyTimers[2], running);
  EXPECT_EQ(Control.keysDown, 1);
  HandleKeyUp(kKeyLeft);
  EXPECT_EQ(Control.keysDown, 0);
  EXPECT_EQ(Control.keyTimers[2], -1);
  EXPECT_EQ(PlayerPosition.x, 128.0f);
  // Pressed again: same code as the last key-down, so not counted.
  HandleKeyDown(kKeyLeft);
  EXPECT_EQ(Control.keysDown, 0);
  HandleKeyUp(kKeyLeft);
  EXPECT_EQ(Control.keysDown, 0);  // never below 0
}

TEST_F(ControlInputTest, SceneKeysAndInputEvents) {
  struct Case {
    uint32_t key;
    int32_t scene, restart, event, quit;
  };
  // All rows start in level 2, so the row for key 2 shows that choosing the running scene still
  // asks for a restart. Key 0 is the only row without a key-down event, though its release gives a
  // key-up like the rest.
  const Case cases[] = {
      {kKey1, kSceneLevel1, 1, kInputKeyDown, 0},
      {kKey2, kSceneLevel2, 1, kInputKeyDown, 0},
      {kKey0, kSceneIntro, 1, kInputNone, 0},
      {kKeySpace, kSceneLevel2, 0, kInputKeyDown, 0},
      {kKeyEscape, kSceneLevel2, 0, kInputKeyDown, 1},
      // Only the whole code 27 quits; a code whose low byte is 27 does not.
      {0x11B, kSceneLevel2, 0, kInputKeyDown, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Control.sceneId = kSceneLevel2;
    HandleKeyDown(c.key);
    EXPECT_EQ(Control.sceneId, c.scene) << c.key;
    EXPECT_EQ(Control.restartRequested, c.restart) << c.key;
    EXPECT_EQ(Control.inputEvent, c.event) << c.key;
    EXPECT_EQ(Control.quitRequested, c.quit) << c.key;
    HandleKeyUp(c.key);
    EXPECT_EQ(Control.inputEvent, kInputKeyUp);
  }
}

// Two made-up codes stand for the technician's combination.
constexpr uint32_t kCtrl = 0x80, kAlt = 0x82;
// The comma stores the code first and then returns true. An unknown name returns false and leaves
// the code untouched, which is what makes arming fail further down.
bool ReadTestKey(const std::string& name, uint32_t* code) {
  if (name == "Left Ctrl") return *code = kCtrl, true;
  if (name == "Left Alt") return *code = kAlt, true;
  return false;
}

TEST_F(ControlInputTest, LockedSceneKeysWorkOnlyWithTheCombinationHeld) {
  std::string error;
  ASSERT_TRUE(ArmSceneKeyLock(kControlInstallation, ReadTestKey, &error)) << error;  // auto: locked
  ASSERT_TRUE(SceneKeysLocked());
  struct Case {
    const char* what;
    std::vector<uint32_t> held;
    uint32_t key;
    int32_t restart, quit;
  };
  // The two unlocking rows hold the keys in opposite order, so the order of pressing must not
  // matter.
  const Case cases[] = {
      {"1 alone", {}, kKey1, 0, 0},
      {"Escape alone", {}, kKeyEscape, 0, 0},
      {"Escape with Ctrl only", {kCtrl}, kKeyEscape, 0, 0},
      {"2 with Ctrl and Alt", {kCtrl, kAlt}, kKey2, 1, 0},
      {"Escape with Alt and Ctrl", {kAlt, kCtrl}, kKeyEscape, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_TRUE(ArmSceneKeyLock(kControlInstallation, ReadTestKey, &error));
    Control.sceneId = kSceneIntro;
    for (uint32_t k : c.held) HandleKeyDown(k);
    HandleKeyDown(c.key);
    EXPECT_EQ(Control.restartRequested, c.restart);
    EXPECT_EQ(Control.quitRequested, c.quit);
    // A locked key is still a key press: it leaves the intro.
    EXPECT_EQ(Control.inputEvent, kInputKeyDown);
    HandleKeyUp(c.key);
    for (uint32_t k : c.held) HandleKeyUp(k);
  }
  // Let go of the combination and the keys are locked again.
  SetUp();
  // Ctrl is still held when Escape comes, so one key of the combination must not be enough. The
  // lock is not armed again after SetUp, so it has to outlast the reset of the control block.
  HandleKeyDown(kCtrl);
  HandleKeyDown(kAlt);
  HandleKeyUp(kAlt);
  HandleKeyDown(kKeyEscape);
  EXPECT_EQ(Control.quitRequested, 0);

  // At home the lock is off unless asked for; a combination naming no key is refused.
  ASSERT_TRUE(ArmSceneKeyLock(kControlKeyboard, ReadTestKey, &error));
  EXPECT_FALSE(SceneKeysLocked());
  // The settings have to be registered before ApplySetting can find them by name.
  ClearSettingsRegistry();
  RegisterSceneKeyLockSettings();
  // The setting takes any text. The key names are looked up only when the lock is armed, so the
  // unknown one is reported there.
  ASSERT_TRUE(ApplySetting("unlock-keys", "Left Ctrl+Hyper", true, &error));
  EXPECT_FALSE(ArmSceneKeyLock(kControlKeyboard, ReadTestKey, &error));
  EXPECT_NE(error.find("names no key 'Hyper'"), std::string::npos) << error;
  ASSERT_TRUE(ApplySetting("unlock-keys", "Left Ctrl+Left Alt", true, &error));
  ASSERT_TRUE(ApplySetting("lock-keys", "on", true, &error));
  ASSERT_TRUE(ArmSceneKeyLock(kControlKeyboard, ReadTestKey, &error));
  EXPECT_TRUE(SceneKeysLocked());
  // An explicit "off" wins over the control mode, which would lock the keys on "auto".
  ASSERT_TRUE(ApplySetting("lock-keys", "off", true, &error));
  ASSERT_TRUE(ArmSceneKeyLock(kControlInstallation, ReadTestKey, &error));
  EXPECT_FALSE(SceneKeysLocked());
  // Settings and lock outlive the test, so both go back to their unlocked state for the tests that
  // follow. The value is restored while the setting is still registered.
  ApplySetting("lock-keys", "auto", true, &error);
  ClearSettingsRegistry();
  SetSceneKeyLock(false);
}

// The release matters too: in keyboard mode it would put the axis back to 128, and here the
// position must stay at 10, 20.
TEST_F(ControlInputTest, ArrowKeysMoveNothingOutsideKeyboardMode) {
  for (int32_t mode : {kControlInstallation, kControlMouse, kControlJoystick}) {
    SetUp();
    Control.controlMode = mode;
    PlayerPosition = {10, 20};
    HandleKeyDown(kKeyRight);
    RunKeyTimers(10);
    HandleKeyUp(kKeyRight);
    EXPECT_EQ(Control.keyTimers[3], -1);
    EXPECT_EQ(PlayerPosition.x, 10);
    EXPECT_EQ(PlayerPosition.y, 20);
  }
}

TEST_F(ControlInputTest, OppositeKeysTogetherFollowTheLaterIndex) {
  HandleKeyDown(kKeyLeft);
  HandleKeyDown(kKeyRight);
  RunKeyTimers(0);
  EXPECT_EQ(PlayerPosition.x, 159);  // right is handled after left
  HandleKeyUp(kKeyRight);
  EXPECT_EQ(PlayerPosition.x, 128);
  // Left's timer was never stopped, so the next update moves the position from the middle to 96
  // without a new key-down.
  RunKeyTimers(0);
  EXPECT_EQ(PlayerPosition.x, 96);  // left's timer takes over again
}

// An elapsed time longer than the timer stops it at 0, with the position at the edge, 48. Taking
// INT32_MIN from a running timer would overflow, so the result is held at INT32_MAX.
TEST_F(ControlInputTest, HugeOrNegativeElapsedTimesStayDefined) {
  HandleKeyDown(kKeyUp);
  RunKeyTimers(INT32_MAX);
  EXPECT_EQ(Control.keyTimers[0], 0);
  EXPECT_EQ(PlayerPosition.y, 88 - 40);
  SetUp();
  HandleKeyDown(kKeyDown);
  RunKeyTimers(INT32_MIN);  // a clock that ran backwards lengthens the glide
  EXPECT_EQ(Control.keyTimers[1], INT32_MAX);
}

// The values fit 16 + x * 223 / 799, and 599 for y, truncated: 400 gives 16 + 111 = 127. Positions
// beyond the frame are not clamped, so 1600 gives 462.
TEST_F(ControlInputTest, MouseMapsTheFrameOnto16To239) {
  struct Case {
    uint32_t x, y;
    float px, py;
  };
  const Case cases[] = {{0, 0, 16, 16}, {799, 599, 239, 239}, {400, 300, 127, 127}, {1600, 1200, 462, 462}};
  Control.controlMode = kControlMouse;
  for (const Case& c : cases) {
    MapMousePosition(c.x, c.y);
    EXPECT_EQ(PlayerPosition.x, c.px) << c.x;
    EXPECT_EQ(PlayerPosition.y, c.py) << c.y;
  }
}

// The full range 0 to 65535 maps onto 16 to 239, so both middle readings, 32767 and 32768,
// truncate to 127.
TEST_F(ControlInputTest, JoystickIsReadOnlyWhileNoKeyIsHeld) {
  SampleJoystick(true, 0, 65535);
  EXPECT_EQ(PlayerPosition.x, 16);
  EXPECT_EQ(PlayerPosition.y, 239);
  EXPECT_EQ(Control.inputEvent, kInputJoystick);
  SampleJoystick(true, 32768, 32767);
  EXPECT_EQ(PlayerPosition.x, 127);
  EXPECT_EQ(PlayerPosition.y, 127);

  PlayerPosition = PlayerPoint{};
  Control.inputEvent = kInputNone;
  SampleJoystick(false, 0, 0);  // no joystick: nothing changes
  EXPECT_EQ(PlayerPosition.x, 128);
  EXPECT_EQ(Control.inputEvent, kInputNone);

  // Space moves nothing itself, but it counts as a held key. A reading of 0 would otherwise put x
  // at 16.
  HandleKeyDown(kKeySpace);
  SampleJoystick(true, 0, 0);
  EXPECT_EQ(PlayerPosition.x, 128);
}

}  // namespace
