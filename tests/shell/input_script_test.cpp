/*
 * Feeds script text to the parser and checks the events or the error that come back. A line holds
 * a pass number, an event and its arguments, and key names are resolved by the KeyCodeFromName
 * function handed to the parser. Events come out sorted by pass, with those of one pass in file
 * order. The last test checks that name lookup by itself.
 */
#include "shell/input_script.h"

#include <gtest/gtest.h>

#include "shell/control_input.h"
#include "shell/sdl_keys.h"

namespace {

TEST(InputScriptTest, ReadsEveryEventKindInPassThenFileOrder) {
  const char* text =
      "# a comment line\n"
      "20 key down Escape\n"
      "10 key down Up   # trailing comment\n"
      "10 key up Up\n"
      "5 mouse 799 599\n"
      "5 joy 0 65535\n"
      "6 joy none\n"
      "7 pos 72.5 156\n"
      "7 player 312 100\n"
      "8 key down Left Shift\n"
      "8 key down q\n"
      "9 key up 0x8F\n"
      "9 clock 4294967295\n"
      "9 quit\n";
  std::vector<InputScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, KeyCodeFromName, &events, &error)) << error;
  // Fourteen lines less the comment line. Pass 20 stands first in the text but must come out last,
  // while the two lines of pass 5 keep their order, mouse before joy.
  ASSERT_EQ(events.size(), 13u);
  EXPECT_EQ(events[0].kind, InputScriptEvent::kMouse);
  EXPECT_EQ(events[0].x, 799);
  EXPECT_EQ(events[1].kind, InputScriptEvent::kJoystick);
  EXPECT_EQ(events[1].y, 65535);
  EXPECT_EQ(events[2].kind, InputScriptEvent::kJoystickNone);
  EXPECT_EQ(events[3].kind, InputScriptEvent::kPosition);
  EXPECT_FLOAT_EQ(events[3].px, 72.5f);
  // The older name and the new one both set the position, unmapped.
  EXPECT_EQ(events[4].kind, InputScriptEvent::kPosition);
  EXPECT_FLOAT_EQ(events[4].px, 312.0f);
  EXPECT_FLOAT_EQ(events[4].py, 100.0f);
  // Dropping the checked event moves the later ones down by one, so index 4 is now Left Shift and
  // 5 is q.
  events.erase(events.begin() + 4);
  EXPECT_GE(events[4].keyCode, 0x80u);  // a key the game does not look at still has a code
  EXPECT_EQ(events[5].keyCode, kKeyQ);
  EXPECT_EQ(events[6].kind, InputScriptEvent::kKeyUp);  // a recorded code in hex
  EXPECT_EQ(events[6].keyCode, 0x8Fu);
  EXPECT_EQ(events[7].kind, InputScriptEvent::kClock);
  // The largest 32-bit reading has to come through whole, not as -1.
  EXPECT_EQ(events[7].x, 4294967295);
  EXPECT_EQ(events[8].kind, InputScriptEvent::kQuit);
  // Removes the key up, clock and quit of pass 9, so indices 6 to 8 are now the two Up events of
  // pass 10 and the Escape of pass 20.
  events.erase(events.begin() + 6, events.begin() + 9);
  EXPECT_EQ(events[6].pass, 10u);
  EXPECT_EQ(events[6].kind, InputScriptEvent::kKeyDown);
  EXPECT_EQ(events[6].keyCode, kKeyUp);
  EXPECT_EQ(events[7].kind, InputScriptEvent::kKeyUp);
  EXPECT_EQ(events[8].keyCode, kKeyEscape);
}

TEST(InputScriptTest, MalformedLinesNameTheirLine) {
  struct Case {
    // A std::string, not a C string, so that the cases with a NUL byte keep what follows it; their
    // s suffix takes the length from the literal.
    std::string text;
    const char* error;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"x key down Up\n", "line 1: expected a pass number"},
      {"\n-3 key down Up\n", "line 2: expected a pass number"},
      {"1\n", "line 1: missing event"},
      {"1 key sideways Up\n", "line 1: expected 'key down NAME'"},
      {"1 key down NoSuchKeyAnywhere\n", "line 1: unknown key"},
      {"1 mouse 10\n", "line 1: expected 'mouse X Y'"},
      {"1 joy 70000 0\n", "line 1: expected 'joy X Y'"},
      {"1 pos nan 3\n", "line 1: expected 'pos X Y'"},
      {"1 teleport 3 4\n", "line 1: unknown event 'teleport'"},
      {"1 key down 0xG1\n", "line 1: unknown key '0xG1'"},
      {"1 key down 0x-1\n", "line 1: unknown key '0x-1'"},
      {"1 clock 4294967296\n", "line 1: expected 'clock MS'"},
      {"1 clock\n", "line 1: expected 'clock MS'"},
      {"1 quit now\n", "line 1: expected 'quit' alone"},
      // Read as C strings these would be "clock 33", "pos 1 2" and a comment.
      {"0 clock 1\n188 clock 33\0 1\n"s, "line 2: a NUL byte in the line"},
      {"1 clock 33\0\n"s, "line 1: a NUL byte in the line"},
      {"1 pos 1\0 2\n"s, "line 1: a NUL byte in the line"},
      {"1 quit # \0\n"s, "line 1: a NUL byte in the line"},
  };
  for (const Case& c : cases) {
    std::vector<InputScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, KeyCodeFromName, &events, &error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // case may leave out the end of the message, as "unknown key" does without the name.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputScriptTest, KeyNamesMapOntoTheGameCodes) {
  struct Case {
    const char* name;
    uint32_t code;
  };
  const Case cases[] = {{"Escape", kKeyEscape}, {"0", kKey0},          {"1", kKey1},       {"2", kKey2},
                        {"Up", kKeyUp},         {"Down", kKeyDown},    {"Left", kKeyLeft}, {"Right", kKeyRight},
                        {"Q", kKeyQ},           {"A", kKeyA},          {"O", kKeyO},       {"P", kKeyP},
                        {"Space", kKeySpace},   {"Return", kKeyReturn}};
  for (const Case& c : cases) {
    uint32_t code = 0;
    // Stops at the first name that is not found, since its code would mean nothing.
    ASSERT_TRUE(KeyCodeFromName(c.name, &code)) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
}

}  // namespace
