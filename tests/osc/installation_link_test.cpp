#include "osc/installation_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/control_block.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "osc/link_listener.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/outgoing.h"
#include "osc/peers.h"

namespace {

Bytes Xy(float x, float y) { return Str("/mezrin/player1/xy") + Str(",ff") + Float(x) + Float(y); }
Bytes Calibrate() { return Str("/mezrin/calibrate") + Str(",i") + Int(1); }
Bytes Restart(const Bytes& argument) { return Str("/mezrin/restart") + argument; }

// The link started on a loopback port of its own, with both peers on test sockets.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  void Start(const std::vector<std::string>& allowSenders) {
    ASSERT_TRUE(tracker_.ok() && airJets_.ok() && sound_.ok());
    OscSettings.listenPort = 0;
    OscSettings.listenAddress = "127.0.0.1";
    OscSettings.allowSenders = allowSenders;
    OscSettings.airJetPort = airJets_.port();
    OscSettings.soundPort = sound_.port();
    Control = ControlBlock{};
    Control.controlMode = kControlInstallation;
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
    ClosePeers();
    LinkListener().SetCloseWait(0);
    StartInstallationLink();
    port_ = LinkListener().BoundPort();
    ASSERT_NE(port_, 0);
  }

  void TearDown() override {
    StopInstallationLink();
    ClosePeers();
    OscSettings = OscOptions{};
    Control = ControlBlock{};
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
  }

  void Send(const Bytes& datagram) {
    ASSERT_TRUE(tracker_.SendTo(port_, datagram));
    ASSERT_TRUE(LinkListener().WaitForDatagram(2000));
  }
  int SendAndPoll(const Bytes& datagram) {
    Send(datagram);
    return PollInstallationLink();
  }

  LoopbackSocket tracker_;
  LoopbackSocket airJets_;
  LoopbackSocket sound_;
  int port_ = 0;
};

TEST_F(LinkTest, PositionDoublesXAndMirrorsY) {
  EXPECT_EQ(SendAndPoll(Xy(100, 100)), 1);
  EXPECT_EQ(PlayerPosition.x, 72.0f);
  EXPECT_EQ(PlayerPosition.y, 156.0f);
  EXPECT_EQ(SendAndPoll(Xy(128, 128)), 1);
  EXPECT_EQ(PlayerPosition.x, 128.0f);
  EXPECT_EQ(PlayerPosition.y, 128.0f);
  // The centre only moves during a calibration.
  EXPECT_EQ(PlayerCentre.cx, 128.0f);
  EXPECT_EQ(PlayerCentre.cy, 128.0f);
}

TEST_F(LinkTest, CalibrationSetsThenAveragesTheCentre) {
  EXPECT_EQ(SendAndPoll(Calibrate()), 1);
  EXPECT_EQ(Control.bannerShown, 1);
  EXPECT_EQ(Control.bannerTimeLeft, 5000);
  EXPECT_EQ(PlayerCentre.cx, -1.0f);
  EXPECT_EQ(PlayerCentre.cy, -1.0f);

  SendAndPoll(Xy(100, 90));
  EXPECT_EQ(PlayerCentre.cx, 100.0f);
  EXPECT_EQ(PlayerCentre.cy, 90.0f);
  EXPECT_EQ(PlayerPosition.x, 100.0f);
  EXPECT_EQ(PlayerPosition.y, 100.0f);

  SendAndPoll(Xy(110, 80));
  EXPECT_EQ(PlayerCentre.cx, 105.0f);
  EXPECT_EQ(PlayerCentre.cy, 85.0f);
  EXPECT_EQ(PlayerPosition.x, 115.0f);
  EXPECT_EQ(PlayerPosition.y, 110.0f);

  // Once the banner is down the centre stays where the calibration left it.
  Control.bannerShown = 0;
  SendAndPoll(Xy(105, 85));
  EXPECT_EQ(PlayerCentre.cx, 105.0f);
  EXPECT_EQ(PlayerPosition.x, 105.0f);
  EXPECT_EQ(PlayerPosition.y, 105.0f);
}

TEST_F(LinkTest, TaggedPositionsAreTheirNumbersUntaggedWordsAreFloatBits) {
  const float tiny = std::bit_cast<float>(100u);
  struct Case {
    const char* what;
    Bytes datagram;
    float x, y;
  };
  const Case cases[] = {
      {"typed floats", Xy(100, 100), 72, 156},
      {"typed integers", Str("/mezrin/player1/xy") + Str(",ii") + Int(100) + Int(100), 72, 156},
      {"one of each", Str("/mezrin/player1/xy") + Str(",if") + Int(100) + Float(100), 72, 156},
      {"untyped floats, as the tracker sends", Str("/mezrin/player1/xy") + Float(100) + Float(100), 72, 156},
      // Without tags a small word is guessed to be an integer; its bits are still read as a float.
      {"untyped small words", Str("/mezrin/player1/xy") + Int(100) + Int(100), 2 * tiny - 128.0f,
       128.0f - (tiny - 128.0f)},
  };
  for (const Case& c : cases) {
    PlayerPosition = PlayerPoint{};
    EXPECT_EQ(SendAndPoll(c.datagram), 1) << c.what;
    EXPECT_EQ(PlayerPosition.x, c.x) << c.what;
    EXPECT_EQ(PlayerPosition.y, c.y) << c.what;
  }
}

