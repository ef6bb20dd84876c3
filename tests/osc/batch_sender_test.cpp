/*
 * Checks how batches of outgoing OSC datagrams are built, sent and thinned when a peer falls
 * behind. Each datagram is marked droppable or not as it is appended. QueueFrame then takes the
 * whole batch as one frame, and Flush waits for it to leave. Hold keeps frames waiting, so a test
 * decides when the link counts as behind, and a loopback socket shows what really arrived and in
 * which order. The last test goes through the cue sink and the shared sound link instead of a
 * sender of its own.
 */
#include <gtest/gtest.h>

#include "core/trace.h"
#include "osc/datagram_batch.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/outgoing.h"
#include "osc/peers.h"
#include "osc/udp_batch_sender.h"

namespace {

// A datagram that says which it is: "e" for an event, "c" for a coordinate.
Bytes Numbered(char kind, int32_t n) { return Str(std::string("/") + kind) + Int(n); }

// The kind sets both the address and the droppable mark: 'c' may be dropped, anything else is
// kept.
void Append(DatagramBatch* batch, char kind, int32_t n) {
  Bytes b = Numbered(kind, n);
  AppendDatagram(batch, b.data(), static_cast<int32_t>(b.size()), kind == 'c');
}

// Copies each datagram out by its begin and length, so the result outlives the batch being emptied
// by QueueFrame.
std::vector<Bytes> Contents(const DatagramBatch& batch) {
  std::vector<Bytes> all;
  for (int32_t i = 0; i < batch.Count(); ++i)
    all.emplace_back(batch.bytes.begin() + batch.Begin(i), batch.bytes.begin() + batch.Begin(i) + batch.Length(i));
  return all;
}

// Seven of the eleven are 'c', so the events at 2, 5, 6 and 10 must close up without changing
// order. A second drop finds nothing and leaves the four alone.
TEST(DatagramBatch, DroppingLeavesTheOthersInTheirOrder) {
  DatagramBatch batch;
  const char* pattern = "ccecceeccce";  // droppable ones first, between and last
  for (int32_t i = 0; pattern[i] != 0; ++i) Append(&batch, pattern[i], i);
  EXPECT_EQ(batch.droppableCount, 7);
  EXPECT_EQ(DropDroppable(&batch), 7);
  EXPECT_EQ(Contents(batch),
            (std::vector<Bytes>{Numbered('e', 2), Numbered('e', 5), Numbered('e', 6), Numbered('e', 10)}));
  EXPECT_EQ(batch.droppableCount, 0);
  EXPECT_EQ(DropDroppable(&batch), 0);
  EXPECT_EQ(batch.Count(), 4);
}

class BatchSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.ok());
    sender_.Open(peer_.port(), "127.0.0.1");
    ASSERT_TRUE(sender_.IsOpen());
  }
  LoopbackSocket peer_;
  UdpBatchSender sender_;
};

