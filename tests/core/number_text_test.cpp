#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// One reading of whole numbers for settings, scripts and demos: signs and
// digits only, the range's ends included, no overflow, and nothing taken
// from a text that goes on after the number (a NUL, a space, a letter).
TEST(ParseInteger, ReadsOnlyAWholeSignedDecimalWithinItsRange) {
  using std::string;
  struct Case {
    string text;
    int64_t minimum, maximum;
    bool read;
    int64_t value;
  } cases[] = {
      {"0", 0, 10, true, 0},
      {"10", 0, 10, true, 10},
      {"11", 0, 10, false, 0},
      {"-1", 0, 10, false, 0},
      {"-7", -10, 10, true, -7},
      {"+7", 0, 10, true, 7},
      {"-0", 0, 0, true, 0},
      {"007", 0, 10, true, 7},
      {"4294967295", 0, UINT32_MAX, true, 4294967295},
      {"4294967296", 0, UINT32_MAX, false, 0},
      {"9223372036854775807", 0, INT64_MAX, true, INT64_MAX},
      {"9223372036854775808", 0, INT64_MAX, false, 0},
      {"-9223372036854775808", INT64_MIN, 0, true, INT64_MIN},
      {"-9223372036854775809", INT64_MIN, 0, false, 0},
      {"99999999999999999999999", 0, INT64_MAX, false, 0},
      {"", 0, 10, false, 0},
      {"-", -10, 10, false, 0},
      {"+", 0, 10, false, 0},
      {"--1", -10, 10, false, 0},
      {" 5", 0, 10, false, 0},
      {"5 ", 0, 10, false, 0},
      {"5x", 0, 10, false, 0},
      {"0x10", 0, 100, false, 0},
      {"1e3", 0, 10000, false, 0},
      {"3.0", 0, 10, false, 0},
      {string("33\0", 3), 0, 100, false, 0},
      {string("33\0 1", 5), 0, 100, false, 0},
      {string("\0", 1), 0, 100, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    int64_t value = 12345;
    EXPECT_EQ(ParseInteger(c.text, c.minimum, c.maximum, &value), c.read);
    EXPECT_EQ(value, c.read ? c.value : 12345) << "a refused text leaves the value alone";
  }
}

}  // namespace
