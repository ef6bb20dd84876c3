// One JSON line of state per pass (`--log-state`). Scenes append their own
// fields; equal states give equal bytes.
#pragma once

#include <cstdint>
#include <string>

void AppendStateField(std::string* line, const char* key, int64_t value);
// Floats are written with enough digits to read back the same value.
void AppendStateField(std::string* line, const char* key, double value);
