// What a user must know even without --trace: one line on standard error,
// "mezrin: ...". Warnings are told once per cause however often the cause
// recurs; errors that end the run and one-off notes are told as they come.
// Every other diagnostic stays in the trace.
#pragma once

#include <string>
#include <vector>

// Tells the user one line, "mezrin: " and the text. Every line the game
// says to its user passes here (WarnUser too), in the order said, so a
// log of them needs this one place only.
void TellUser(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tells "mezrin: " and the text once per run for `cause` (a short key: "data-directory",
// a file's path, "audio-device"...); later warnings of the same cause are dropped.
void WarnUser(const std::string& cause, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Forgets which causes were told, so that a new run tells them again.
void ForgetWarnings();

// Collects the user's lines (warnings and errors) instead of printing them
// while it lives (for tests); it starts and ends with no cause told.
class WarningCapture {
 public:
  WarningCapture();
  ~WarningCapture();
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  // True when a line holds `text`.
  bool Mentions(const std::string& text) const;

 private:
  static void Collect(const char* text, void* context);
  std::vector<std::string> lines_;
};