TEST_F(LinkTest, IncompleteOrNonFinitePositionsAreIgnored) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Bytes cases[] = {
      Str("/mezrin/player1/xy") + Str(",f") + Float(10),        Xy(inf, 10), Xy(10, -inf), Xy(nan, 10),
      Str("/mezrin/player1/xy") + Word(0x7f800000) + Float(10),  // untyped infinity: an unknown word
  };
  SendAndPoll(Calibrate());
  for (const Bytes& c : cases) {
    EXPECT_EQ(SendAndPoll(c), 1);
    EXPECT_EQ(PlayerPosition.x, 128.0f);
    EXPECT_EQ(PlayerPosition.y, 128.0f);
    EXPECT_EQ(PlayerCentre.cx, -1.0f) << "a rejected reading must not calibrate";
  }
}

// A calibration's centre stays for the rest of the run, so it takes only
// readings the tracker can give: one out of range leaves it as it was.
TEST_F(LinkTest, ACalibrationTakesOnlyReadingsInTheTrackersRange) {
  struct Case {
    float x, y;
    bool taken;
  };
  const Case cases[] = {
      {3e38f, -3e38f, false}, {-1.0f, 100.0f, false}, {100.0f, 255.5f, false},
      {0.0f, 255.0f, true},   {255.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SendAndPoll(Calibrate());
    PlayerPosition = PlayerPoint{};
    TraceCapture trace;
    EXPECT_EQ(SendAndPoll(Xy(c.x, c.y)), 1);
    EXPECT_EQ(PlayerCentre.cx, c.taken ? c.x : -1.0f);
    EXPECT_EQ(PlayerCentre.cy, c.taken ? c.y : -1.0f);
    EXPECT_EQ(PlayerPosition.x, c.taken ? c.x : 128.0f);
    bool refused = false;
    for (const std::string& line : trace.Lines())
      refused = refused || line.ends_with("outside the tracker's range during a calibration, ignored");
    EXPECT_EQ(refused, !c.taken);
  }
  // After it, a normal reading sets a finite position from the centre it left.
  SendAndPoll(Calibrate());
  SendAndPoll(Xy(3e38f, -3e38f));
  SendAndPoll(Xy(100, 90));
  Control.bannerShown = 0;
  EXPECT_EQ(SendAndPoll(Xy(110, 80)), 1);
  EXPECT_EQ(PlayerPosition.x, 120.0f);
  EXPECT_EQ(PlayerPosition.y, 110.0f);
  // Outside a calibration a reading whose position would overflow is ignored too.
  EXPECT_EQ(SendAndPoll(Xy(3e38f, -3e38f)), 1);
  EXPECT_EQ(PlayerPosition.x, 120.0f);
  EXPECT_TRUE(std::isfinite(PlayerPosition.y));
}

// Any one argument calibrates, as the README says: a string holds no
// OscArgument but counts.
TEST_F(LinkTest, ACalibrateWithOneStringCalibrates) {
  const Bytes cases[] = {
      Str("/mezrin/calibrate") + Str(",s") + Str("go"),
      Str("/mezrin/calibrate") + Str("now"),  // untyped
  };
  for (const Bytes& c : cases) {
    Control.bannerShown = 0;
    EXPECT_EQ(SendAndPoll(c), 1);
    EXPECT_EQ(Control.bannerShown, 1);
    EXPECT_EQ(PlayerCentre.cx, -1.0f);
  }
  // A string to another address is still no argument.
  EXPECT_EQ(SendAndPoll(Restart(Str(",s") + Str("2"))), 0);
}

// A tracker that stops sending is told once, and again when it is back; the
// wait runs on the frame clock, which a clock stepping back does not fool.
TEST_F(LinkTest, ASilentTrackerIsToldOnceAndItsReturnToo) {
  OscSettings.trackerSilenceSeconds = 2;
  WarningCapture warnings;
  auto passAt = [](uint32_t clock) {
    FrameClock = clock;
    EndInstallationPass();
  };
  passAt(1000);
  SendAndPoll(Xy(100, 100));
  passAt(1010);
  passAt(2990);
  passAt(500);  // back before the last position: the wait starts again
  passAt(2490);
  EXPECT_TRUE(TrackerHeard());
  EXPECT_TRUE(warnings.Lines().empty());
  passAt(2500);
  passAt(9000);
  EXPECT_FALSE(TrackerHeard());
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].rfind("no position from the tracker for 2 s", 0), 0u) << warnings.Lines()[0];
  // Other messages are not the tracker's positions.
  SendAndPoll(Restart(Str(",i") + Int(0)));
  passAt(9500);
  EXPECT_FALSE(TrackerHeard());
  SendAndPoll(Xy(110, 100));
  passAt(10000);
  EXPECT_TRUE(TrackerHeard());
  ASSERT_EQ(warnings.Lines().size(), 2u);
  EXPECT_EQ(warnings.Lines()[1], "the tracker sends positions again (it was silent for 9 s)");
  // 0 waits for ever.
  OscSettings.trackerSilenceSeconds = 0;
  passAt(100000);
  EXPECT_TRUE(TrackerHeard());
  FrameClock = 0;
}

