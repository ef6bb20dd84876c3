#include <gtest/gtest.h>

#include <cerrno>

#include "core/trace.h"
#include "osc/osc_test_support.h"
#include "osc/udp_listener.h"
#include "osc/udp_sender.h"

namespace {

const std::string kWaiting = "UDPListener->listen: Waiting for message...";

// A listener on a loopback port of its own, ready to receive.
class ListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_.Configure(0, 1024);
    listener_.SetBindAddress("127.0.0.1");
    listener_.SetCloseWait(0);
    ASSERT_EQ(listener_.listen(), 0);
    ASSERT_EQ(listener_.SetNonBlocking(), 0);
    port_ = listener_.BoundPort();
    ASSERT_NE(port_, 0);
    ASSERT_TRUE(peer_.ok());
  }

  // Sends the datagram and waits until the listener's socket has it.
  int32_t SendAndReceive(const Bytes& data, OscMessage* message) {
    EXPECT_TRUE(peer_.SendTo(port_, data));
    EXPECT_TRUE(listener_.WaitForDatagram(2000));
    return listener_.ReceiveDatagram(message);
  }

  UDPListener listener_{9000};
  LoopbackSocket peer_;
  int port_ = 0;
};

TEST_F(ListenerTest, NothingWaitingReturnsAtOnce) {
  OscMessage message;
  TraceCapture trace;
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 0);
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                               kWaiting, "UDPListener->listen: recvfrom() failed (" + std::to_string(EAGAIN) + ")\n"}));
}

TEST_F(ListenerTest, EmptyDatagramIsTakenAndLeavesTheMessageAlone) {
  OscMessage message;
  message.address = "/kept";
  TraceCapture trace;
  EXPECT_EQ(SendAndReceive({}, &message), 1);
  EXPECT_EQ(message.address, "/kept");
  EXPECT_EQ(message.ArgumentCount(), 0);
  EXPECT_TRUE(trace.Contains("UDPListener->listen: size of data was 0"));
}

TEST_F(ListenerTest, DatagramsUpToTheBufferSizeAreParsedWithAZeroAfterThem) {
  for (size_t size : {1020u, 1024u}) {
    // An untyped message: the address, then integer words up to the size.
    Bytes data = Str("/n");
    for (int32_t i = 0; data.size() < size; ++i) data = data + Int(i);
    OscMessage message;
    TraceCapture trace;
    ASSERT_EQ(SendAndReceive(data, &message), 1) << size;
    EXPECT_EQ(listener_.ReceivedLength(), static_cast<int32_t>(size));
    EXPECT_EQ(Bytes(listener_.Buffer(), listener_.Buffer() + size), data);
    EXPECT_EQ(listener_.Buffer()[size], 0);
    EXPECT_EQ(message.address, "/n");
    EXPECT_EQ(message.ArgumentCount(), static_cast<int32_t>(size / 4 - 1));
    EXPECT_TRUE(trace.Contains("UDPListener->listen: received " + std::to_string(size) + " bytes from 127.0.0.1"));
    EXPECT_STREQ(listener_.SenderText(), "127.0.0.1");
  }
}

TEST_F(ListenerTest, ADatagramLargerThanTheBufferIsLost) {
  Bytes big = Str("/big");
  while (big.size() < 1028) big = big + Int(1);
  OscMessage message;
  TraceCapture trace;
  {
    OrderedSends sends;
    EXPECT_TRUE(peer_.SendTo(port_, big));
    EXPECT_TRUE(peer_.SendTo(port_, Str("/next") + Int(2)));
    ASSERT_TRUE(sends.AllArrived());
  }
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 0);
  EXPECT_TRUE(trace.Contains("UDPListener->listen: recvfrom() failed (" + std::to_string(EMSGSIZE) + ")\n"));
  EXPECT_EQ(message.address, "");
  EXPECT_EQ(message.ArgumentCount(), 0);
  // The cut datagram is gone; the next one arrives whole.
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 1);
  EXPECT_EQ(message.address, "/next");
}

TEST_F(ListenerTest, OnlyAllowedSendersGetThrough) {
  LoopbackSocket tracker("127.0.0.2");
  ASSERT_TRUE(tracker.ok());
  listener_.SetAllowedSenders({"127.0.0.2"});
  OscMessage message;
  TraceCapture trace;
  {
    OrderedSends sends;
    EXPECT_TRUE(peer_.SendTo(port_, Str("/stranger") + Int(1)));
    EXPECT_TRUE(tracker.SendTo(port_, Str("/tracker") + Int(2)));
    ASSERT_TRUE(sends.AllArrived());
  }
  // The stranger's datagram is dropped and the tracker's, waiting behind it, taken.
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 1);
  EXPECT_EQ(message.address, "/tracker");
  EXPECT_TRUE(trace.Contains("UDPListener->listen: dropped 16 bytes from 127.0.0.1 (not an allowed sender)"));

  // A list of nothing but bad entries still keeps strangers out.
  listener_.SetAllowedSenders({"not-an-address"});
  EXPECT_TRUE(trace.Contains("UDPListener->listen: bad allowed sender address 'not-an-address'"));
  EXPECT_TRUE(tracker.SendTo(port_, Str("/tracker") + Int(3)));
  ASSERT_TRUE(listener_.WaitForDatagram(2000));
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 0);
}

