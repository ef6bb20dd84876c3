// One received datagram, flattened: the address of the last message parsed
// into it and every argument of every message, in order.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

enum OscArgumentType : int32_t {
  kOscNil = 1,
  kOscBoolean = 2,
  kOscInt32 = 3,  // also characters, MIDI messages and colours
  kOscFloat32 = 4,
  kOscFloat64 = 5,  // the value itself is skipped
  kOscInt64 = 6,    // 64-bit integers and time tags; the value is skipped
  kOscInfinitum = 7,
};

struct OscArgument {
  uint32_t value = 0;  // host order; a float is held as its bits
  int32_t type = kOscNil;
  // The sender's type-tag string named the type; otherwise it was guessed
  // from the value, and the word may as well be a float's bits.
  bool tagged = false;

  float AsFloat() const { return std::bit_cast<float>(value); }
  int32_t AsInt() const { return static_cast<int32_t>(value); }
};

struct OscMessage {
  std::string address;
  std::vector<OscArgument> arguments;
  // String arguments hold no OscArgument; they are only counted.
  int32_t strings = 0;

  int32_t ArgumentCount() const { return static_cast<int32_t>(arguments.size()); }
  void Append(int32_t type, uint32_t value, bool tagged = false) {
    arguments.push_back(OscArgument{value, type, tagged});
  }
};
