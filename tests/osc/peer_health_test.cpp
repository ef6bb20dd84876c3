/*
 * Checks how refused datagrams become a peer's down or up state and the few warnings the user
 * gets. The first case feeds made-up totals and clock values straight to UpdatePeerHealth, and the
 * second lets real senders meet a closed port. The fixture cases join both: they set FrameClock by
 * hand, fire the jets and end the frame, so seconds of peer time pass in a moment.
 */
#include "osc/peer_health.h"

#include <gtest/gtest.h>

#include "core/control_block.h"
#include "core/warnings.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/outgoing.h"
#include "osc/peers.h"
#include "osc/udp_batch_sender.h"
#include "osc/udp_sender.h"

namespace {

// The counts a peer's sockets give, pass after pass, and what the user is told.
TEST(PeerHealth, RefusalsAreToldOnceThenWithACountAndTheReturnOnce) {
  PeerHealth health{"the sound computer", "10.0.0.5:9999"};
  WarningCapture warnings;
  uint64_t sent = 0, refused = 0;
  // UpdatePeerHealth takes running totals, so the counts of a single pass are added up here first.
  auto pass = [&](uint32_t clock, uint64_t sends, uint64_t refusals) {
    sent += sends;
    refused += refusals;
    UpdatePeerHealth(&health, sent, refused, clock);
  };
  pass(0, 5, 0);
  pass(10, 5, 0);
  EXPECT_FALSE(health.down);
  EXPECT_TRUE(warnings.Lines().empty());
  // Refused every other send, as a dead peer's replies come back.
  for (uint32_t t = 20; t < 50000; t += 10) pass(t, 1, t % 20 == 0 ? 1 : 0);
  EXPECT_TRUE(health.down);
  // 2499 refusals, at 20, 40 and so on up to 49980, give a single warning.
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0],
            "the sound computer at 10.0.0.5:9999 does not take its messages (port unreachable): is it running and "
            "listening there?");
  for (uint32_t t = 50000; t < 61000; t += 10) pass(t, 1, t % 20 == 0 ? 1 : 0);
  ASSERT_EQ(warnings.Lines().size(), 2u);
  // The refusals run from 20 in steps of 20, so number 3001 falls at 60020, a minute after the
  // first.
  EXPECT_EQ(warnings.Lines()[1],
            "the sound computer at 10.0.0.5:9999 still refuses: 3001 messages refused since it stopped answering");
  // Back: sends for two seconds without a refusal, however many.
  for (uint32_t t = 61000; t < 62990; t += 10) pass(t, 1, 0);
  // The last refusal came at 60980. At 62980 the peer still counts as down, and the pass at 63000
  // brings it back.
  EXPECT_TRUE(health.down);
  pass(63000, 1, 0);
  EXPECT_FALSE(health.down);
  ASSERT_EQ(warnings.Lines().size(), 3u);
  EXPECT_EQ(warnings.Lines()[2], "the sound computer at 10.0.0.5:9999 takes its messages again (3049 were refused)");
  // The 2499 refusals of the first loop and 550 of the second; the total stays readable after the
  // return.
  EXPECT_EQ(health.refused, 3049u);
}

// A port with nobody behind it answers each datagram with "port unreachable";
// both kinds of sender count those once they are connected to it.
TEST(PeerHealth, BothSendersCountTheRefusalsOfAClosedPort) {
  int closed = 0;
  {
    // Binding and closing again yields a port number that nobody listens on.
    LoopbackSocket gone;
    ASSERT_TRUE(gone.ok());
    closed = gone.port();
  }
  UdpSender sender;
  OpenSender(&sender, closed, "127.0.0.1");
  OscPacket packet;
  uint8_t bytes[64];
  InitPacket(&packet, sizeof bytes, bytes);
  WriteAddress(&packet, "/mezrin/player1/pneu1");
  WriteIntArg(&packet, 0);
  for (int i = 0; i < 4; ++i) SendPacket(&sender, &packet);
  CollectRefusals(&sender);
  EXPECT_EQ(sender.sent, 4u) << "a datagram that met an earlier refusal goes once more";
  // A refusal comes back after its send and shows up on a later call, so the last of the four may
  // still be on its way.
  EXPECT_GE(sender.refused, 3u);

  UdpBatchSender batch;
  batch.Open(closed, "127.0.0.1");
  DatagramBatch frame;
  // The packet's bytes are used again, so both senders send the same datagram.
  for (int i = 0; i < 10; ++i) AppendDatagram(&frame, bytes, packet.Length(), false);
  batch.QueueFrame(&frame);
  ASSERT_TRUE(batch.Flush(2000));
  EXPECT_EQ(batch.Stats().datagramsSent, 10u);
  EXPECT_GE(batch.Stats().refusals, 9u);
  batch.Close();
}

