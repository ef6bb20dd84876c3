// The diagnostic trace. Every diagnostic text of the game is handed to
// TraceLog, or to TraceDetail when it comes every pass or every packet; by
// default both are discarded, `--trace` prints the first kind to standard
// error and `--trace all` both, and tests install a sink to read everything.
#pragma once

#include <string>
#include <vector>

void TraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The steady chatter of the loop and the network: each wait, each empty
// receive, each argument parsed.
void TraceDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where formatted trace texts go; none discards them. A sink set here takes
// the details as well.
using TraceSink = void (*)(const char* text, void* context);
void SetTraceSink(TraceSink sink, void* context);

// Prints the trace to standard error (the `--trace` setting), the details only
// when asked for; an identical line at most once a second, with a count.
void TraceToStandardError(bool details);
// Says what the standard-error trace still holds back (at the end of a run).
void FlushTrace();

// Collects trace texts while it lives (for tests); restores the discarding sink.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  static void Collect(const char* text, void* context);
  std::vector<std::string> lines_;
};