TEST_F(LinkTest, RestartSelectsALevel) {
  struct Case {
    Bytes argument;
    int32_t restart;
    int32_t scene;
  };
  const Case cases[] = {
      {Str(",i") + Int(1), 1, 1},
      {Str(",i") + Int(2), 1, 2},
      {Int(2), 1, 2},
      {Str(",i") + Int(0), 0, 0},
      {Str(",i") + Int(3), 0, 0},
      {Str(",i") + Int(-1), 0, 0},
      // A typed float is its whole number; an untyped float's bits are a huge integer.
      {Str(",f") + Float(1.0f), 1, 1},
      {Str(",f") + Float(2.0f), 1, 2},
      {Str(",f") + Float(0.5f), 0, 0},
      {Str(",f") + Float(std::numeric_limits<float>::quiet_NaN()), 0, 0},
      {Float(2.0f), 0, 0},
  };
  for (const Case& c : cases) {
    Control.restartRequested = 0;
    Control.sceneId = 0;
    EXPECT_EQ(SendAndPoll(Restart(c.argument)), 1);
    EXPECT_EQ(Control.restartRequested, c.restart);
    EXPECT_EQ(Control.sceneId, c.scene);
  }
}

TEST_F(LinkTest, MessagesWithoutArgumentsEndThePoll) {
  EXPECT_EQ(SendAndPoll(Str("/mezrin/calibrate")), 0);
  EXPECT_EQ(Control.bannerShown, 0);
  EXPECT_EQ(SendAndPoll(Str("/mezrin/restart")), 0);
  EXPECT_EQ(Control.restartRequested, 0);
  EXPECT_EQ(SendAndPoll(Bytes{}), 0);
  EXPECT_EQ(PollInstallationLink(), 0) << "nothing waiting";
  // Another address with arguments is handled, and changes nothing.
  EXPECT_EQ(SendAndPoll(Str("/mezrin/player2/xy") + Float(1) + Float(1)), 1);
  EXPECT_EQ(SendAndPoll(Str("/Mezrin/restart") + Int(2)), 1);
  EXPECT_EQ(Control.restartRequested, 0);
  EXPECT_EQ(PlayerPosition.x, 128.0f);
}

TEST_F(LinkTest, ABundleActsOnItsLastAddressWithEveryArgument) {
  // The two messages flatten into one: the calibrate address with xy's two floats first.
  EXPECT_EQ(SendAndPoll(Bundle({Xy(100, 100), Calibrate()})), 1);
  EXPECT_EQ(Control.bannerShown, 1);
  EXPECT_EQ(PlayerPosition.x, 128.0f);
  EXPECT_EQ(SendAndPoll(Bundle({Restart(Str(",i") + Int(2)), Xy(100, 100)})), 1);
  EXPECT_EQ(Control.restartRequested, 0);
}

TEST_F(LinkTest, SixteenWaitingDatagramsTakeTwoPasses) {
  {
    OrderedSends sends;
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(tracker_.SendTo(port_, Xy(static_cast<float>(100 + i), 128)));
    ASSERT_TRUE(sends.AllArrived());
  }
  // A main-loop pass polls at most fifteen times, stopping at the first 0.
  auto pass = [] {
    int handled = 0;
    for (int i = 0; i < 15; ++i) {
      if (PollInstallationLink() == 0) break;
      ++handled;
    }
    return handled;
  };
  EXPECT_EQ(pass(), 15);
  EXPECT_EQ(PlayerPosition.x, 2 * 114.0f - 128);
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(PlayerPosition.x, 2 * 115.0f - 128);
  EXPECT_EQ(pass(), 0);
}

