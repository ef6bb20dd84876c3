/*
 * Checks how settings take their values from the command line, a config file and their defaults,
 * and how the help text and the manual page list them. The fixture clears the shared registry
 * before and after a test and registers a table whose entries point at the fields of v. Parse
 * hands an argument list to ParseSettings, which writes through those pointers, so a test reads
 * its outcome from v, the returned code and the error text.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The starting values double as the documented defaults: the help test expects 5133 from port, and
// "keyboard" from mode 3.
struct Values {
  bool window = false;
  int32_t port = 5133;
  std::string host = "127.0.0.1";
  std::vector<std::string> senders;
  int32_t mode = 3;
  int32_t trace = 0;
  std::string data;
};

// A choice is stored as its position here, so "mouse" gives 1, and the null pointer ends the list.
// Reordering the names changes the numbers the tests expect.
const char* const kModes[] = {"installation", "mouse", "joystick", "keyboard", nullptr};
const char* const kTraceLevels[] = {"off", "on", "all", nullptr};

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsRegistry();
    // The numbers after the help text are the accepted range, both ends included. The last "on" of
    // the trace row is the choice taken when the setting is given without a value.
    const Setting table[] = {
        {"window", SettingType::kFlag, &v.window, "", "windowed"},
        {"listen-port", SettingType::kInteger, &v.port, "PORT", "port", 1, 65535},
        {"sound-host", SettingType::kText, &v.host, "HOST", "host"},
        {"allow-sender", SettingType::kTextList, &v.senders, "ADDR", "sender"},
        {"control", SettingType::kChoice, &v.mode, "MODE", "mode", 0, 0, kModes},
        {"trace", SettingType::kChoice, &v.trace, "", "trace", 0, 0, kTraceLevels, "on"},
        {"data", SettingType::kPath, &v.data, "DIR", "data"},
    };
    RegisterSettings("Test", table);
    // Points the XDG config folder at a path that does not exist, so that a config file of whoever
    // runs the tests cannot change the values under test.
    setenv("XDG_CONFIG_HOME", "/nonexistent-mezrin-config", 1);
  }
  // The registry outlives the fixture while its entries point into v, so it is emptied before v is
  // gone.
  void TearDown() override { ClearSettingsRegistry(); }

  // Takes the arguments by value because argv needs writable text that lives until ParseSettings
  // returns. The program's name goes in front, as in a real argv, and before any pointer is taken,
  // since the insertion moves the strings.
  int Parse(std::vector<std::string> args, std::string* error) {
    args.insert(args.begin(), "mezrin");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseSettings(static_cast<int>(argv.size()), argv.data(), error);
  }

  Values v;
};

// Both "--name value" and "--name=value" work, also mixed for one list, whose entries keep the
// order they were given in.
TEST_F(SettingsTest, CommandLineFormsAreAccepted) {
  std::string error;
  ASSERT_EQ(Parse({"--window", "--listen-port", "6000", "--sound-host=10.0.0.2", "--allow-sender", "1.2.3.4",
                   "--allow-sender=5.6.7.8", "--control", "mouse"},
                  &error),
            kSettingsRun)
      << error;
  EXPECT_TRUE(v.window);
  EXPECT_EQ(v.port, 6000);
  EXPECT_EQ(v.host, "10.0.0.2");
  EXPECT_EQ(v.senders, (std::vector<std::string>{"1.2.3.4", "5.6.7.8"}));
  EXPECT_EQ(v.mode, 1);
  ASSERT_EQ(Parse({"--control", "0"}, &error), kSettingsRun);  // the mode's number works too
  EXPECT_EQ(v.mode, 0);
  EXPECT_EQ(Parse({"--help"}, &error), kSettingsHelp);
}

// A refusal has to return kSettingsError and also say why, so the cases look for the part of the
// message that helps the user.
TEST_F(SettingsTest, BadValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reasonContains;
  };
  // An empty value and a missing one are different errors. Mode '4' is refused because the four
  // modes are numbered 0 to 3.
  const Case cases[] = {
      {{"--listen-port", "0"}, "from 1 to 65535"},
      {{"--listen-port", "70000"}, "from 1 to 65535"},
      {{"--listen-port", "12ab"}, "not '12ab'"},
      {{"--listen-port", ""}, "whole number"},
      {{"--listen-port"}, "needs a value"},
      {{"--control", "telepathy"}, "installation|mouse|joystick|keyboard"},
      {{"--control", "4"}, "not '4'"},
      {{"--window=maybe"}, "on/off"},
      {{"--no-such-thing"}, "unknown setting 'no-such-thing'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--config", "/nonexistent/mezrin.conf"}, "cannot read config file"},
      {{"--config", "/tmp"}, "config file /tmp is a folder, not a file"},
      {{"--help=foo"},
       "--help takes no value (or 'markdown' for the documentation's table, 'man' for the manual page), not 'foo'"},
      {{"--trace=most"}, "takes off|on|all, not 'most'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Parse(c.args, &error), kSettingsError) << c.args[0];
    EXPECT_NE(error.find(c.reasonContains), std::string::npos) << error;
  }
}

TEST_F(SettingsTest, ConfigFileIsReadFirstAndTheCommandLineOverridesIt) {
  std::string path = testing::TempDir() + "/mezrin-settings-test.conf";
  {
    // The inner block closes the stream, which puts the text on disk before Parse opens the file.
    std::ofstream out(path);
    out << "# installation machine\n\nlisten-port = 7000\nsound-host = 192.168.1.9\nwindow = on\n";
  }
  std::string error;
  ASSERT_EQ(Parse({"--config", path, "--listen-port", "7001"}, &error), kSettingsRun) << error;
  // The port is in both places and the command line's 7001 wins; host and window are in the file
  // alone and keep its values.
  EXPECT_EQ(v.port, 7001);
  EXPECT_EQ(v.host, "192.168.1.9");
  EXPECT_TRUE(v.window);

  {
    std::ofstream out(path);
    out << "listen-port = 7000\nbogus = 1\n";
  }
  EXPECT_EQ(Parse({"--config", path}, &error), kSettingsError);
  EXPECT_NE(error.find(":2: unknown setting 'bogus'"), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST_F(SettingsTest, ConfigFileLinesAsPeopleWriteThem) {
  std::string path = testing::TempDir() + "/mezrin-settings-lines.conf";
  {
    // Binary mode writes the line ends as they stand here, the "\r\n" of the first line included.
    std::ofstream out(path, std::ios::binary);
    // The first line begins with a UTF-8 byte order mark, which must not become part of the name.
    // The escape \xBF ends there because 'l' is no hex digit; a name beginning with a to f would
    // be read into it.
    out << "\xEF\xBB\xBFlisten-port = 7000  # the tracker's\r\n"
        << "sound-host = 10.0.0.9\t# the sound computer\n"
        << "  # an indented comment\n"
        << "data = ~/mezrin#2\n"  // a '#' inside a value stays
        << "trace\n";
  }
  setenv("HOME", "/home/visitor", 1);
  std::string error;
  ASSERT_EQ(Parse({"--config", path}, &error), kSettingsRun) << error;
  EXPECT_EQ(v.port, 7000);
  EXPECT_EQ(v.host, "10.0.0.9");
  EXPECT_EQ(v.data, "/home/visitor/mezrin#2");
  // A bare "trace" line means the same as a bare --trace: "on", which is position 1.
  EXPECT_EQ(v.trace, 1);
  std::remove(path.c_str());
}

TEST_F(SettingsTest, OnlyTheValueThatStaysIsChecked) {
  std::string path = testing::TempDir() + "/mezrin-settings-override.conf";
  {
    std::ofstream out(path);
    out << "listen-port = 99999\ncontrol = telepathy\ncontrol = mouse\nallow-sender = 1.1.1.1\n"
           "allow-sender = 2.2.2.2\nsound-host = 10.0.0.9\n";
  }
  std::string error;
  // The command line mends the config file's bad port; the file's own second control wins over its first.
  ASSERT_EQ(Parse({"--config", path, "--listen-port", "6000", "--allow-sender", "3.3.3.3"}, &error), kSettingsRun)
      << error;
  EXPECT_EQ(v.port, 6000);
  EXPECT_EQ(v.mode, 1);
  EXPECT_EQ(v.senders, std::vector<std::string>{"3.3.3.3"}) << "the command line's list replaces the file's";
  EXPECT_EQ(v.host, "10.0.0.9");
  // Without the mending value the bad one is refused, with its place.
  EXPECT_EQ(Parse({"--config", path}, &error), kSettingsError);
  EXPECT_NE(error.find(":1: setting 'listen-port' takes a whole number"), std::string::npos) << error;
  std::remove(path.c_str());
}

// The word after --trace is taken as its value if it is one of the choices; another option there
// leaves trace at "on" and is read for itself.
TEST_F(SettingsTest, AChoiceThatMayStandAloneTakesOnlyAChoiceAfterIt) {
  struct Case {
    std::vector<std::string> args;
    int32_t trace;
    bool window;
  };
  const Case cases[] = {
      {{"--trace"}, 1, false},
      {{"--trace", "all"}, 2, false},
      {{"--trace=all"}, 2, false},
      {{"--trace", "--window"}, 1, true},
      {{"--trace", "off", "--window"}, 0, true},
  };
  for (const Case& c : cases) {
    // Assigning to v clears what the previous case wrote and keeps the fields at the addresses the
    // registry holds.
    v = Values{};
    std::string error;
    ASSERT_EQ(Parse(c.args, &error), kSettingsRun) << c.args[0] << ": " << error;
    EXPECT_EQ(v.trace, c.trace) << c.args.size();
    EXPECT_EQ(v.window, c.window) << c.args.size();
  }
  std::string error;
  // "stray" is none of the trace levels, and the parse fails instead of dropping the word.
  EXPECT_EQ(Parse({"--trace", "stray"}, &error), kSettingsError);
  EXPECT_EQ(Parse({"--version"}, &error), kSettingsVersion);
  // The square brackets tell the user that the value may be left out.
  EXPECT_NE(SettingsHelpText("mezrin").find("--trace [off|on|all]"), std::string::npos);
}

// A '~' stands for HOME when it is the whole text or a '/' follows it. "~other/a" would name
// another user's home in a shell and stays as it is.
TEST(SettingsPaths, HomeIsExpandedOnlyAtTheStart) {
  setenv("HOME", "/home/visitor", 1);
  EXPECT_EQ(ExpandHome("~"), "/home/visitor");
  EXPECT_EQ(ExpandHome("~/shots/a.png"), "/home/visitor/shots/a.png");
  EXPECT_EQ(ExpandHome("~other/a"), "~other/a");
  EXPECT_EQ(ExpandHome("a/~/b"), "a/~/b");
  EXPECT_EQ(ExpandHome("-"), "-");
}

// The defaults come from the fields of v, and a choice shows its name, not its number: mode 3
// reads "keyboard".
TEST_F(SettingsTest, HelpListsEverySettingWithItsDefault) {
  std::string help = SettingsHelpText("mezrin");
  EXPECT_NE(help.find("--listen-port PORT"), std::string::npos);
  EXPECT_NE(help.find("(1 to 65535; default 5133)"), std::string::npos);
  EXPECT_NE(help.find("--control installation|mouse|joystick|keyboard"), std::string::npos);
  EXPECT_NE(help.find("(default keyboard)"), std::string::npos);
  EXPECT_NE(help.find("--allow-sender ADDR"), std::string::npos);
}

// The manual page is roff: a help text that begins with a dot or a quote
// would be taken for a request and vanish, and a bare hyphen in an option's
// name would print as a typographer's dash that cannot be pasted.
TEST_F(SettingsTest, TheManualPageEscapesWhatRoffWouldTakeForItsOwn) {
  int32_t odd = 0;
  // Registered next to the fixture's "Test" table, so the page must hold both groups.
  const Setting table[] = {
      {"dot-help", SettingType::kInteger, &odd, "N", ".starts with a dot", 0, 9},
      {"quote-help", SettingType::kFlag, &v.window, "", "'quoted\\back"},
  };
  RegisterSettings("Odd", table);
  std::string page = SettingsManualSection();
  EXPECT_NE(page.find(".SS Test\n"), std::string::npos) << page;
  // Each "\\" here is one backslash on the page, so the option's hyphens appear as "\-".
  EXPECT_NE(page.find(".B \\-\\-listen\\-port PORT\nport (1 to 65535; default 5133)\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\n\\&.starts with a dot (0 to 9; default 0)\n"), std::string::npos) << page;
  // "\&" prints nothing but keeps the quote from being the line's first character, and "\e" prints
  // the backslash of the help text.
  EXPECT_NE(page.find("\n\\&'quoted\\eback"), std::string::npos) << page;
}

}  // namespace
