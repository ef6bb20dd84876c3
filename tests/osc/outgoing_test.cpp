#include "osc/outgoing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/control_block.h"
#include "core/trace.h"
#include "osc/local_sounds.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/peers.h"

extern char** environ;

namespace {

struct SoundCall {
  bool isPlay;
  SoundId sound;
  int32_t volume;
  int32_t other;  // the loop flag of a play, the pan of an attribute change
  bool operator==(const SoundCall&) const = default;
};

std::vector<SoundCall> gSoundCalls;

void RecordPlay(SoundId id, uint8_t volume, int loop) { gSoundCalls.push_back({true, id, volume, loop}); }
void RecordAttributes(SoundId id, int32_t frequency, int32_t volume, int32_t pan) {
  EXPECT_EQ(frequency, -1) << "a cue never re-tunes its sound";
  gSoundCalls.push_back({false, id, volume, pan});
}
const LocalSoundCalls kRecorder = {RecordPlay, RecordAttributes};

SoundCall Play(SoundId id, int32_t volume) { return {true, id, volume, 0}; }
SoundCall Volume(SoundId id, int32_t volume) { return {false, id, volume, 0}; }

// The two peers moved to loopback sockets of the test's own.
class PeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(airJets_.ok() && sound_.ok());
    OscSettings.airJetPort = airJets_.port();
    OscSettings.soundPort = sound_.port();
    gSoundCalls.clear();
    SetLocalSoundCalls(&kRecorder);
    Reopen(false, false);
  }
  void TearDown() override {
    ClosePeers();
    OscSettings = OscOptions{};
    SetLocalSoundCalls(nullptr);
    BindLevel1Flags(nullptr, nullptr);
    Control.controlMode = kControlKeyboard;
  }
  void Reopen(bool airJetTyped, bool soundTyped) {
    OscSettings.airJetTyped = airJetTyped;
    OscSettings.soundTyped = soundTyped;
    ClosePeers();
    Control.controlMode = kControlInstallation;
    OpenPeers();
  }

  LoopbackSocket airJets_;
  LoopbackSocket sound_;
};

TEST_F(PeersTest, AllAirJetsOffIsFourUntypedDatagrams) {
  SendAllAirJetsOff();
  std::vector<Bytes> got = airJets_.ReceiveAll();
  ASSERT_EQ(got.size(), 4u);
  for (int jet = 0; jet < 4; ++jet) {
    EXPECT_EQ(got[jet].size(), 28u);
    EXPECT_EQ(got[jet], Str("/mezrin/player1/pneu" + std::to_string(jet + 1)) + Int(0));
  }
  EXPECT_TRUE(sound_.ReceiveAll(50).empty());
}

TEST_F(PeersTest, EachOperationAddressesItsPeer) {
  SendAirJetOn(0);
  SendAirJetOn(2);
  SendPlayerValue("rumble", 3);
  SendSingleSound("singlesound", 64);
  SendSoundCue("noise", 0.5f);
  ASSERT_TRUE(FlushPeers());
  std::vector<Bytes> jets = airJets_.ReceiveAll();
  std::vector<Bytes> sound = sound_.ReceiveAll();
  std::vector<Bytes> wantJets = {Str("/mezrin/player1/pneu1") + Int(1), Str("/mezrin/player1/pneu3") + Int(1),
                                 Str("/mezrin/player1/rumble") + Int(3)};
  std::vector<Bytes> wantSound = {Str("/mezrin/level1/singlesound") + Int(64),
                                  Str("/mezrin/level1/noise") + Float(0.5f)};
  EXPECT_EQ(jets, wantJets);
  EXPECT_EQ(sound, wantSound);
  EXPECT_TRUE(gSoundCalls.empty()) << "nothing plays locally in installation mode";
}

TEST_F(PeersTest, TypedPeersAddATypeTagString) {
  Reopen(true, true);
  SendAirJetOn(3);
  SendSingleSound("cave", 1);
  SendSoundCue("oscisound_x", -2.0f);
  ASSERT_TRUE(FlushPeers());
  std::vector<Bytes> wantJets = {Str("/mezrin/player1/pneu4") + Str(",i") + Int(1)};
  std::vector<Bytes> wantSound = {Str("/mezrin/level1/cave") + Str(",i") + Int(1),
                                  Str("/mezrin/level1/oscisound_x") + Str(",f") + Float(-2.0f)};
  EXPECT_EQ(airJets_.ReceiveAll(), wantJets);
  EXPECT_EQ(sound_.ReceiveAll(), wantSound);

  // Each peer is typed on its own.
  Reopen(false, true);
  SendAirJetOn(0);
  EXPECT_EQ(airJets_.ReceiveAll(), std::vector<Bytes>{Str("/mezrin/player1/pneu1") + Int(1)});
}

TEST_F(PeersTest, AnAddressThatDoesNotFitIsNotSent) {
  std::string name(64, 'n');  // "/mezrin/level1/" and 64 characters: 79, the most that fits
  std::string longer = name + "n";
  TraceCapture trace;
  SendSingleSound(name.c_str(), 1);
  SendSingleSound(longer.c_str(), 2);
  ASSERT_TRUE(FlushPeers());
  std::vector<Bytes> got = sound_.ReceiveAll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Str("/mezrin/level1/" + name) + Int(1));
  EXPECT_TRUE(trace.Contains("OscPacket->WriteAddress: address for '" + longer + "' too long, not sent"));
}

