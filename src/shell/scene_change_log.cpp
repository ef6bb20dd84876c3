#include "shell/scene_change_log.h"

#include <map>
#include <string>

#include "core/user_log.h"

namespace {

constexpr uint32_t kQuietMs = 60000;

struct SceneLog {
  bool written = false;  // a scene line has gone out, at lastLine
  uint32_t lastLine = 0;
  int32_t held = 0;                       // changes since then
  std::string now;                        // the scene the last held change started
  std::map<std::string, int32_t> starts;  // how often each scene started among the held changes
};
SceneLog gSceneLog;

void TellHeld(uint32_t clock) {
  SceneLog& log = gSceneLog;
  if (log.held == 0) return;
  std::string text = "scene: " + log.now + " after " + std::to_string(log.held) +
                     (log.held == 1 ? " change" : " changes") + " in the last minute (";
  const char* comma = "";
  for (const auto& [name, count] : log.starts) {
    text += comma + name + " " + std::to_string(count);
    comma = ", ";
  }
  AppendToUserLog((text + ")").c_str());
  log.written = true;
  log.lastLine = clock;
  log.held = 0;
  log.starts.clear();
}

}  // namespace

void ResetSceneChangeLog() { gSceneLog = SceneLog{}; }

void LogSceneChange(const char* name, uint32_t clock) {
  SceneLog& log = gSceneLog;
  TickSceneChangeLog(clock);  // held changes whose minute is up go out first
  if (!log.written || clock - log.lastLine >= kQuietMs) {
    AppendToUserLog((std::string("scene: ") + name).c_str());
    log.written = true;
    log.lastLine = clock;
    return;
  }
  ++log.held;
  log.now = name;
  ++log.starts[name];
}

void TickSceneChangeLog(uint32_t clock) {
  if (gSceneLog.held > 0 && clock - gSceneLog.lastLine >= kQuietMs) TellHeld(clock);
}

void FlushSceneChangeLog() { TellHeld(gSceneLog.lastLine); }
