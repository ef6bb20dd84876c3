/*
 * Sends cues through the outgoing OSC functions and compares the datagrams that come out, byte for
 * byte, with ones built by hand. The fixture points both peers at loopback sockets through the
 * global OscSettings and then opens them, so ports and type settings must be in place before
 * OpenPeers runs. The last case hands the cues to an outside OSC reader instead and checks the
 * text it prints.
 */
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

#include "core/trace.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/peers.h"

extern char** environ;

namespace {

// Cues as level 1 names them; the two coordinates are the scope's stream.
const LevelCue kNoise = {"noise"};
const LevelCue kScopeX = {"oscisound_x", -1, 0, true};

// The two peers moved to loopback sockets of the test's own.
class PeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(airJets_.ok() && sound_.ok());
    OscSettings.airJetPort = airJets_.port();
    OscSettings.soundPort = sound_.port();
    SetCueSink(&NetworkCueSink());
    Reopen(false, false);
  }
  // Peers, sink and settings outlive the fixture, so they are put back here; otherwise the next
  // test would inherit these ports.
  void TearDown() override {
    ClosePeers();
    SetCueSink(nullptr);
    OscSettings = OscOptions{};
  }
  // Closing first lets a test switch the type settings halfway and go on with peers opened under
  // the new ones.
  void Reopen(bool airJetTyped, bool soundTyped) {
    OscSettings.airJetTyped = airJetTyped;
    OscSettings.soundTyped = soundTyped;
    ClosePeers();
    OpenPeers();
  }

  LoopbackSocket airJets_;
  LoopbackSocket sound_;
};

TEST_F(PeersTest, AllAirJetsOffIsFourUntypedDatagrams) {
  EXPECT_TRUE(SendAllAirJetsOff()) << "the controller took the jets' off";
  std::vector<Bytes> got = airJets_.ReceiveAll();
  ASSERT_EQ(got.size(), 4u);
  for (int jet = 0; jet < 4; ++jet) {
    // The address has 21 characters; its zero makes 22, padding 24, and the integer 28, which
    // leaves no room for a type tag.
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
  SendSoundCue(kNoise, 0.5f);
  ASSERT_TRUE(FlushPeers());
  std::vector<Bytes> jets = airJets_.ReceiveAll();
  std::vector<Bytes> sound = sound_.ReceiveAll();
  // Jets count from 0 in the call and from 1 in the address, so jet 2 becomes pneu3. Whole vectors
  // are compared, so the order of sending counts too.
  std::vector<Bytes> wantJets = {Str("/mezrin/player1/pneu1") + Int(1), Str("/mezrin/player1/pneu3") + Int(1),
                                 Str("/mezrin/player1/rumble") + Int(3)};
  std::vector<Bytes> wantSound = {Str("/mezrin/level1/singlesound") + Int(64),
                                  Str("/mezrin/level1/noise") + Float(0.5f)};
  EXPECT_EQ(jets, wantJets);
  EXPECT_EQ(sound, wantSound);
}

TEST_F(PeersTest, TypedPeersAddATypeTagString) {
  Reopen(true, true);
  SendAirJetOn(3);
  SendSingleSound("cave", 1);
  SendSoundCue(kScopeX, -2.0f);
  ASSERT_TRUE(FlushPeers());
  // The tag string takes four bytes, with its zero and padding, between address and argument.
  std::vector<Bytes> wantJets = {Str("/mezrin/player1/pneu4") + Str(",i") + Int(1)};
  std::vector<Bytes> wantSound = {Str("/mezrin/level1/cave") + Str(",i") + Int(1),
                                  Str("/mezrin/level1/oscisound_x") + Str(",f") + Float(-2.0f)};
  EXPECT_EQ(airJets_.ReceiveAll(), wantJets);
  EXPECT_EQ(sound_.ReceiveAll(), wantSound);

  // Each peer is typed on its own.
  Reopen(false, true);
  // Sound stays typed here, so a tag on this jet would mean that the two settings are mixed up.
  SendAirJetOn(0);
  EXPECT_EQ(airJets_.ReceiveAll(), std::vector<Bytes>{Str("/mezrin/player1/pneu1") + Int(1)});
}

TEST_F(PeersTest, AnAddressThatDoesNotFitIsNotSent) {
  std::string name(64, 'n');  // "/mezrin/level1/" and 64 characters: 79, the most that fits
  std::string longer = name + "n";
  TraceCapture trace;
  SendSingleSound(name.c_str(), 1);
  // One character more makes 80, or 81 bytes with the closing zero. The whole message is dropped,
  // not cut short, and the one before it still goes out.
  SendSingleSound(longer.c_str(), 2);
  ASSERT_TRUE(FlushPeers());
  std::vector<Bytes> got = sound_.ReceiveAll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Str("/mezrin/level1/" + name) + Int(1));
  EXPECT_TRUE(trace.Contains("OscPacket->WriteAddress: address for '" + longer + "' too long, not sent"));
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
  // With -L oscdump writes out each line as it comes, so the file can be polled while the process
  // still runs.
  char* argv[] = {const_cast<char*>("oscdump"), const_cast<char*>("-L"), portText.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/usr/bin/oscdump", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Both peers share the port, so a single oscdump prints jets and sound alike.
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
  // The file is opened anew each round. Past the deadline the test goes on, and the missing lines
  // fail it below.
  while (readAll().find("/mezrin/level1/probe") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    SendSingleSound("probe", 0);
    FlushPeers();
    usleep(50000);
  }
  SendSingleSound("singlesound", 64);
  SendSoundCue(kNoise, 0.5f);
  SendAirJetOn(1);
  SendPlayerValue("bang", -7);
  FlushPeers();
  // Gives oscdump time to print the last cues before it is ended; after waitpid nothing more can
  // be written to the file.
  usleep(300000);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::string text = readAll();
  std::remove(output.c_str());
  // Lines are searched for, not compared as a whole, because the number of probe lines before them
  // varies.
  for (const char* line : {"/mezrin/level1/singlesound i 64\n", "/mezrin/level1/noise f 0.500000\n",
                           "/mezrin/player1/pneu2 i 1\n", "/mezrin/player1/bang i -7\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
}

}  // namespace
