// Turns the bytes of one received datagram into an OscMessage. Reads OSC 1.0
// messages and bundles, typed and in the older untyped form, whose argument
// types are guessed from the values. Problems never reach the caller: each is
// traced, and the bad packet, message or argument list is dropped or cut short
// while what was parsed before it stays.
#pragma once

#include <cstdint>

#include "osc/osc_message.h"

class OSC_Parser {
 public:
  void ParsePacket(const uint8_t* data, int32_t size, OscMessage* message);

  // The position just after the aligned string at string, which must end at
  // or before end; null when there is no such string.
  const uint8_t* DataAfterAlignedString(const uint8_t* string, const uint8_t* end);
  // True when an aligned string of printable characters starts at string and
  // ends at or before end.
  bool IsNiceString(const uint8_t* string, const uint8_t* end);
  void HeuristicallyTypeGuessedArgs(const uint8_t* data, int32_t size, bool skipComma, OscMessage* message);
  void TypeTaggedArgs(const uint8_t* data, int32_t size, OscMessage* message);
};
