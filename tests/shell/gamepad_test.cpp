/*
 * Turns a pad's stick and d-pad into a position from 0 to 65535 on each axis, checked first on
 * plain values and then through SDL. The SDL tests attach a virtual device, open it, set its axes
 * or buttons and pump the events, so that the gamepad handler sees the change. Positions are then
 * read back, while key events gather in a static list.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/gamepad_mapping.h"
#include "shell/sdl_gamepad.h"

namespace {

TEST(GamepadMapping, TheStickSteersAndTheDpadPushesToTheEdge) {
  // Raw axes are shifted by 32768, so 16384 becomes 49152. Opposed d-pad directions meet in the
  // centre and still override the stick: with y at 5000 the result is 32768, not 37768.
  struct Case {
    const char* what;
    GamepadState pad;
    uint32_t x, y;
  } const cases[] = {
      {"at rest", {}, 32768, 32768},
      {"stick fully left and down", {-32768, 32767}, 0, 65535},
      {"stick half right", {16384, 0}, 49152, 32768},
      {"d-pad left over a stick to the right", {20000, 0, false, false, true, false}, 0, 32768},
      {"d-pad up and down together", {0, 5000, true, true, false, false}, 32768, 32768},
      {"d-pad right and down", {0, 0, false, true, false, true}, 65535, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t x = 0, y = 0;
    GamepadPosition(c.pad, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// A pad SDL knows as a game controller, made with its virtual joystick API:
// the buttons and axes of the standard layout, as a current pad has them.
class VirtualGamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    Attach();
  }
  void TearDown() override {
    // The gamepad is closed before its device goes away. An index_ of -1 means nothing is
    // attached, which also covers a failed SetUp.
    CloseGamepad();
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_Quit();
  }
  void Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "virtual pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
  }
  SDL_Joystick* Device() { return SDL_JoystickFromInstanceID(GamepadJoystickId()); }
  // Hands every waiting event to the gamepad's handler, noting its keys.
  void Pump() {
    // SDL applies values set on a virtual joystick at the next update, so without this the poll
    // below would miss them.
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleGamepadEvent(event, NoteKey);
  }
  static void NoteKey(bool down, uint32_t code) { keys.emplace_back(down, code); }
  // Static because NoteKey has no object to write to; it outlives a test, so a test clears it
  // before counting.
  static std::vector<std::pair<bool, uint32_t>> keys;
  int index_ = -1;
};
std::vector<std::pair<bool, uint32_t>> VirtualGamepadTest::keys;

TEST_F(VirtualGamepadTest, TheLeftStickAndDpadSteerAndAnyOtherButtonIsAKey) {
  ASSERT_TRUE(SDL_IsGameController(index_));
  ASSERT_TRUE(OpenFirstGamepad());
  keys.clear();
  SDL_JoystickSetVirtualAxis(Device(), SDL_CONTROLLER_AXIS_LEFTX, -16384);
  SDL_JoystickSetVirtualAxis(Device(), SDL_CONTROLLER_AXIS_LEFTY, 32767);
  SDL_JoystickSetVirtualAxis(Device(), SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not the steering stick
  Pump();
  uint32_t x = 0, y = 0;
  ASSERT_TRUE(ReadGamepad(&x, &y));
  EXPECT_EQ(x, 16384u);
  EXPECT_EQ(y, 65535u);

  // The stick still points left at -16384, so reaching 65535 shows that the d-pad wins.
  SDL_JoystickSetVirtualButton(Device(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  Pump();
  ASSERT_TRUE(ReadGamepad(&x, &y));
  EXPECT_EQ(x, 65535u);
  EXPECT_TRUE(keys.empty()) << "the d-pad steers; it is no key";

  for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
    SCOPED_TRACE(button);
    keys.clear();
    SDL_JoystickSetVirtualButton(Device(), button, SDL_PRESSED);
    // Pumped between press and release, or the release would overwrite the press before an update
    // saw it.
    Pump();
    SDL_JoystickSetVirtualButton(Device(), button, SDL_RELEASED);
    Pump();
    const std::vector<std::pair<bool, uint32_t>> pressed = {{true, kKeyGamepadButton}, {false, kKeyGamepadButton}};
    EXPECT_EQ(keys, pressed);
  }
}

TEST_F(VirtualGamepadTest, APadPulledOutAndPluggedInAgainIsTakenUpAgain) {
  ASSERT_TRUE(OpenFirstGamepad());
  Pump();
  ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
  // Keeps TearDown from detaching the same device twice.
  index_ = -1;
  Pump();
  uint32_t x = 0, y = 0;
  EXPECT_FALSE(ReadGamepad(&x, &y));
  Attach();
  // OpenFirstGamepad is not called again: handling the waiting events has to reopen the pad.
  Pump();
  EXPECT_TRUE(ReadGamepad(&x, &y));
  EXPECT_EQ(x, 32768u);
}

}  // namespace
