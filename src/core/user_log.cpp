#include "core/user_log.h"

#include <ctime>

#include "core/file_system.h"
#include "core/settings.h"

namespace {

std::string gLogSetting;
std::string gLogPath;
int gLog = -1;
FileIdentity gLogIdentity;

bool OpenAt(const std::string& path) {
  gLog = OpenForAppending(path);
  if (gLog < 0) return false;
  if (!IdentityOfDescriptor(gLog, &gLogIdentity)) gLogIdentity = {};
  return true;
}

// logrotate's usual way renames the file and expects a new one; the game
// notices at its next line that the path names another file (or none).
void FollowRotation() {
  FileIdentity now;
  if (IdentityOfPath(gLogPath, &now) && now == gLogIdentity) return;
  CloseFile(gLog);
  OpenAt(gLogPath);
}

}  // namespace

bool OpenUserLog(std::string* error) {
  CloseUserLog();
  if (gLogSetting.empty()) return true;
  if (KindOfPath(gLogSetting) == PathKind::kDirectory || !OpenAt(gLogSetting)) {
    *error = "cannot write the log file " + gLogSetting;
    return false;
  }
  gLogPath = gLogSetting;
  return true;
}

void CloseUserLog() {
  if (gLog >= 0) CloseFile(gLog);
  gLog = -1;
  gLogPath.clear();
}

void AppendToUserLog(const char* text) {
  if (gLogPath.empty()) return;
  FollowRotation();
  if (gLog < 0) return;  // the folder went away: the lines go to standard error only
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %z", &local);
  std::string line = std::string(stamp) + " mezrin: " + text + "\n";
  WriteToFile(gLog, line.data(), line.size());
}

void RegisterUserLogSettings() {
  static const Setting settings[] = {
      {"log-file", SettingType::kPath, &gLogSetting, "FILE",
       "append every line the game tells its user to FILE, each with the date and time; a file moved away by log "
       "rotation is made anew, one cut short is written on at its end"},
  };
  RegisterSettings("Log", settings);
}
