#include "shell/keyboard_hand.h"

#include <gtest/gtest.h>

#include "core/control_block.h"
#include "shell/shell_options.h"

namespace {

// Which arrow timers run: up, down, left, right.
struct Held {
  bool up, down, left, right;
};
Held Timers() {
  return {Control.keyTimers[0] != -1, Control.keyTimers[1] != -1, Control.keyTimers[2] != -1,
          Control.keyTimers[3] != -1};
}

class KeyboardHandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Control = ControlBlock{};
    Control.controlMode = kControlKeyboard;
    Control.sceneId = kSceneLevel2;
    for (int32_t& t : Control.keyTimers) t = -1;
    PlayerPosition = PlayerPoint{};
    StartKeyboardHand();
  }
};

// He holds the arrow of each direction the autopilot wants and changes his
// keys only when he looks, every 150 ms, however often the wish changes.
TEST_F(KeyboardHandTest, HeChoosesHisKeysOnlyWhenHeLooks) {
  struct Case {
    uint32_t t;  // ms after the first look
    PlayerPoint wanted;
    Held expected;
  };
  const Case cases[] = {
      {0, {200.0f, 60.0f}, {true, false, false, true}},   // right and forward: he looks and presses both
      {10, {40.0f, 128.0f}, {true, false, false, true}},  // the wish turns left: not looked yet
      {140, {40.0f, 200.0f}, {true, false, false, true}},
      {150, {40.0f, 200.0f}, {false, true, true, false}},     // he looks: left and back
      {160, {130.0f, 125.0f}, {false, true, true, false}},    // inside the dead zone, but not looked
      {300, {130.0f, 125.0f}, {false, false, false, false}},  // let go of both
      {310, {250.0f, 128.0f}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    KeyboardHandPass(5000 + c.t, c.wanted, CentrePoint{});
    const Held h = Timers();
    EXPECT_EQ(h.up, c.expected.up);
    EXPECT_EQ(h.down, c.expected.down);
    EXPECT_EQ(h.left, c.expected.left);
    EXPECT_EQ(h.right, c.expected.right);
  }
  // A visitor takes over: every key he held is let go.
  KeyboardHandPass(5450, {250.0f, 20.0f}, CentrePoint{});
  ASSERT_TRUE(Timers().right);
  ReleaseKeyboardHand();
  const Held h = Timers();
  EXPECT_FALSE(h.up || h.down || h.left || h.right);
  EXPECT_EQ(Control.keysDown, 0);
}

}  // namespace
