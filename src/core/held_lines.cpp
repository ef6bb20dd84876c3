/*
 * Chains line holders through a thread-local pointer to the innermost one, and replays collected
 * lines through the trace and warning functions.
 */
#include "core/held_lines.h"

#include "core/trace.h"
#include "core/warnings.h"

namespace {
thread_local HeldLines* gHolder = nullptr;
}  // namespace

HeldLines::HeldLines() : previous_(gHolder) { gHolder = this; }

// Holders must end in reverse order of their making, on the same thread, or the pointer would name
// the wrong one.
HeldLines::~HeldLines() { gHolder = previous_; }

HeldLines* HeldLines::OfThisThread() { return gHolder; }

void HeldLines::Hold(HeldLine::Kind kind, std::string cause, std::string text) {
  lines_.push_back(HeldLine{kind, std::move(cause), std::move(text)});
}

void TellHeldLines(const std::vector<HeldLine>& lines) {
  for (const HeldLine& line : lines) {
    switch (line.kind) {
      case HeldLine::kTrace:
        // Passed as an argument, a percent sign in the text is not read as a format.
        TraceLog("%s", line.text.c_str());
        break;
      case HeldLine::kDetail:
        TraceDetail("%s", line.text.c_str());
        break;
      case HeldLine::kTell:
        TellUser("%s", line.text.c_str());
        break;
      case HeldLine::kWarn:
        WarnUser(line.cause, "%s", line.text.c_str());
        break;
    }
  }
}
