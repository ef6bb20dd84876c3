/*
 * Appends one ,"key":value pair to a line of JSON, whose first field must already be there because
 * of the comma.
 */
#include "core/state_log.h"

#include <cstdio>

void AppendStateField(std::string* line, const char* key, int64_t value) {
  char text[96];
  std::snprintf(text, sizeof text, ",\"%s\":%lld", key, static_cast<long long>(value));
  *line += text;
}

void AppendStateField(std::string* line, const char* key, double value) {
  char text[96];
  // Infinity minus itself is NaN, which differs from 0.
  if (value != value || value - value != 0)  // JSON has no NaN or infinity
    std::snprintf(text, sizeof text, ",\"%s\":null", key);
  else
    std::snprintf(text, sizeof text, ",\"%s\":%.9g", key, value);
  *line += text;
}
