// The diagnostic trace. Every diagnostic text of the game is handed to
// TraceLog; by default it is discarded, `--trace` prints it to standard error,
// and tests install a sink to read what was traced.
#pragma once

#include <string>
#include <vector>

void TraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where formatted trace texts go; none discards them.
using TraceSink = void (*)(const char* text, void* context);
void SetTraceSink(TraceSink sink, void* context);

// Prints every trace text to standard error (the `--trace` setting).
void TraceToStandardError();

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