TEST_F(BatchSenderTest, AFrameLargerThanOneCallArrivesWholeAndInOrder) {
  constexpr int32_t kCount = 1500;  // two system calls' worth
  // Each datagram takes about a kilobyte of the receiver's buffer on the loopback.
  if (peer_.SetReceiveBuffer(4 << 20) < kCount * 1536)
    GTEST_SKIP() << "the system's receive buffers are too small to hold the frame";
  DatagramBatch batch;
  // Every seventh datagram is an event, so a sender that split the two kinds would spoil the order
  // checked below.
  for (int32_t i = 0; i < kCount; ++i) Append(&batch, i % 7 == 0 ? 'e' : 'c', i);
  // Taken before QueueFrame, which empties the batch.
  std::vector<Bytes> want = Contents(batch);
  sender_.QueueFrame(&batch);
  EXPECT_EQ(batch.Count(), 0) << "the batch is handed over and comes back empty";
  ASSERT_TRUE(sender_.Flush(5000));
  std::vector<Bytes> got = peer_.ReceiveAll();
  EXPECT_EQ(sender_.Stats().datagramsSent, static_cast<uint64_t>(kCount));
  // The loopback never reorders; a loss would show as a gap.
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

TEST_F(BatchSenderTest, ABehindLinkDropsWholeFramesOfCoordinatesButNoEvent) {
  TraceCapture trace;
  sender_.Hold(true);
  DatagramBatch batch;
  // Numbers run on from first, so the tens digit tells which frame a received datagram came from.
  auto queue = [&](const char* pattern, int32_t first) {
    for (int32_t i = 0; pattern[i] != 0; ++i) Append(&batch, pattern[i], first + i);
    sender_.QueueFrame(&batch);
  };
  queue("ecce", 0);  // waits: kept whole
  EXPECT_TRUE(sender_.Behind());
  queue("ecce", 10);  // a frame with coordinates already waits: its coordinates go
  queue("cc", 20);    // nothing left of it
  queue("ee", 30);    // events only: always queued
  // Frames 10 and 20 each lose two coordinates: 2 frames, 4 datagrams. Frame 30 had none to lose,
  // so it is not counted.
  BatchSendStats stats = sender_.Stats();
  EXPECT_EQ(stats.framesDropped, 2u);
  EXPECT_EQ(stats.datagramsDropped, 4u);
  EXPECT_TRUE(trace.Contains(
      "UdpBatchSender->QueueFrame: peer behind, dropping whole frames of coordinate cues (2 in this one)"));
  sender_.Hold(false);
  ASSERT_TRUE(sender_.Flush(2000));
  EXPECT_FALSE(sender_.Behind());

  // The catch-up message comes from QueueFrame, so it takes another frame after the flush to bring
  // it out.
  queue("c", 40);  // caught up: the stream flows again
  ASSERT_TRUE(sender_.Flush(2000));
  EXPECT_TRUE(trace.Contains("UdpBatchSender->QueueFrame: peer caught up after 2 dropped frames (4 cues)"));
  std::vector<Bytes> want = {Numbered('e', 0),  Numbered('c', 1),  Numbered('c', 2),
                             Numbered('e', 3),  Numbered('e', 10), Numbered('e', 13),
                             Numbered('e', 30), Numbered('e', 31), Numbered('c', 40)};
  EXPECT_EQ(peer_.ReceiveAll(), want);
}

// The host's first label has 70 characters, over the 63 that DNS allows, so Open fails. Both
// datagrams are then counted as failed, droppable or not, and Flush succeeds at once because
// nothing waits.
TEST(BatchSender, AClosedSenderCountsItsSendsAsFailures) {
  UdpBatchSender sender;
  TraceCapture trace;
  sender.Open(9999, (std::string(70, 'x') + ".invalid").c_str());
  EXPECT_FALSE(sender.IsOpen());
  DatagramBatch batch;
  Append(&batch, 'e', 1);
  Append(&batch, 'c', 2);
  sender.QueueFrame(&batch);
  EXPECT_EQ(sender.Stats().sendFailures, 2u);
  EXPECT_TRUE(trace.Contains("cannot send data -1 \n"));
  EXPECT_TRUE(sender.Flush(10));
}

// Through the game's own send operations: only the scope's stream may go.
TEST(SoundPeer, OnlyTheCoordinateCuesOfAFrameAreDroppable) {
  LoopbackSocket sound;
  ASSERT_TRUE(sound.ok());
  // Set before OpenPeers, so that the sound link is opened towards the test socket.
  OscSettings.soundPort = sound.port();
  ClosePeers();
  OpenPeers();
  const CueSink& peers = NetworkCueSink();
  // Only the X and Y cues carry the final true; the plain scope cue leaves it out and must survive
  // a drop.
  const LevelCue scopeX = {"oscisound_x", -1, 0, true}, scopeY = {"oscisound_y", -1, 0, true}, scope = {"oscisound"};
  // The link is shared by the whole program, so the counts are compared as differences from this
  // point.
  const BatchSendStats before = SoundPeerLink().Stats();
  SoundPeerLink().Hold(true);
  for (int frame = 0; frame < 2; ++frame) {
    peers.singleSound("cave", frame, {});
    peers.soundCue(scopeX, 0.25f);
    peers.soundCue(scopeY, 0.5f);
    peers.soundCue(scope, 0.75f);
    // Marks the frame boundary: the first frame waits whole, and the second finds it waiting and
    // loses its X and Y.
    EndPeerFrame();
  }
  SoundPeerLink().Hold(false);
  ASSERT_TRUE(FlushPeers());
  EXPECT_EQ(SoundPeerLink().Stats().framesDropped - before.framesDropped, 1u);
  EXPECT_EQ(SoundPeerLink().Stats().datagramsDropped - before.datagramsDropped, 2u) << "the second frame's pair";
  std::vector<Bytes> want = {Str("/mezrin/level1/cave") + Int(0),
                             Str("/mezrin/level1/oscisound_x") + Float(0.25f),
                             Str("/mezrin/level1/oscisound_y") + Float(0.5f),
                             Str("/mezrin/level1/oscisound") + Float(0.75f),
                             Str("/mezrin/level1/cave") + Int(1),
                             Str("/mezrin/level1/oscisound") + Float(0.75f)};
  EXPECT_EQ(sound.ReceiveAll(), want);
  ClosePeers();
  // Puts the defaults back so that later tests do not inherit this socket's port.
  OscSettings = OscOptions{};
}

}  // namespace
