// Builds one OSC message into a caller's buffer: the aligned address and
// 32-bit big-endian arguments. The installation's peers speak the untyped form
// (no type-tag string); WriteTypeTags adds one for current OSC software.
#pragma once

#include <cstdint>

enum OscPacketResult : int32_t {
  kPacketOk = 0,
  kPacketOverflow = 1,
  kPacketHasAddress = 7,  // a packet holds one message; bundles are never built
};

struct OscPacket {
  uint8_t* buffer = nullptr;  // the caller's block, not owned
  int32_t size = 0;
  uint8_t* writePosition = nullptr;
  int32_t state = 0;  // 0 empty, 1 holds a message

  int32_t Length() const { return static_cast<int32_t>(writePosition - buffer); }
  int32_t FreeSpace() const { return size - Length(); }
};

void InitPacket(OscPacket* packet, int32_t size, uint8_t* buffer);
void ResetPacket(OscPacket* packet);
// The smallest multiple of 4 greater than the text's length.
int32_t PaddedLength(const char* text);
int32_t WriteAddress(OscPacket* packet, const char* address);
// An aligned type-tag string such as ",i", written after the address.
int32_t WriteTypeTags(OscPacket* packet, const char* tags);
int32_t WriteIntArg(OscPacket* packet, int32_t value);
int32_t WriteFloatArg(OscPacket* packet, float value);
// A string argument (after a type-tag string that says 's'), zero-padded.
int32_t WriteStringArg(OscPacket* packet, const char* text);

// The text of the most recent builder failure; empty before the first.
const char* OscPacketLastError();
