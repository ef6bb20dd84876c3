/*
 * Sorts a packet by its first bytes: a bundle is walked element by element, with ParsePacket
 * calling itself on each, while a message has its address stored and its arguments handed to one
 * of two readers. TypeTaggedArgs follows a tag string, and HeuristicallyTypeGuessedArgs judges
 * each word by its value. Both step in 4-byte words and use IsNiceString to vet a string before
 * DataAfterAlignedString moves past it. The parser keeps no state: the messages of a bundle all
 * write to the same OscMessage, each replacing the address and adding to the arguments.
 */
#include "osc/osc_parser.h"

#include <bit>
#include <cstring>
#include <string>

#include "core/trace.h"

namespace {

// Built from shifts, so neither the host's byte order nor the alignment of p matters; four bytes
// must be readable. 00 00 01 02 gives 258.
uint32_t ReadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The untyped scan shows an unknown word as the bytes read in the order of the
// machine the installation ran on.
uint32_t ReadLittleEndian(const uint8_t* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

bool IsPrintable(uint8_t c) { return c >= 0x20 && c <= 0x7e; }

}  // namespace

void OSC_Parser::ParsePacket(const uint8_t* data, int32_t size, OscMessage* message) {
  // Later reads take whole words without checking for a partial one, which is sound only while
  // every size is a multiple of 4.
  if (size < 0 || size % 4 != 0) {
    TraceLog("OSC_Parser->ParsePacket: packet size (%d) not a multiple of 4 bytes: dropping", size);
    return;
  }
  // The eight bytes compared include the literal's terminating zero, so a longer name such as
  // "#bundles" does not match.
  if (size >= 8 && std::memcmp(data, "#bundle", 8) == 0) {
    if (size < 16) {
      TraceLog("OSC_Parser->ParsePacket: Bundle message too small (%d bytes) for time tag", size);
      return;
    }
    // The time tag is ignored: every element is acted on as it arrives.
    int32_t i = 16;
    while (i < size) {
      int32_t n = static_cast<int32_t>(ReadBigEndian(data + i));
      // A negative multiple of 4, such as -4, passes this test and is caught by the next.
      if (n % 4 != 0) {
        TraceLog("OSC_Parser->ParsePacket: Bad size count %d in bundle (not a multiple of 4)", n);
        return;
      }
      // The sum is made in 64 bits because a count near the 32-bit limit would overflow. With size
      // 32 and i at 16, n may be at most 12: 16 + 4 + 12 = 32.
      if (n < 0 || int64_t{i} + 4 + n > size) {
        TraceLog("OSC_Parser->ParsePacket: Bad size count %d in bundle (only %d bytes left in entire bundle)", n,
                 size - i - 4);
        return;
      }
      // An element may itself be a bundle. The recursion ends because each level is at least 20
      // bytes shorter, and an element dropped inside does not stop this loop.
      ParsePacket(data + i + 4, n, message);
      i += 4 + n;
    }
    return;
  }

  const void* zero = std::memchr(data, 0, static_cast<size_t>(size));
  size_t nameLength =
      zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : static_cast<size_t>(size);
  message->address.assign(reinterpret_cast<const char*>(data), nameLength);

  const uint8_t* end = data + size;
  const uint8_t* args = DataAfterAlignedString(data, end);
  if (args == nullptr) {
    TraceLog("OSC_Parser->ParsePacket: Bad message name string, dropping entire message");
    return;
  }
  // Both ends lie on word boundaries, so a rest other than 0 is at least 4 bytes and args[1] can
  // be read.
  int32_t rest = static_cast<int32_t>(end - args);
  if (rest == 0) return;
  if (args[0] != ',') {
    HeuristicallyTypeGuessedArgs(args, rest, false, message);
  } else if (args[1] == ',') {
    // Two commas are an escaped comma at the start of an untyped string, not a tag string.
    HeuristicallyTypeGuessedArgs(args, rest, true, message);
  } else {
    TypeTaggedArgs(args, rest, message);
  }
}

const uint8_t* OSC_Parser::DataAfterAlignedString(const uint8_t* string, const uint8_t* end) {
  if ((end - string) % 4 != 0) {
    TraceLog("OSC_Parser->DataAfterAlignedString: Error, bad boundary");
    return nullptr;
  }
  const uint8_t* p = string;
  while (p < end && *p != 0) ++p;
  if (p == end) {
    TraceLog("OSC_Parser->DataAfterAlignedString: Error, unreasonably long string");
    return nullptr;
  }
  // The first step passes the terminator, then the padding must be zero up to a multiple of 4
  // counted from string: "abc" takes 4 bytes, "abcd" takes 8.
  for (++p; (p - string) % 4 != 0; ++p) {
    if (p >= end) {
      TraceLog("OSC_Parser->DataAfterAlignedString: Error, unreasonably long string");
      return nullptr;
    }
    if (*p != 0) {
      TraceLog("OSC_Parser->DataAfterAlignedString: Error, incorrectly padded string.");
      return nullptr;
    }
  }
  return p;
}

// Fails without a trace on ordinary non-text, since guessing tries it on arbitrary words. Success
// means DataAfterAlignedString returns a position for the same arguments, which the callers rely
// on.
bool OSC_Parser::IsNiceString(const uint8_t* string, const uint8_t* end) {
  if ((end - string) % 4 != 0) {
    TraceLog("OSC_Parser->IsNiceString: Internal error: IsNiceString: bad boundary");
    return false;
  }
  const uint8_t* p = string;
  while (p < end && *p != 0) {
    if (!IsPrintable(*p)) return false;
    ++p;
  }
  // Also refuses an empty range, as when a string tag has no data left.
  if (p == end) return false;
  for (++p; (p - string) % 4 != 0; ++p)
    if (p >= end || *p != 0) return false;
  return true;
}

void OSC_Parser::HeuristicallyTypeGuessedArgs(const uint8_t* data, int32_t size, bool skipComma, OscMessage* message) {
  const uint8_t* end = data + size;
  int32_t words = size / 4;
  int32_t i = 0;
  while (i < words) {
    const uint8_t* at = data + 4 * i;
    uint32_t word = ReadBigEndian(at);
    int32_t asInt = static_cast<int32_t>(word);
    float asFloat = std::bit_cast<float>(word);
    // The integer test comes first: a float 0.0 arrives as the integer 0.
    if (asInt >= -1000 && asInt <= 1000000) {
      message->Append(kOscInt32, word);
      TraceDetail("OSC_Parser::HeuristicallyTypeGuessedArgs: Added intetger value");
    } else if (asFloat >= -1000.0f && asFloat <= 1000000.0f && (asFloat <= 0.0f || asFloat >= 0.000001f)) {
      message->Append(kOscFloat32, word);
      TraceDetail("OSC_Parser::HeuristicallyTypeGuessedArgs: Added float value");
    } else if (IsNiceString(at, end)) {
      const char* text = reinterpret_cast<const char*>(at);
      if (skipComma && i == 0) ++text;  // the escaping comma is not part of the string
      TraceDetail("OSC_Parser->HeuristicallyTypeGuessedArgs: [A string] \"%s\" ", text);
      // Strings are only counted and traced; their text is not stored in the message.
      ++message->strings;
      // Jumps over the whole string, so the increment below must be skipped: "abcd" at word 2
      // continues at word 4.
      i = static_cast<int32_t>(DataAfterAlignedString(at, end) - data) / 4;
      continue;
    } else {
      TraceDetail("OSC_Parser->HeuristicallyTypeGuessedArgs: 0x%x", ReadLittleEndian(at));
    }
    ++i;
  }
}

void OSC_Parser::TypeTaggedArgs(const uint8_t* data, int32_t size, OscMessage* message) {
  const uint8_t* end = data + size;
  // A tag string that is unprintable or badly padded is not trusted for types; everything from the
  // comma on is guessed instead.
  if (!IsNiceString(data, end)) {
    HeuristicallyTypeGuessedArgs(data, size, false, message);
    return;
  }
  const uint8_t* arg = DataAfterAlignedString(data, end);
  // A tag whose value would run past the end of the message ends the list:
  // the sender announced more than it sent.
  auto fits = [&](char tag, int32_t bytes) {
    if (end - arg >= bytes) return true;
    TraceLog("OSC_Parser::TypeTaggedArgs: [Argument data for type tag %c runs past the end of the message]", tag);
    return false;
  };
  for (const uint8_t* tag = data + 1; *tag != 0; ++tag) {
    char t = static_cast<char>(*tag);
    switch (t) {
      case 'i':
      case 'c':
      case 'm':
      case 'r':
        if (!fits(t, 4)) return;
        message->Append(kOscInt32, ReadBigEndian(arg), true);
        arg += 4;
        break;
      case 'f':
        if (!fits(t, 4)) return;
        message->Append(kOscFloat32, ReadBigEndian(arg), true);
        arg += 4;
        break;
      case 'h':
      case 't':
        if (!fits(t, 8)) return;
        TraceDetail("OSC_Parser::TypeTaggedArgs: [A 64-bit int]");
        // The value itself is not read: a 0 is appended in its place, and the 8 bytes are skipped
        // so that the next tag finds its data.
        message->Append(kOscInt64, 0, true);
        arg += 8;
        break;
      case 'd':
        if (!fits(t, 8)) return;
        TraceDetail("OSC_Parser::TypeTaggedArgs: [A 64-bit float]");
        message->Append(kOscFloat64, 0, true);
        arg += 8;
        break;
      case 's':
      case 'S':
        if (!IsNiceString(arg, end)) {
          TraceLog("OSC_Parser::TypeTaggedArgs: Type tag said this arg is a string but it's not!");
          return;
        }
        TraceDetail("OSC_Parser::TypeTaggedArgs: [A string] \"%s\" ", reinterpret_cast<const char*>(arg));
        ++message->strings;
        arg = DataAfterAlignedString(arg, end);
        break;
      case 'T':
        message->Append(kOscBoolean, 1, true);
        break;
      case 'F':
        message->Append(kOscBoolean, 0, true);
        break;
      case 'N':
        message->Append(kOscNil, 0, true);
        break;
      case 'I':
        message->Append(kOscInfinitum, 0, true);
        break;
      // The size of an unknown tag's data is unknown too, so nothing after it could be located.
      default:
        TraceLog("OSC_Parser::TypeTaggedArgs: [Unrecognized type tag %c]", t);
        return;
    }
  }
}
