// Any datagram at all goes through the parser without reading outside it,
// without undefined behaviour, and without more arguments than it has bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "osc/osc_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  QuietTrace();
  OscMessage message;
  OSC_Parser().ParsePacket(data, static_cast<int32_t>(size), &message);
  if (message.ArgumentCount() > static_cast<int32_t>(size)) __builtin_trap();
  if (message.address.size() > size) __builtin_trap();
  return 0;
}
