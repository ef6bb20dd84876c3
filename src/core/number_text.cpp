/*
 * Reads a signed decimal number digit by digit and stores it only after every check has passed.
 */
#include "core/number_text.h"

bool ParseInteger(const std::string& text, int64_t minimum, int64_t maximum, int64_t* out) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // Stops empty text and a lone sign.
  if (at == text.size()) return false;
  // The magnitude is gathered unsigned, so INT64_MIN's is reachable and an
  // overflow is seen before it happens.
  const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX};
  uint64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests magnitude * 10 + digit > limit without overflowing: after 922337203685477580, a
    // positive number may take 7 but not 8.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (value < minimum || value > maximum) return false;
  *out = value;
  return true;
}
