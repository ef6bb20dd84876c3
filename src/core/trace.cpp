#include "core/trace.h"

#include <cstdarg>
#include <cstdio>

namespace {
TraceSink gSink = nullptr;
void* gSinkContext = nullptr;

void PrintToStandardError(const char* text, void*) {
  std::fputs(text, stderr);
  // Most texts carry no newline of their own; one line per trace keeps stderr readable.
  size_t n = std::char_traits<char>::length(text);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}
}  // namespace

void TraceLog(const char* format, ...) {
  if (gSink == nullptr) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gSink(text, gSinkContext);
}

void SetTraceSink(TraceSink sink, void* context) {
  gSink = sink;
  gSinkContext = context;
}

void TraceToStandardError() { SetTraceSink(PrintToStandardError, nullptr); }

TraceCapture::TraceCapture() { SetTraceSink(Collect, this); }
TraceCapture::~TraceCapture() { SetTraceSink(nullptr, nullptr); }

void TraceCapture::Collect(const char* text, void* context) {
  static_cast<TraceCapture*>(context)->lines_.emplace_back(text);
}

bool TraceCapture::Contains(const std::string& text) const {
  for (const std::string& line : lines_)
    if (line == text) return true;
  return false;
}
