// The one way a floating-point value becomes an integer. Values from the
// network or from a long stall can be huge, infinite or NaN; a plain cast of
// those is undefined behaviour, so they saturate instead.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates towards zero; NaN gives 0, values beyond the int32 range give its ends.
constexpr int32_t SaturatingTrunc(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
