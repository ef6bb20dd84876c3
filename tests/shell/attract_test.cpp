#include "shell/attract.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/autopilot_keys.h"
#include "core/control_block.h"
#include "shell/control_input.h"
#include "shell/shell_options.h"

namespace {

int gAutopilotRuns = 0;
void CountingAutopilot() {
  ++gAutopilotRuns;
  PlayerPosition.x = 250;  // hard over, as an autopilot steering past a rock
}

class AttractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options = ShellOptions{};
    Control = ControlBlock{};
    Control.inputEvent = kInputNone;
    for (int32_t& t : Control.keyTimers) t = -1;
    // The key path takes a key pressed last in an earlier case for its auto-repeat.
    lastKeyCode = 0xFF;
    PlayerPosition = PlayerPoint{};
    FrameClock = 1000;
    gAutopilotRuns = 0;
  }
  void TearDown() override { Options = ShellOptions{}; }

  // One pass of the given length ending in the step, as the main loop runs it.
  void Pass(uint32_t milliseconds = 10) {
    FrameClock += milliseconds;
    AttractStep(CountingAutopilot);
  }
};

// Each kind of visitor input hands the game back at once, and a device at
// rest (its first report, its noise, a tracker reporting the same place) does not.
TEST_F(AttractTest, AVisitorsInputStopsTheAutopilotAndNoiseDoesNot) {
  struct Case {
    const char* what;
    std::function<void()> rest;   // readings before: they only set where the device rests
    std::function<void()> input;  // what happens during the pass
    bool handsBack;
  };
  const Case cases[] = {
      {"a key", [] {}, [] { NoteVisitorKey(); }, true},
      {"the pointer's first report", [] {}, [] { NoteVisitorMouse(400, 300); }, false},
      {"the pointer jittering", [] { NoteVisitorMouse(400, 300); }, [] { NoteVisitorMouse(403, 296); }, false},
      {"the pointer moved", [] { NoteVisitorMouse(400, 300); }, [] { NoteVisitorMouse(410, 300); }, true},
      {"a resting joystick", [] { NoteJoystickReading(true, 32768, 32768); },
       [] { NoteJoystickReading(true, 33768, 31768); }, false},
      {"a joystick pushed", [] { NoteJoystickReading(true, 32768, 32768); },
       [] { NoteJoystickReading(true, 32768, 40000); }, true},
      {"a joystick that cannot be read", [] { NoteJoystickReading(true, 32768, 32768); },
       [] { NoteJoystickReading(false, 0, 0); }, false},
      {"a tracker at the same place", [] { NoteTrackerReading(128, 128, 1); }, [] { NoteTrackerReading(130, 127, 2); },
       false},
      {"no new tracker reading", [] { NoteTrackerReading(128, 128, 1); }, [] { NoteTrackerReading(200, 128, 1); },
       false},
      {"a tracker position that moves", [] { NoteTrackerReading(128, 128, 1); },
       [] { NoteTrackerReading(100, 128, 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options.autoplay = true;
    StartAttract();
    c.rest();
    Pass();
    ASSERT_TRUE(AutopilotActive());
    ASSERT_EQ(PlayerPosition.x, 250);
    gAutopilotRuns = 0;
    c.input();
    Pass();
    EXPECT_EQ(AutopilotActive(), !c.handsBack);
    EXPECT_EQ(gAutopilotRuns, c.handsBack ? 0 : 1);
    // The visitor does not inherit the autopilot's steering.
    if (c.handsBack) {
      EXPECT_EQ(PlayerPosition.x, 128);
    }
  }
}

TEST_F(AttractTest, TheAutopilotTakesOverAfterTheSetTimeWithoutInput) {
  Options.autoplay = false;
  Options.attractAfter = 30;
  StartAttract();
  Pass();
  EXPECT_FALSE(AutopilotActive()) << "without --autoplay the visitor starts";
  Pass(29000);
  EXPECT_FALSE(AutopilotActive());
  NoteVisitorKey();  // the idle time starts again from here
  Pass(20000);
  EXPECT_FALSE(AutopilotActive());
  Pass(9990);
  EXPECT_FALSE(AutopilotActive());
  Pass(10);
  EXPECT_TRUE(AutopilotActive());
  EXPECT_EQ(gAutopilotRuns, 1);
  NoteVisitorMouse(0, 0);
  NoteVisitorMouse(100, 0);
  Pass();
  EXPECT_FALSE(AutopilotActive()) << "and gives the game back again";

  // Off by default: an idle visitor keeps the game for ever.
  Options.attractAfter = 0;
  StartAttract();
  Pass(1u << 30);
  EXPECT_FALSE(AutopilotActive());
}

// The intro's autopilot presses a key: the shell presses it before the step,
// as a visitor's key-down (the intro reads it), and lets it go a pass later.
TEST_F(AttractTest, AnAutopilotsKeyIsATapThroughTheKeyPath) {
  Options.autoplay = true;
  StartAttract();
  Control.controlMode = kControlKeyboard;
  Control.sceneId = kSceneIntro;
  AttractStep([] { AutopilotPressKey(kKeySpace); });
  EXPECT_EQ(Control.inputEvent, kInputKeyDown);
  EXPECT_EQ(Control.keysDown, 1);
  EXPECT_TRUE(AutopilotActive()) << "the autopilot's own key is no visitor's";
  Control.inputEvent = kInputNone;
  AttractStep(nullptr);
  EXPECT_EQ(Control.keysDown, 0);
  EXPECT_EQ(Control.inputEvent, kInputKeyUp);
  uint32_t key = 0;
  EXPECT_FALSE(TakeAutopilotKey(&key)) << "one press per request";
}

}  // namespace