// Runs the real peers under a clock the test sets. FrameClock is global, so it is zeroed before
// and after each case.
class PeerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCueSink(&NetworkCueSink());
    FrameClock = 0;
  }
  void TearDown() override {
    ClosePeers();
    SetCueSink(nullptr);
    OscSettings = OscOptions{};
    FrameClock = 0;
  }
  // A pass of level 2 that fires the jets.
  void JetPass(uint32_t clock) {
    FrameClock = clock;
    NetworkCueSink().allAirJetsOff();
    EndPeerFrame();
  }
};

TEST_F(PeerLinkTest, ADeadAirJetControllerIsToldAndItsReturnToo) {
  int port = 0;
  {
    LoopbackSocket probe;
    port = probe.port();
  }
  OscSettings.airJetPort = port;
  ClosePeers();
  OpenPeers();
  WarningCapture warnings;
  // One hundred passes within one second of clock time, each firing at a port where nobody
  // listens.
  for (uint32_t t = 0; t < 1000; t += 10) JetPass(t);
  EXPECT_TRUE(AirJetPeerHealth().down);
  ASSERT_GE(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].rfind(
                "the air-jet controller at 127.0.0.1:" + std::to_string(port) + " does not take its messages", 0),
            0u)
      << warnings.Lines()[0];
  // The controller starts on its port.
  LoopbackSocket controller("127.0.0.1", port);
  ASSERT_TRUE(controller.ok());
  // Three seconds of clock time, more than the two without a refusal that a return takes. Nobody
  // reads the controller's socket, but a bound port is enough: a full UDP buffer drops datagrams
  // without refusing them.
  for (uint32_t t = 1000; t < 4000; t += 10) JetPass(t);
  EXPECT_FALSE(AirJetPeerHealth().down);
  EXPECT_TRUE(
      warnings.Mentions("the air-jet controller at 127.0.0.1:" + std::to_string(port) + " takes its messages again"));
  // One warning for the loss and one for the return, with no repeats in between.
  EXPECT_EQ(warnings.Lines().size(), 2u) << testing::PrintToString(warnings.Lines());
}

TEST_F(PeerLinkTest, AirJetsSentToTheGamesOwnPortAreToldOnce) {
  LoopbackSocket listener;  // stands in for the game's tracker port
  OscSettings.airJetPort = listener.port();
  OscSettings.listenPort = listener.port();
  ClosePeers();
  OpenPeers();
  WarningCapture warnings;
  // Ten passes, yet the warning must come once, not with every pass.
  for (uint32_t t = 0; t < 100; t += 10) JetPass(t);
  ASSERT_EQ(warnings.Lines().size(), 1u) << testing::PrintToString(warnings.Lines());
  EXPECT_EQ(warnings.Lines()[0].rfind("the air-jet messages go to this game's own tracker port (127.0.0.1:", 0), 0u)
      << warnings.Lines()[0];
  // Another port is another program: nothing to say.
  OscSettings.listenPort = listener.port() == 5133 ? 5134 : 5133;
  // The peers are opened anew under the changed listen port, and a fresh capture keeps the earlier
  // warning out of the count.
  ClosePeers();
  OpenPeers();
  WarningCapture again;
  JetPass(200);
  // The streamed text is evaluated only when the check fails, so an empty list is never indexed.
  EXPECT_TRUE(again.Lines().empty()) << again.Lines()[0];
}

}  // namespace
