/*
 * Sends the same handful of cues under every control mode and checks where they come out: as OSC
 * messages on two loopback sockets, or as calls to the local sound bank. A sink chosen by mode
 * stands between the sending functions and these two ends. The bank's calls are recorded in a
 * global list, and both ends are compared for each mode, so a cue that takes the wrong way or both
 * ways is noticed.
 */
#include "shell/cue_route.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/local_cues.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/outgoing.h"
#include "osc/peers.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_state.h"
#include "shell/main_loop.h"
#include "shell/shell_options.h"

namespace {

// A call with play false is a change of volume, or a stop if the volume is -1. The defaulted
// comparison lets whole lists be compared at once.
struct SoundCall {
  bool play;
  int32_t sound;
  int32_t volume;
  int32_t loop;
  bool operator==(const SoundCall&) const = default;
};

std::vector<SoundCall> gSoundCalls;

void RecordPlay(SoundId id, uint8_t volume, int loop) { gSoundCalls.push_back({true, id, volume, loop}); }
void RecordAttributes(SoundId id, int32_t, int32_t volume, int32_t) { gSoundCalls.push_back({false, id, volume, 0}); }
void RecordStop(SoundId id) { gSoundCalls.push_back({false, id, -1, 0}); }
const LocalSoundCalls kRecorder = {RecordPlay, RecordAttributes, RecordStop};

// Both peers on loopback sockets of the test's own and open, so that a cue
// sent in the wrong mode would arrive; the bank's calls recorded.
class CueRouteTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(airJets_.ok() && sound_.ok());
    // The ports are set before the peers are closed and opened again, so that the new connections
    // go to the test's sockets.
    OscSettings.airJetPort = airJets_.port();
    OscSettings.soundPort = sound_.port();
    ClosePeers();
    OpenPeers();
    gSoundCalls.clear();
    SetLocalSoundCalls(&kRecorder);
    Level1 = Level1State{};
  }
  void TearDown() override {
    // Sink and recorder are global and would stay in place for later tests.
    SetCueSink(nullptr);
    SetLocalSoundCalls(nullptr);
    ClosePeers();
    OscSettings = OscOptions{};
    Options = ShellOptions{};
  }

  // A footstep, the screens' noise, a lift's rumble, a jet and level 1's background loop.
  void SendSomeOfEach() {
    SendSoundCode(kCueFootstep);
    SendSoundCue(kNoiseCue, 0.5f);
    SendPlayerValue("rumble", 100);
    SendAirJetOn(1);
    StartCueLoop(kSoundBgloop, 30);
    ASSERT_TRUE(FlushPeers());
  }

  LoopbackSocket airJets_;
  LoopbackSocket sound_;
};

TEST_F(CueRouteTest, TheInstallationSendsAndPlaysNothingAndHomePlaysAndSendsNothing) {
  // Five cues make only three calls, because the rumble and the jet have no sound at home. The
  // noise level 0.5 becomes volume 50 on a loop's attributes, not a new play.
  const std::vector<SoundCall> home = {
      {true, kSoundWalk, 5, 0}, {false, kSoundNoise, 50, 0}, {true, kSoundBgloop, 30, 1}};
  for (int32_t mode : {kControlInstallation, kControlMouse, kControlJoystick, kControlKeyboard}) {
    SCOPED_TRACE(kControlModeNames[mode]);
    gSoundCalls.clear();
    SetCueSink(&CueSinkFor(mode));
    SendSomeOfEach();
    const bool installation = mode == kControlInstallation;
    std::vector<Bytes> wantSound, wantJets;
    if (installation) {
      // The background loop sends no message, so only the footstep and the noise are due on this
      // socket.
      wantSound = {Str("/mezrin/level1/singlesound") + Int(64), Str("/mezrin/level1/noise") + Float(0.5f)};
      wantJets = {Str("/mezrin/player1/rumble") + Int(100), Str("/mezrin/player1/pneu2") + Int(1)};
    }
    EXPECT_EQ(sound_.ReceiveAll(installation ? 200 : 50), wantSound);
    EXPECT_EQ(airJets_.ReceiveAll(installation ? 200 : 50), wantJets);
    EXPECT_EQ(gSoundCalls, installation ? std::vector<SoundCall>{} : home);
    EXPECT_EQ(SendAllAirJetsOff(), installation) << "only a controller takes the jets' off";
    // Empties the socket of what the jets' off sent, so that the next mode's comparison starts
    // with nothing waiting.
    airJets_.ReceiveAll(50);
  }
}

// The shell makes the choice when it starts the game, from the configured mode.
TEST_F(CueRouteTest, StartingTheGameAtHomeGivesTheCuesToTheBank) {
  ASSERT_TRUE(AllocateFrameBuffers());
  // The mode must be set before ResetControlBlock, which picks the sink from it; the test installs
  // none itself.
  Options.controlMode = kControlKeyboard;
  ResetControlBlock();
  SendSoundCode(kCueJump);
  EXPECT_EQ(gSoundCalls, (std::vector<SoundCall>{{true, kSoundJump1, 50, 0}}));
  ASSERT_TRUE(FlushPeers());
  EXPECT_TRUE(sound_.ReceiveAll(50).empty());
}

}  // namespace
