/*
 * Formats each trace call and hands the text to the one installed sink, unless the calling thread
 * has a HeldLines, which then keeps it. The sink, its context and the detail switch are globals
 * that SetTraceSink changes together. The standard-error sink sends its texts through a
 * RepeatLimiter, so FlushTrace has to run at the end for the last counts to appear.
 */
#include "core/trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "core/held_lines.h"
#include "core/trace_repeats.h"

namespace {
TraceSink gTraceSink = nullptr;
void* gTraceContext = nullptr;
bool gTraceSinkTakesDetails = true;
// Never destroyed: a trace from an exit handler still finds it.
RepeatLimiter& Repeats() {
  static RepeatLimiter* repeats = new RepeatLimiter;
  return *repeats;
}

void PrintLine(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  // Most texts carry no newline of their own; one line per trace keeps stderr readable.
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

void PrintToStandardError(const char* text, void*) {
  // A steady clock, so setting the system time can't stretch or cut the repeat window.
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  std::string shown = Repeats().Pass(text, now);
  if (!shown.empty()) PrintLine(shown);
}

void Emit(const char* format, va_list args) {
  // vsnprintf cuts a longer text to 1023 characters.
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  gTraceSink(text, gTraceContext);
}

// A loading thread's texts wait for the main thread, which decides then
// whether anyone reads them.
bool Held(HeldLine::Kind kind, const char* format, va_list args) {
  HeldLines* held = HeldLines::OfThisThread();
  if (held == nullptr) return false;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  // Formatted before it is held, since the arguments may be gone when the main thread reads it.
  held->Hold(kind, "", text);
  return true;
}
}  // namespace

void TraceLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Held reads args only when it returns true, and Emit is then skipped; a va_list can't be read
  // twice.
  if (!Held(HeldLine::kTrace, format, args) && gTraceSink != nullptr) Emit(format, args);
  va_end(args);
}

void TraceDetail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (!Held(HeldLine::kDetail, format, args) && gTraceSink != nullptr && gTraceSinkTakesDetails) Emit(format, args);
  va_end(args);
}

void SetTraceSink(TraceSink sink, void* context) {
  gTraceSink = sink;
  gTraceContext = context;
  gTraceSinkTakesDetails = true;
}

void TraceToStandardError(bool details) {
  SetTraceSink(PrintToStandardError, nullptr);
  // Must follow SetTraceSink, which switches details on.
  gTraceSinkTakesDetails = details;
}

void FlushTrace() {
  // No other sink fills Repeats.
  if (gTraceSink != PrintToStandardError) return;
  for (const std::string& text : Repeats().Flush()) PrintLine(text);
}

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
