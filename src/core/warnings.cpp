#include "core/warnings.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace {

using WarningSink = void (*)(const char* text, void* context);
WarningSink gSink = nullptr;  // none: standard error
void* gSinkContext = nullptr;

std::set<std::string>& ToldCauses() {
  static std::set<std::string> told;
  return told;
}

}  // namespace

void WarnUser(const std::string& cause, const char* format, ...) {
  if (!ToldCauses().insert(cause).second) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (gSink != nullptr) {
    gSink(text, gSinkContext);
  } else {
    std::fprintf(stderr, "mezrin: %s\n", text);
    std::fflush(stderr);
  }
}

void ForgetWarnings() { ToldCauses().clear(); }

WarningCapture::WarningCapture() {
  ForgetWarnings();
  gSink = Collect;
  gSinkContext = this;
}

WarningCapture::~WarningCapture() {
  gSink = nullptr;
  gSinkContext = nullptr;
  ForgetWarnings();
}

void WarningCapture::Collect(const char* text, void* context) {
  static_cast<WarningCapture*>(context)->lines_.emplace_back(text);
}

bool WarningCapture::Mentions(const std::string& text) const {
  for (const std::string& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}
