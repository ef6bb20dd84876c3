#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Values {
  bool window = false;
  int32_t port = 5133;
  std::string host = "127.0.0.1";
  std::vector<std::string> senders;
  int32_t mode = 3;
};

const char* const kModes[] = {"installation", "mouse", "joystick", "keyboard", nullptr};

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsRegistry();
    const Setting table[] = {
        {"window", SettingType::kFlag, &v.window, "", "windowed"},
        {"listen-port", SettingType::kInteger, &v.port, "PORT", "port", 1, 65535},
        {"sound-host", SettingType::kText, &v.host, "HOST", "host"},
        {"allow-sender", SettingType::kTextList, &v.senders, "ADDR", "sender"},
        {"control", SettingType::kChoice, &v.mode, "MODE", "mode", 0, 0, kModes},
    };
    RegisterSettings("Test", table);
    setenv("XDG_CONFIG_HOME", "/nonexistent-mezrin-config", 1);
  }
  void TearDown() override { ClearSettingsRegistry(); }

  int Parse(std::vector<std::string> args, std::string* error) {
    args.insert(args.begin(), "mezrin");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseSettings(static_cast<int>(argv.size()), argv.data(), error);
  }

  Values v;
};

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

TEST_F(SettingsTest, BadValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reasonContains;
  };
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
    std::ofstream out(path);
    out << "# installation machine\n\nlisten-port = 7000\nsound-host = 192.168.1.9\nwindow = on\n";
  }
  std::string error;
  ASSERT_EQ(Parse({"--config", path, "--listen-port", "7001"}, &error), kSettingsRun) << error;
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

TEST_F(SettingsTest, HelpListsEverySettingWithItsDefault) {
  std::string help = SettingsHelpText("mezrin");
  EXPECT_NE(help.find("--listen-port PORT"), std::string::npos);
  EXPECT_NE(help.find("(default 5133)"), std::string::npos);
  EXPECT_NE(help.find("--control installation|mouse|joystick|keyboard"), std::string::npos);
  EXPECT_NE(help.find("(default keyboard)"), std::string::npos);
  EXPECT_NE(help.find("--allow-sender ADDR"), std::string::npos);
}

}  // namespace
