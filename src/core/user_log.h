// The exhibitor's log (--log-file): every line the game tells its user,
// with the wall-clock time, appended to a file that the gallery's log
// rotation may move away or cut short at any time.
#pragma once

#include <string>

// Opens the --log-file when one is set; false with a one-line reason when it
// cannot be written. Nothing is logged until then.
bool OpenUserLog(std::string* error);
void CloseUserLog();
// Appends "YYYY-MM-DD HH:MM:SS +ZZZZ mezrin: TEXT". A file moved away is
// replaced by a new one at its path; one cut short is written at its new end.
void AppendToUserLog(const char* text);

// Registers `--log-file`.
void RegisterUserLogSettings();
