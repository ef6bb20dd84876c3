/*
 * Keeps one log file open for appending, at the path the log-file setting holds.
 * RegisterUserLogSettings, ParseSettings and OpenUserLog must run in that order for the path to be
 * known.
 */
#include "core/user_log.h"

#include <ctime>

#include "core/appending_file.h"
#include "core/settings.h"

namespace {

std::string gLogSetting;
AppendingFile gLog;

}  // namespace

bool OpenUserLog(std::string* error) {
  // Closing first lets a second call switch to another path, or to no log when the setting is
  // empty.
  CloseUserLog();
  if (gLogSetting.empty()) return true;
  if (!OpenAppendingFile(gLogSetting, &gLog)) {
    *error = "cannot write the log file " + gLogSetting;
    return false;
  }
  return true;
}

void CloseUserLog() { CloseAppendingFile(&gLog); }

void AppendToUserLog(const char* text) {
  // An empty path stands for a log that isn't open.
  if (gLog.path.empty()) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills our own buffer, unlike localtime, whose result is shared.
  localtime_r(&now, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %z", &local);
  // A folder that went away or a full disk: the lines still go to standard error.
  AppendToFile(&gLog, std::string(stamp) + " mezrin: " + text + "\n");
}

void RegisterUserLogSettings() {
  static const Setting settings[] = {
      {"log-file", SettingType::kPath, &gLogSetting, "FILE",
       "append every line the game tells its user to FILE, each with the date and time; a file moved away by log "
       "rotation is made anew, one cut short is written on at its end"},
  };
  RegisterSettings("Log", settings);
}
