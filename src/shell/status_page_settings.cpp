/*
 * Holds the text of the status page's setting and reads it as an address and a port. Registering
 * ties the option to a string in this file; once the settings have been read, an empty string
 * means that no page is wanted. The text is checked only when it is asked for as an address, so a
 * caller first asks whether the page is wanted and then handles a failed reading with its reason.
 */
#include "shell/status_page_settings.h"

#include <cstdint>

#include "core/number_text.h"
#include "core/settings.h"

namespace {

// Filled through the pointer in the settings table, so it has to outlive the registering.
std::string gStatusHttp;

// ParseInteger takes a sign; an address's parts and a port are digits only.
bool Digits(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

bool DottedAddress(const std::string& text) {
  int32_t parts = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int64_t value = 0;
    // An empty part, as in "10..0.7" or after a closing dot, fails in Digits, as does a part that
    // starts with a sign.
    if (!Digits(part) || !ParseInteger(part, 0, 255, &value)) return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

}  // namespace

void RegisterStatusPageSettings() {
  // Static, so that the table remains after this function has returned.
  static const Setting settings[] = {
      {"status-http", SettingType::kText, &gStatusHttp, "ADDR:PORT",
       "serve a read-only status page on this local IPv4 address and TCP port (e.g. 192.168.1.10:8080; default: "
       "none)"},
  };
  RegisterSettings("Network", settings);
}

// An option given with an empty text counts as not given.
bool StatusPageWanted() { return !gStatusHttp.empty(); }

bool ParseStatusPageAddress(const std::string& text, StatusPageAddress* out, std::string* error) {
  const size_t colon = text.rfind(':');
  int64_t port = 0;
  if (colon == std::string::npos || !DottedAddress(text.substr(0, colon)) || !Digits(text.substr(colon + 1)) ||
      !ParseInteger(text.substr(colon + 1), 1, 65535, &port)) {
    *error =
        "--status-http takes ADDR:PORT, a dotted IPv4 address and a port 1..65535 (such as 127.0.0.1:8080), not '" +
        text + "'";
    return false;
  }
  out->address = text.substr(0, colon);
  out->port = static_cast<int32_t>(port);
  return true;
}

bool StatusPageSetting(StatusPageAddress* out, std::string* error) {
  return ParseStatusPageAddress(gStatusHttp, out, error);
}
