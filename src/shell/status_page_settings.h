// `--status-http ADDR:PORT`: where the status page is served, if anywhere.
#pragma once

#include <cstdint>
#include <string>

void RegisterStatusPageSettings();
// True when the setting was given.
bool StatusPageWanted();

struct StatusPageAddress {
  std::string address;  // dotted IPv4: the page is bound to it alone
  int32_t port = 0;
};
// The setting read as an address and a port; false with a one-line reason.
bool ParseStatusPageAddress(const std::string& text, StatusPageAddress* out, std::string* error);
// The setting as given, read.
bool StatusPageSetting(StatusPageAddress* out, std::string* error);
