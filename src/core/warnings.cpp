/*
 * Formats the user's lines and delivers them to the user log, then to standard error or to a
 * capture's sink when one is installed. On a thread with a HeldLines object both entry points only
 * format the text and hand it over there. Elsewhere TellUser delivers at once, while WarnUser
 * first checks its cause against the process-wide set of told ones.
 */
#include "core/warnings.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "core/held_lines.h"
#include "core/user_log.h"

namespace {

using WarningSink = void (*)(const char* text, void* context);
WarningSink gWarningSink = nullptr;  // none: standard error
void* gWarningContext = nullptr;

// The set is built at first use, so a warning during another file's static initialisation already
// finds it.
std::set<std::string>& ToldCauses() {
  static std::set<std::string> told;
  return told;
}

// The one way out for every user line. The text is as long as it comes: a
// path in an error is never cut.
std::string Formatted(const char* format, va_list args) {
  // The measuring pass uses up the list it reads, so it gets a copy and args is left for the
  // second pass.
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void TellUserFormatted(const char* format, va_list args) {
  const std::string text = Formatted(format, args);
  AppendToUserLog(text.c_str());
  if (gWarningSink != nullptr) {
    gWarningSink(text.c_str(), gWarningContext);
    return;
  }
  std::fprintf(stderr, "mezrin: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

void TellUser(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (HeldLines* held = HeldLines::OfThisThread())
    held->Hold(HeldLine::kTell, "", Formatted(format, args));
  else
    TellUserFormatted(format, args);
  va_end(args);
}

void WarnUser(const std::string& cause, const char* format, ...) {
  // Whether the cause was told is the main thread's to decide, when it tells the line.
  if (HeldLines* held = HeldLines::OfThisThread()) {
    va_list args;
    va_start(args, format);
    // The text is finished here because the arguments cannot be read once this call has returned.
    held->Hold(HeldLine::kWarn, cause, Formatted(format, args));
    va_end(args);
    return;
  }
  // insert tells whether the cause was new; a repeat ends here, before it reaches the log or the
  // sink.
  if (!ToldCauses().insert(cause).second) return;
  va_list args;
  va_start(args, format);
  TellUserFormatted(format, args);
  va_end(args);
}

void ForgetWarnings() { ToldCauses().clear(); }

WarningCapture::WarningCapture() {
  ForgetWarnings();
  gWarningSink = Collect;
  gWarningContext = this;
}

// The sink goes back to none, not to an earlier one, so captures must not be nested: ending the
// inner one would also end the outer one's collecting.
WarningCapture::~WarningCapture() {
  gWarningSink = nullptr;
  gWarningContext = nullptr;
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
