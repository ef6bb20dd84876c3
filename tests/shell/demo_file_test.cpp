/*
 * Writes recorded demos as text, reads them back and checks the header, the events and the number
 * of passes that may be played. A demo is a header of named lines, a body of events each marked
 * with its pass, and an end line with the pass count. The reader has three outcomes: whole, cut
 * short with the passes that are known to be complete, or refused when the header is bad. Most
 * tests build on one sample demo, damaged in chosen ways or at every byte. In every outcome that
 * plays, each event must belong to a pass below the reported count.
 */
#include "shell/demo_file.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/sdl_keys.h"

namespace {

// These values appear again in the literal header text further down, so the two have to change
// together.
DemoHeader SampleHeader() {
  DemoHeader h;
  h.seed = 42;
  h.rate = 50;
  h.controlMode = 0;
  h.steering = 1;
  h.startScene = 2;
  h.autoplay = true;
  h.attractAfter = 30;
  h.pack = 0x5be1d04a9c3f0e27ull;
  return h;
}

// Pass 2 has no events, so pass numbers may skip but not go back. The "-" stands for a datagram of
// no bytes, which is still an event, and the hex digits of the other one make 26 bytes.
const char* const kBody =
    "0 clock 1000\n"
    "0 osc 2f6d657a72696e2f726573746172740000002c69000000000002\n"
    "1 clock 1020\n"
    "1 key down 0x27\n"
    "3 clock 1060\n"
    "3 osc -\n"
    "4 key up 0x27\n";

// The end line counts 6 passes although the last event is in pass 4: quiet passes at the end
// belong to the demo too.
std::string SampleDemo() { return DemoHeaderText(SampleHeader()) + kBody + DemoEndLine(6); }

TEST(DemoFile, AWholeDemoGivesItsHeaderEventsAndPasses) {
  Demo demo;
  ASSERT_EQ(ReadDemo(SampleDemo(), KeyCodeFromName, &demo), kDemoWhole) << demo.problem;
  const DemoHeader& h = demo.header;
  EXPECT_EQ(h.seed, 42);
  EXPECT_EQ(h.rate, 50);
  EXPECT_EQ(h.controlMode, 0);
  EXPECT_EQ(h.steering, 1);
  EXPECT_EQ(h.startScene, 2);
  EXPECT_TRUE(h.autoplay);
  EXPECT_EQ(h.attractAfter, 30);
  EXPECT_EQ(h.pack, 0x5be1d04a9c3f0e27ull);
  EXPECT_EQ(demo.passes, 6u);
  ASSERT_EQ(demo.events.size(), 7u);
  EXPECT_EQ(demo.events[1].kind, InputScriptEvent::kDatagram);
  EXPECT_EQ(demo.events[1].bytes.size(), 26u);
  EXPECT_EQ(demo.events[1].bytes[0], '/');
  EXPECT_EQ(demo.events[5].kind, InputScriptEvent::kDatagram);
  EXPECT_TRUE(demo.events[5].bytes.empty()) << "an empty datagram is still one the link took";
  EXPECT_EQ(demo.events[6].pass, 4u);
}

// Every field of the header goes from the run's options into the recording's
// text and back into a replay's options unchanged, at the ends of its range.
TEST(DemoFile, TheHeaderCarriesEveryOptionItNamesThereAndBack) {
  struct Case {
    const char* what;
    ShellOptions options;
  };
  // One set of options holds the lowest value of each ranged field and the other the highest, so a
  // reader with a narrower range than the writer would fail.
  ShellOptions low, high;
  low.seed = 0, low.rate = 10, low.controlMode = kControlInstallation, low.steering = 0;
  low.startScene = kSceneIntro, low.autoplay = false, low.attractAfter = 0;
  high.seed = INT32_MAX, high.rate = 1000, high.controlMode = kControlModeCount - 1, high.steering = 1;
  high.startScene = kSceneCount - 1, high.autoplay = true, high.attractAfter = INT32_MAX;
  high.autoplayStyle = kAutoplaySloppy;
  const Case cases[] = {{"lowest", low}, {"highest", high}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoHeader header;
    DemoHeaderFromOptions(c.options, &header);
    // The pack hash is no option, so it is set on the header by hand and compared there. Its top
    // bit is set, which a signed 64-bit reader could not take.
    header.pack = 0xfedcba9876543210ull;
    Demo demo;
    ASSERT_EQ(ReadDemo(DemoHeaderText(header) + DemoEndLine(0), KeyCodeFromName, &demo), kDemoWhole) << demo.problem;
    EXPECT_EQ(demo.header.pack, header.pack);
    ShellOptions replay;
    replay.frames = 7;  // not the header's: left as it was
    // Applying the header may touch only the fields it names, which is why the replay's frames are
    // set beforehand and checked last.
    ApplyDemoHeader(demo.header, &replay);
    EXPECT_EQ(replay.seed, c.options.seed);
    EXPECT_EQ(replay.rate, c.options.rate);
    EXPECT_EQ(replay.controlMode, c.options.controlMode);
    EXPECT_EQ(replay.steering, c.options.steering);
    EXPECT_EQ(replay.startScene, c.options.startScene);
    EXPECT_EQ(replay.autoplay, c.options.autoplay);
    EXPECT_EQ(replay.autoplayStyle, c.options.autoplayStyle);
    EXPECT_EQ(replay.attractAfter, c.options.attractAfter);
    EXPECT_EQ(replay.frames, 7);
  }
  // The text stays what recordings already hold, line for line.
  EXPECT_EQ(DemoHeaderText(SampleHeader()),
            "mezrin demo 1\nseed 42\nrate 50\ncontrol installation\nsteering 1\nstart-scene 2\nautoplay 1\n"
            "attract-after 30\npack 5be1d04a9c3f0e27\nbody\n");
  // The sloppy player has a line of its own; the steady one writes none, so a
  // demo without it (all of them from before) replays steady.
  DemoHeader sloppy = SampleHeader();
  sloppy.autoplayStyle = kAutoplaySloppy;
  const std::string text = DemoHeaderText(sloppy);
  EXPECT_NE(text.find("\nautoplay 1\nautoplay-style sloppy\nattract-after 30\n"), std::string::npos) << text;
  Demo demo;
  ASSERT_EQ(ReadDemo(text + DemoEndLine(0), KeyCodeFromName, &demo), kDemoWhole) << demo.problem;
  EXPECT_EQ(demo.header.autoplayStyle, kAutoplaySloppy);
  // The same Demo is read into again, so the reader has to put the style back to steady and not
  // leave the sloppy one from the read before.
  ASSERT_EQ(ReadDemo(SampleDemo(), KeyCodeFromName, &demo), kDemoWhole) << demo.problem;
  EXPECT_EQ(demo.header.autoplayStyle, kAutoplaySteady);
  std::string unknown = text;
  unknown.replace(unknown.find("sloppy"), 6, "sleepy");
  // An unknown style refuses the whole demo; it does not fall back to steady.
  EXPECT_EQ(ReadDemo(unknown + DemoEndLine(0), KeyCodeFromName, &demo), kDemoRefused);
}

// Damaged demos: a header this game cannot trust refuses the demo; a damaged
// body plays every pass before the damage and no event of a later one.
TEST(DemoFile, DamagedDemosAreRefusedOrCutAtTheLastWholePass) {
  using namespace std::string_literals;
  const std::string header = DemoHeaderText(SampleHeader());
  std::string otherVersion = header;
  otherVersion.replace(0, std::string("mezrin demo 1").size(), "mezrin demo 2");
  struct Case {
    const char* what;
    std::string text;
    DemoReadResult result;
    uint64_t passes;
    const char* problem;
  };
  const Case cases[] = {
      {"an input script", "10 key down Up\n", kDemoRefused, 0, "not a mezrin demo"},
      {"an empty file", "", kDemoRefused, 0, "not a mezrin demo"},
      {"a later format", otherVersion + kBody, kDemoRefused, 0, "format version 2; this game plays version 1"},
      {"cut inside the header", header.substr(0, 40), kDemoRefused, 0, "cut short"},
      {"a header line missing", "mezrin demo 1\nseed 1\nbody\n", kDemoRefused, 0, "no 'rate' line"},
      {"a header line twice", "mezrin demo 1\nseed 1\nseed 2\n", kDemoRefused, 0, "'seed' given twice"},
      {"a header value out of range", "mezrin demo 1\nrate 5\n", kDemoRefused, 0, "line 2: bad header line"},
      {"an unknown control mode", "mezrin demo 1\ncontrol telepathy\n", kDemoRefused, 0, "bad header line"},
      {"a bad pack hash", "mezrin demo 1\npack 12345\n", kDemoRefused, 0, "bad header line"},
      {"no end line", header + kBody, kDemoCutShort, 4, "no end line"},
      {"cut inside the last line", header + kBody + "5 key do", kDemoCutShort, 4, "cut short in line 18"},
      {"cut right after a line", header + "0 clock 1\n2 clock 5\n", kDemoCutShort, 2, "no end line"},
      {"a damaged line", header + "0 clock 1\n1 key down 0x27\n3 kez\n4 clock 9\nend 5\n", kDemoCutShort, 1,
       "line 13: unknown event 'kez'"},
      {"a NUL in a line", header + "0 clock 1\n2 clock 3\0 1\nend 5\n"s, kDemoCutShort, 0,
       "line 12: a NUL byte in the line"},
      {"a NUL in the end line", header + "0 clock 1\nend 5\0\n"s, kDemoCutShort, 0, "bad end line"},
      {"a NUL in a header value", "mezrin demo 1\nrate 50\0\n"s, kDemoRefused, 0, "line 2: bad header line"},
      {"binary garbage", header + "0 clock 1\n2 clock 3\n\x01\xff\x7f garbage\nend 5\n", kDemoCutShort, 2,
       "line 13: expected a pass number"},
      {"a pass out of order", header + "0 clock 1\n5 clock 9\n3 clock 7\nend 9\n", kDemoCutShort, 5,
       "pass 3 after pass 5"},
      {"odd hex in a datagram", header + "0 clock 1\n1 osc 2f6\nend 3\n", kDemoCutShort, 0,
       "line 12: expected 'osc HEX'"},
      {"an end before the last pass", header + "0 clock 1\n7 clock 3\nend 7\n", kDemoCutShort, 7, "bad end line"},
      {"a damaged end line", header + "0 clock 1\nend x\n", kDemoCutShort, 0, "bad end line"},
      {"nothing recorded", header + "end 0\n", kDemoWhole, 0, ""},
      {"Windows line ends", "mezrin demo 1\r\n" + header.substr(header.find('\n') + 1) + "end 3\r\n", kDemoWhole, 3,
       ""},
  };
  for (const Case& c : cases) {
    Demo demo;
    EXPECT_EQ(ReadDemo(c.text, KeyCodeFromName, &demo), c.result) << c.what << ": " << demo.problem;
    // Only a part of the message is compared, so the rows need not repeat its full wording.
    EXPECT_NE(demo.problem.find(c.problem), std::string::npos) << c.what << ": '" << demo.problem << "'";
    // A refused demo must hand over no events at all, and its pass count is not compared.
    if (c.result == kDemoRefused) {
      EXPECT_TRUE(demo.events.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(demo.passes, c.passes) << c.what;
    for (const InputScriptEvent& e : demo.events) EXPECT_LT(e.pass, demo.passes) << c.what;
  }
}

// A recording cut at any byte, as a crash or a full disk leaves it, is read
// without harm: never more passes than the whole demo, never an event at or
// past the passes it plays, and the longer the piece the more it plays.
TEST(DemoFile, EveryCutOfADemoPlaysAWholePrefix) {
  const std::string text = SampleDemo();
  Demo whole;
  ASSERT_EQ(ReadDemo(text, KeyCodeFromName, &whole), kDemoWhole);
  uint64_t before = 0;
  // The loop stops one short of the full text, so the longest piece lacks only the final newline.
  // Even that must not count as whole, since a number at its end might have lost digits.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    Demo demo;
    DemoReadResult result = ReadDemo(text.substr(0, cut), KeyCodeFromName, &demo);
    ASSERT_NE(result, kDemoWhole) << "cut at " << cut;
    if (result == kDemoRefused) {
      EXPECT_LE(cut, DemoHeaderText(SampleHeader()).size()) << "only a cut header refuses the demo";
      continue;
    }
    // The count may stay the same from one cut to the next but must not fall, as more text can
    // only complete more passes.
    EXPECT_GE(demo.passes, before) << "cut at " << cut;
    EXPECT_LT(demo.passes, whole.passes);
    before = demo.passes;
    for (size_t i = 0; i < demo.events.size(); ++i) {
      EXPECT_LT(demo.events[i].pass, demo.passes);
      // Comparing by index shows that the kept events are the first ones of the whole demo, with
      // none dropped or reordered. A datagram cut in its hex digits must not come through
      // shortened.
      EXPECT_EQ(demo.events[i].bytes, whole.events[i].bytes) << "a kept event is the recorded one";
    }
  }
  // Any single byte overwritten: no crash, and never an event past what it plays.
  for (size_t i = 0; i < text.size(); ++i) {
    // The bytes break the text in different ways: a NUL, a line split in two, a digit that may
    // still read as a valid number, a stray letter and a byte outside ASCII.
    for (char c : {'\0', '\n', '9', 'x', '\xff'}) {
      std::string damaged = text;
      damaged[i] = c;
      Demo demo;
      // Some changes still leave a valid demo, such as another digit in the seed, so neither the
      // result nor the pass count is fixed here. Only the rule that ties events to passes must
      // hold for all that is not refused.
      if (ReadDemo(damaged, KeyCodeFromName, &demo) == kDemoRefused) continue;
      for (const InputScriptEvent& e : demo.events) ASSERT_LT(e.pass, demo.passes) << "byte " << i;
    }
  }
}

}  // namespace