// A stranger's flood waiting in front of the tracker is read away within
// one receive: it does not use up the pass's datagrams.
TEST_F(ListenerTest, StrangersWaitingInFrontOfTheTrackerAreAllReadAway) {
  LoopbackSocket tracker("127.0.0.2");
  ASSERT_TRUE(tracker.ok());
  listener_.SetAllowedSenders({"127.0.0.2"});
  // Time the thread spends waiting for a processor counts against the budget;
  // this case is about the count.
  listener_.SetDropBudget(std::chrono::seconds(10));
  constexpr int kStrangers = 100;  // more than a receive used to drop
  {
    OrderedSends sends;
    for (int i = 0; i < kStrangers; ++i)
      ASSERT_TRUE(peer_.SendTo(port_, Str("/mezrin/player1/xy") + Float(1) + Float(1)));
    ASSERT_TRUE(tracker.SendTo(port_, Str("/tracker") + Int(2)));
    ASSERT_TRUE(sends.AllArrived());
  }
  OscMessage message;
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 1);
  EXPECT_EQ(message.address, "/tracker");
  EXPECT_EQ(listener_.StrangersDropped(), static_cast<uint64_t>(kStrangers));
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 0) << "the socket is empty";
}

// With its budget spent a receive leaves the rest of a flood waiting, and the
// next receive goes on where it stopped.
TEST_F(ListenerTest, DroppingEndsWhenItsBudgetIsSpent) {
  LoopbackSocket tracker("127.0.0.2");
  ASSERT_TRUE(tracker.ok());
  listener_.SetAllowedSenders({"127.0.0.2"});
  listener_.SetDropBudget(std::chrono::microseconds(0));
  {
    OrderedSends sends;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(peer_.SendTo(port_, Str("/stranger") + Int(i)));
    ASSERT_TRUE(tracker.SendTo(port_, Str("/tracker") + Int(2)));
    ASSERT_TRUE(sends.AllArrived());
  }
  OscMessage message;
  for (uint64_t dropped = 1; dropped <= 3; ++dropped) {
    EXPECT_EQ(listener_.ReceiveDatagram(&message), 0);
    EXPECT_EQ(listener_.StrangersDropped(), dropped);
  }
  EXPECT_EQ(listener_.ReceiveDatagram(&message), 1);
  EXPECT_EQ(message.address, "/tracker");
}

TEST(UdpListener, FailedOpenMakesEveryReceiveFail) {
  LoopbackSocket taken;
  UDPListener listener(9000);
  listener.SetCloseWait(0);
  listener.Configure(taken.port(), 1024);
  listener.SetBindAddress("127.0.0.1");
  TraceCapture trace;
  EXPECT_EQ(listener.listen(), 1);
  EXPECT_TRUE(trace.Contains("UDPListener->listen: binding socket failed (" + std::to_string(EADDRINUSE) + ")\n"));
  OscMessage message;
  EXPECT_EQ(listener.ReceiveDatagram(&message), 0);

  listener.SetBindAddress("nowhere");
  EXPECT_EQ(listener.listen(), 1);
  EXPECT_TRUE(trace.Contains("UDPListener->listen: bad listen address 'nowhere'\n"));
  EXPECT_EQ(listener.Close(), 0);
  EXPECT_EQ(trace.Lines().back(), "UDPListener->listen: bye");
}

TEST(UdpListener, CloseGivesThePortBack) {
  UDPListener listener(9000);
  listener.SetCloseWait(0);
  listener.Configure(0, 64);
  ASSERT_EQ(listener.listen(), 0);
  int port = listener.BoundPort();
  listener.Close();
  EXPECT_EQ(listener.BoundPort(), 0);
  listener.Configure(port, 64);
  EXPECT_EQ(listener.listen(), 0);
  EXPECT_EQ(listener.BoundPort(), port);
  listener.Close();
}

TEST(UdpSender, SendsThePacketAsOneDatagram) {
  LoopbackSocket receiver;
  UdpSender sender;
  OpenSender(&sender, receiver.port(), "127.0.0.1");
  ASSERT_GE(sender.socket, 0);
  uint8_t buffer[64];
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  WriteAddress(&packet, "/x");
  WriteIntArg(&packet, 5);
  EXPECT_EQ(SendPacket(&sender, &packet), 1);
  EXPECT_EQ(sender.lastResult, 8);
  Bytes got;
  ASSERT_TRUE(receiver.Receive(&got));
  EXPECT_EQ(got, Str("/x") + Int(5));

  // Opening again leaves the sender as it was.
  int socket = sender.socket;
  OpenSender(&sender, 1, "127.0.0.1");
  EXPECT_EQ(sender.socket, socket);
}

TEST(UdpSender, AnUnknownHostLeavesItClosedAndSendsFailHarmlessly) {
  // A label longer than 63 characters cannot be resolved, and is refused before any query is sent.
  std::string host(70, 'x');
  host += ".invalid";
  UdpSender sender;
  TraceCapture trace;
  OpenSender(&sender, 9, host.c_str());
  EXPECT_EQ(sender.socket, -1);
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"unknown host '" + host + "' \n"});
  uint8_t buffer[8] = {};
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  WriteAddress(&packet, "/x");
  EXPECT_EQ(SendPacket(&sender, &packet), 1);
  EXPECT_EQ(trace.Lines().back(), "cannot send data -1 \n");
}

}  // namespace
