// What a loading thread has to say (trace texts and the user's lines) is held
// until the main thread takes the loading's results and tells it there, in
// the order it was said: the game's lines are written by one thread only, the
// once-per-cause warnings are counted in one place, and a headless run tells
// the same lines at the same point whatever the threads' timing.
#pragma once

#include <string>
#include <vector>

struct HeldLine {
  enum Kind { kTrace, kDetail, kTell, kWarn } kind = kTrace;
  std::string cause;  // the warning's cause (kWarn only)
  std::string text;
};

// While one lives, TraceLog, TraceDetail, TellUser and WarnUser on the thread
// that made it keep their texts here instead of telling them. One a thread.
class HeldLines {
 public:
  HeldLines();
  ~HeldLines();
  HeldLines(const HeldLines&) = delete;
  HeldLines& operator=(const HeldLines&) = delete;
  std::vector<HeldLine> Take() { return std::move(lines_); }

  // The holder of the calling thread's lines, or null when they are told at once.
  static HeldLines* OfThisThread();
  void Hold(HeldLine::Kind kind, std::string cause, std::string text);

 private:
  std::vector<HeldLine> lines_;
  HeldLines* previous_;
};

// Tells held lines as if they were said now (the trace's and the warnings'
// own rules apply: a cause already told stays untold).
void TellHeldLines(const std::vector<HeldLine>& lines);
