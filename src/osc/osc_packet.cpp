/*
 * Writes OSC fields one after another into a caller's buffer, moving writePosition past each. Both
 * writing helpers test the free space first, so a field that does not fit leaves the packet
 * unchanged. The caller keeps the order of address, tags and arguments; only a second address is
 * refused, until ResetPacket.
 */
#include "osc/osc_packet.h"

#include <bit>
#include <cstring>

namespace {
// Shared by all packets, and a later success does not clear it.
const char* gLastError = "";

int32_t WriteAlignedString(OscPacket* packet, const char* text) {
  int32_t length = PaddedLength(text);
  if (packet->FreeSpace() < length) {
    gLastError = "buffer overflow";
    return kPacketOverflow;
  }
  size_t characters = std::strlen(text);
  std::memcpy(packet->writePosition, text, characters);
  // Writes the terminator and the padding together: "abc" gets one zero, "abcd" gets four.
  std::memset(packet->writePosition + characters, 0, static_cast<size_t>(length) - characters);
  packet->writePosition += length;
  return kPacketOk;
}

int32_t WriteWord(OscPacket* packet, uint32_t word) {
  if (packet->FreeSpace() < 4) {
    gLastError = "buffer overflow";
    return kPacketOverflow;
  }
  uint8_t* p = packet->writePosition;
  // Shifting puts the high byte first whatever the host's byte order.
  p[0] = static_cast<uint8_t>(word >> 24);
  p[1] = static_cast<uint8_t>(word >> 16);
  p[2] = static_cast<uint8_t>(word >> 8);
  p[3] = static_cast<uint8_t>(word);
  packet->writePosition += 4;
  return kPacketOk;
}
}  // namespace

void InitPacket(OscPacket* packet, int32_t size, uint8_t* buffer) {
  packet->buffer = buffer;
  packet->size = size;
  ResetPacket(packet);
}

void ResetPacket(OscPacket* packet) {
  packet->writePosition = packet->buffer;
  packet->state = 0;
}

int32_t PaddedLength(const char* text) {
  int32_t length = static_cast<int32_t>(std::strlen(text));
  return (length / 4 + 1) * 4;
}

int32_t WriteAddress(OscPacket* packet, const char* address) {
  if (packet->state == 1) {
    gLastError = "This packet is not a bundle, so you can't write another address";
    return kPacketHasAddress;
  }
  int32_t result = WriteAlignedString(packet, address);
  // Set only on success, so after an overflow a shorter address can still be written.
  if (result == kPacketOk) packet->state = 1;
  return result;
}

int32_t WriteTypeTags(OscPacket* packet, const char* tags) { return WriteAlignedString(packet, tags); }

int32_t WriteIntArg(OscPacket* packet, int32_t value) { return WriteWord(packet, static_cast<uint32_t>(value)); }

// The float's bits go out unchanged: 1.0f is sent as 3F 80 00 00.
int32_t WriteFloatArg(OscPacket* packet, float value) { return WriteWord(packet, std::bit_cast<uint32_t>(value)); }

int32_t WriteStringArg(OscPacket* packet, const char* text) { return WriteAlignedString(packet, text); }

const char* OscPacketLastError() { return gLastError; }