TEST_F(PeersTest, OutsideInstallationModeNothingIsSent) {
  Control.controlMode = kControlKeyboard;
  SendPlayerValue("launch", 1);
  SendSingleSound("singlesound", 65);
  SendSoundCue("noise", 0.5f);
  EXPECT_TRUE(airJets_.ReceiveAll(50).empty());
  EXPECT_TRUE(sound_.ReceiveAll(50).empty());
  EXPECT_EQ(gSoundCalls, (std::vector<SoundCall>{Play(14, 10), Volume(28, 50)}));
}

TEST_F(PeersTest, SingleSoundCodesPlayTheirLocalSounds) {
  Control.controlMode = kControlMouse;
  int32_t inCave = 0;
  int32_t appleEaten = 0;
  struct Case {
    int32_t code;
    int32_t inCave;
    int32_t appleEaten;
    std::vector<SoundCall> calls;
  };
  const Case cases[] = {
      {63, 0, 0, {}},
      {64, 0, 0, {Play(13, 5)}},
      {64, 1, 0, {Play(40, 10)}},
      {65, 1, 1, {Play(14, 10)}},
      {66, 0, 0, {Play(15, 10)}},
      {67, 0, 0, {Play(16, 50)}},
      {67, 0, 1, {Play(17, 50)}},
      {68, 0, 0, {Play(20, 20)}},
      {69, 0, 0, {Play(18, 65)}},
      {70, 0, 0, {Play(19, 50)}},
      {71, 0, 0, {Play(32, 5)}},
      {72, 0, 0, {Play(23, 24)}},
      {73, 0, 0, {Play(21, 30)}},
      {74, 0, 0, {Play(22, 50)}},
      {75, 0, 0, {Play(33, 50)}},
      {76, 0, 0, {Play(24, 50)}},
      {77, 0, 0, {}},
      {INT32_MIN, 0, 0, {}},
  };
  // Unbound flags read as 0.
  SendSingleSound("singlesound", 64);
  SendSingleSound("singlesound", 67);
  EXPECT_EQ(gSoundCalls, (std::vector<SoundCall>{Play(13, 5), Play(16, 50)}));

  BindLevel1Flags(&inCave, &appleEaten);
  for (const Case& c : cases) {
    gSoundCalls.clear();
    inCave = c.inCave;
    appleEaten = c.appleEaten;
    SendSingleSound("singlesound", c.code);
    EXPECT_EQ(gSoundCalls, c.calls) << "code " << c.code;
  }
  gSoundCalls.clear();
  SendSingleSound("cave", 64);
  SendSingleSound("SingleSound", 64);
  EXPECT_TRUE(gSoundCalls.empty());
}

TEST_F(PeersTest, SoundCuesSetTheVolumeOfTheirLoops) {
  Control.controlMode = kControlJoystick;
  struct Case {
    const char* name;
    float value;
    std::vector<SoundCall> calls;
  };
  const Case cases[] = {
      {"oscisound", 1.0f, {Volume(25, 20)}},
      {"noise", 0.5f, {Volume(28, 50)}},
      {"elevatorsound", 0.99f, {Volume(29, 49)}},
      {"elevator2sound", 2.0f, {Volume(30, 100)}},
      {"escalatorsound", -0.5f, {Volume(31, -35)}},
      // The product is a float: 0.29 x 100 rounds to 29 before it is truncated.
      {"noise", 0.29f, {Volume(28, 29)}},
      {"noise", 1e30f, {Volume(28, INT32_MAX)}},
      {"noise", -INFINITY, {Volume(28, INT32_MIN)}},
      {"noise", NAN, {Volume(28, 0)}},
      {"oscisound_x", 1.0f, {}},
      {"oscisound_y", 1.0f, {}},
      {"singlesound", 1.0f, {}},
  };
  for (const Case& c : cases) {
    gSoundCalls.clear();
    SendSoundCue(c.name, c.value);
    EXPECT_EQ(gSoundCalls, c.calls) << c.name << " " << c.value;
  }
}

// A free UDP port: the system picks one and gives it back at once.
int FreePort() {
  LoopbackSocket probe;
  return probe.port();
}

// oscdump, a current OSC tool, reads our typed cues as they were meant.
TEST_F(PeersTest, OscdumpReadsTypedCues) {
  if (access("/usr/bin/oscdump", X_OK) != 0) GTEST_SKIP() << "oscdump (liblo-tools) is not installed";
  int port = FreePort();
  std::string output = ::testing::TempDir() + "oscdump_" + std::to_string(port) + ".txt";
  std::string portText = std::to_string(port);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>("oscdump"), const_cast<char*>("-L"), portText.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/usr/bin/oscdump", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  OscSettings.soundPort = port;
  OscSettings.airJetPort = port;
  Reopen(true, true);
  auto readAll = [&] {
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // oscdump needs a moment to bind its port; the probe cue is repeated until it shows.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (readAll().find("/mezrin/level1/probe") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    SendSingleSound("probe", 0);
    FlushPeers();
    usleep(50000);
  }
  SendSingleSound("singlesound", 64);
  SendSoundCue("noise", 0.5f);
  SendAirJetOn(1);
  SendPlayerValue("bang", -7);
  FlushPeers();
  usleep(300000);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::string text = readAll();
  std::remove(output.c_str());
  for (const char* line : {"/mezrin/level1/singlesound i 64\n", "/mezrin/level1/noise f 0.500000\n",
                           "/mezrin/player1/pneu2 i 1\n", "/mezrin/player1/bang i -7\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
}

}  // namespace