TEST_F(LinkTest, StopSwitchesTheAirJetsOff) {
  StopInstallationLink();
  std::vector<Bytes> got = airJets_.ReceiveAll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3], Str("/mezrin/player1/pneu4") + Int(0));
  EXPECT_EQ(LinkListener().BoundPort(), 0);
  EXPECT_EQ(PollInstallationLink(), 0);
  // Both senders are closed here, not left to the exit handlers.
  EXPECT_FALSE(SoundPeerLink().IsOpen());
  SendAllAirJetsOff();
  EXPECT_TRUE(airJets_.ReceiveAll().empty());
}

TEST_F(LinkTest, AllowedSendersKeepStrangersOut) {
  StopInstallationLink();
  Start({"127.0.0.2"});
  LoopbackSocket tracker("127.0.0.2");
  ASSERT_TRUE(tracker.ok());
  Send(Xy(100, 100));
  EXPECT_EQ(PollInstallationLink(), 0);
  EXPECT_EQ(PlayerPosition.x, 128.0f);
  ASSERT_TRUE(tracker.SendTo(port_, Xy(100, 100)));
  ASSERT_TRUE(LinkListener().WaitForDatagram(2000));
  EXPECT_EQ(PollInstallationLink(), 1);
  EXPECT_EQ(PlayerPosition.x, 72.0f);
}

TEST(InstallationLink, AFailedStartLeavesPollsAtZero) {
  LoopbackSocket taken;
  OscSettings.listenPort = taken.port();
  OscSettings.listenAddress = "127.0.0.1";
  OscSettings.airJetHost = std::string(70, 'x') + ".invalid";  // refused without a lookup
  OscSettings.soundHost = OscSettings.airJetHost;
  ClosePeers();
  LinkListener().SetCloseWait(0);
  TraceCapture trace;
  StartInstallationLink();
  EXPECT_EQ(PollInstallationLink(), 0);
  NetworkCueSink().allAirJetsOff();
  EXPECT_TRUE(trace.Contains("cannot send data -1 \n"));
  StopInstallationLink();
  OscSettings = OscOptions{};
}

}  // namespace

namespace {

std::vector<Bytes> gTapped;
std::vector<Bytes> gToReplay;
size_t gReplayed = 0;

void Tap(const uint8_t* data, int32_t size) { gTapped.emplace_back(data, data + size); }
bool Replay(const uint8_t** data, int32_t* size) {
  if (gReplayed >= gToReplay.size()) return false;
  *data = gToReplay[gReplayed].data();
  *size = static_cast<int32_t>(gToReplay[gReplayed].size());
  ++gReplayed;
  return true;
}

struct LinkEffect {
  int result;
  float x, y, cx, cy;
  int32_t scene, banner;
  uint32_t readings;
  bool operator==(const LinkEffect&) const = default;
};

LinkEffect Effect(int result) {
  return {result,          PlayerPosition.x, PlayerPosition.y,    PlayerCentre.cx,
          PlayerCentre.cy, Control.sceneId,  Control.bannerShown, LastTrackerReading().count};
}

}  // namespace

// What the tap sees, handed back through a source with the port closed, has
// the same effect poll for poll: a tracker session replays without the tracker.
// An empty datagram is seen too (it ends a pass's polling), a stranger's is not.
TEST_F(LinkTest, TappedDatagramsReplayWithTheSameEffects) {
  const Bytes session[] = {Xy(100, 100),
                           Calibrate(),
                           Xy(100, 90),
                           Bytes{},
                           Str("/mezrin/calibrate"),
                           Xy(110, 80),
                           Restart(Str(",i") + Int(2)),
                           Str("#bundle") + Word(0) + Word(1) + Word(20) + Str("/mezrin/restart") + Str(",i") + Int(1)};
  gTapped.clear();
  SetLinkDatagramTap(Tap);
  std::vector<LinkEffect> live;
  for (const Bytes& datagram : session) live.push_back(Effect(SendAndPoll(datagram)));
  SetLinkDatagramTap(nullptr);
  ASSERT_EQ(gTapped.size(), std::size(session));
  EXPECT_TRUE(gTapped[3].empty());
  EXPECT_EQ(live[3].result, 0);
  EXPECT_EQ(live[1].readings + 1, live[2].readings);

  StopInstallationLink();
  Control = ControlBlock{};
  Control.controlMode = kControlInstallation;
  PlayerPosition = PlayerPoint{};
  PlayerCentre = CentrePoint{};
  gToReplay = gTapped;
  gReplayed = 0;
  SetLinkDatagramSource(Replay);
  StartInstallationLink();
  EXPECT_EQ(LinkListener().BoundPort(), 0) << "a replay leaves the tracker's port alone";
  std::vector<LinkEffect> replayed;
  for (size_t i = 0; i < std::size(session); ++i) replayed.push_back(Effect(PollInstallationLink()));
  EXPECT_EQ(PollInstallationLink(), 0) << "nothing more than was recorded";
  SetLinkDatagramSource(nullptr);
  EXPECT_TRUE(replayed == live);
}
