/*
 * Checks the writer that builds one OSC message in a buffer supplied by the caller. InitPacket
 * ties the packet to the buffer and its capacity, the address goes in first, then optional type
 * tags and the arguments, and ResetPacket makes the packet ready for another message. Results are
 * compared byte for byte, and at the end by parsing the message back.
 */
#include "osc/osc_packet.h"

#include <gtest/gtest.h>

#include "osc/osc_parser.h"
#include "osc/osc_test_support.h"

namespace {

// The bytes from the start of the buffer up to the write position, without the unused rest.
Bytes Written(const OscPacket& packet) { return Bytes(packet.buffer, packet.writePosition); }

// A length that is already a multiple of four still grows by four: "abc" fits in 4 with its zero,
// "abcd" needs 8.
TEST(OscPacket, PaddedLengthAlwaysLeavesAZeroByte) {
  const std::pair<const char*, int32_t> cases[] = {{"", 4}, {"ab", 4}, {"abc", 4}, {"abcd", 8}, {"abcde", 8}};
  for (const auto& [text, length] : cases) EXPECT_EQ(PaddedLength(text), length) << '"' << text << '"';
}

TEST(OscPacket, UntypedAirJetMessageMatchesTheWire) {
  uint8_t buffer[1024];
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  ASSERT_EQ(WriteAddress(&packet, "/mezrin/player1/pneu1"), kPacketOk);
  ASSERT_EQ(WriteIntArg(&packet, 1), kPacketOk);
  // The address has 21 characters and three zeros pad it to 24; the integer makes 28.
  Bytes expected = Raw("/mezrin/player1/pneu1") + Bytes{0, 0, 0} + Bytes{0, 0, 0, 1};
  EXPECT_EQ(Written(packet), expected);
  EXPECT_EQ(packet.Length(), 28);
  EXPECT_EQ(packet.state, 1);
}

TEST(OscPacket, ArgumentsAreBigEndian) {
  uint8_t buffer[64];
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  WriteAddress(&packet, "/abc");
  WriteIntArg(&packet, -1);
  WriteFloatArg(&packet, 0.5f);
  WriteIntArg(&packet, 0x01020304);
  // 0.5f has the bits 0x3f000000, so its first byte on the wire is 0x3f.
  Bytes expected = Str("/abc") + Bytes{0xff, 0xff, 0xff, 0xff} + Bytes{0x3f, 0, 0, 0} + Bytes{1, 2, 3, 4};
  EXPECT_EQ(Written(packet), expected);
}

TEST(OscPacket, ASecondAddressIsRefusedUntilReset) {
  uint8_t buffer[64];
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  WriteAddress(&packet, "/a");
  EXPECT_EQ(WriteAddress(&packet, "/b"), kPacketHasAddress);
  EXPECT_STREQ(OscPacketLastError(), "This packet is not a bundle, so you can't write another address");
  // The refused address adds nothing: "/a" and its two zeros are still the whole packet.
  EXPECT_EQ(packet.Length(), 4);
  ResetPacket(&packet);
  EXPECT_EQ(packet.state, 0);
  EXPECT_EQ(packet.Length(), 0);
  EXPECT_EQ(WriteAddress(&packet, "/b"), kPacketOk);
  EXPECT_EQ(Written(packet), Str("/b"));
}

TEST(OscPacket, OverflowWritesNothing) {
  uint8_t buffer[12] = {};
  OscPacket packet;
  // The packet is told of 8 bytes while the array has 12, so a write past the capacity would show
  // in buffer[8] without leaving the array.
  InitPacket(&packet, 8, buffer);
  EXPECT_EQ(WriteAddress(&packet, "/abcdefg"), kPacketOverflow);  // needs 12
  EXPECT_STREQ(OscPacketLastError(), "buffer overflow");
  EXPECT_EQ(packet.Length(), 0);
  EXPECT_EQ(packet.state, 0);
  EXPECT_EQ(buffer[0], 0);

  // The failed write left the state at 0, so an address is still accepted.
  ASSERT_EQ(WriteAddress(&packet, "/abc"), kPacketOk);  // 8: the packet is full
  EXPECT_EQ(WriteIntArg(&packet, 7), kPacketOverflow);
  EXPECT_EQ(WriteFloatArg(&packet, 7.0f), kPacketOverflow);
  EXPECT_EQ(packet.Length(), 8);
  EXPECT_EQ(buffer[8], 0);
}

TEST(OscPacket, BuiltMessagesParseBack) {
  uint8_t buffer[64];
  OscPacket packet;
  InitPacket(&packet, sizeof buffer, buffer);
  struct Case {
    bool typed;
    bool isFloat;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    ResetPacket(&packet);
    WriteAddress(&packet, "/mezrin/level1/noise");
    // The tags must come between the address and the argument.
    if (c.typed) WriteTypeTags(&packet, c.isFloat ? ",f" : ",i");
    if (c.isFloat)
      WriteFloatArg(&packet, 0.25f);
    else
      WriteIntArg(&packet, 64);
    OscMessage message;
    OSC_Parser().ParsePacket(packet.buffer, packet.Length(), &message);
    EXPECT_EQ(message.address, "/mezrin/level1/noise");
    ASSERT_EQ(message.ArgumentCount(), 1);
    // Without tags the parser has to guess; 64 is within the range it takes for an integer.
    EXPECT_EQ(message.arguments[0].type, c.isFloat ? kOscFloat32 : kOscInt32);
    EXPECT_EQ(message.arguments[0].value, c.isFloat ? std::bit_cast<uint32_t>(0.25f) : 64u);
  }
}

}  // namespace
