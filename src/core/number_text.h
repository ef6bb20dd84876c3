// Whole numbers written as text, as settings, input scripts and demos give
// them: one reading for all, so a value means the same wherever it is typed.
#pragma once

#include <cstdint>
#include <string>

// An optional sign and decimal digits, nothing before or after (no space,
// no NUL byte), within [minimum, maximum]. False leaves *out alone.
bool ParseInteger(const std::string& text, int64_t minimum, int64_t maximum, int64_t* out);
