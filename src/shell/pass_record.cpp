/*
 * Writes JSON state lines, some with a frame hash, and PNG pictures of chosen passes.
 * StartPassRecord checks the requests and opens the log, RecordPass then takes one pass number at
 * a time, and FinishPassRecord flushes, reports and clears. They share the log handle, the
 * screenshot list with its parallel flags, and one failure flag that decides the final result.
 */
#include "shell/pass_record.h"

#include <cstdio>
#include <vector>

#include "core/control_block.h"
#include "core/frame_hash.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "core/state_log.h"
#include "core/warnings.h"
#include "gfxlib/image_writers.h"
#include "osc/installation_link.h"
#include "shell/attract.h"
#include "shell/scene_table.h"
#include "shell/shell_options.h"

namespace {

struct Screenshot {
  uint64_t pass;
  std::string path;
};

std::vector<Screenshot> gScreenshots;
std::vector<bool> gWritten;  // one per screenshot
FILE* gStateLog = nullptr;
bool gFailed = false;

// Whether a file can be made at path, without leaving one behind that was not there.
bool CanWrite(const std::string& path) {
  FILE* existing = std::fopen(path.c_str(), "rb");
  if (existing != nullptr) std::fclose(existing);
  // Append mode creates a missing file but leaves the bytes of an existing one alone, where "wb"
  // would empty it.
  FILE* probe = std::fopen(path.c_str(), "ab");
  if (probe == nullptr) return false;
  std::fclose(probe);
  if (existing == nullptr) std::remove(path.c_str());
  return true;
}

bool ParseScreenshot(const std::string& text, Screenshot* shot) {
  size_t colon = text.find(':');
  // Split at the first colon, so "120:a:b.png" is pass 120 and path "a:b.png"; an empty pass or
  // path is refused.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  int64_t pass = 0;
  if (!ParseInteger(text.substr(0, colon), 0, INT64_MAX, &pass)) return false;
  shot->pass = static_cast<uint64_t>(pass);
  shot->path = ExpandHome(text.substr(colon + 1));
  return true;
}

}  // namespace

std::string StateLine(uint64_t pass) {
  std::string line = "{\"pass\":" + std::to_string(pass);
  AppendStateField(&line, "clock", int64_t{FrameClock});
  AppendStateField(&line, "scene", int64_t{Control.sceneId});
  AppendStateField(&line, "px", double{PlayerPosition.x});
  AppendStateField(&line, "py", double{PlayerPosition.y});
  AppendStateField(&line, "cx", double{PlayerCentre.cx});
  AppendStateField(&line, "cy", double{PlayerCentre.cy});
  AppendStateField(&line, "banner", int64_t{Control.bannerShown});
  AppendStateField(&line, "restart", int64_t{Control.restartRequested});
  AppendStateField(&line, "keys", int64_t{Control.keysDown});
  AppendStateField(&line, "auto", int64_t{AutopilotActive() ? 1 : 0});
  // Only installation mode writes this field, so a reader of the log must accept lines without it.
  if (Control.controlMode == kControlInstallation) AppendStateField(&line, "tracker", int64_t{TrackerHeard() ? 1 : 0});
  if (const SceneEntryPoints* scene = SceneFor(Control.sceneId))
    if (scene->LogState != nullptr) scene->LogState(&line);
  // The brace must stay the last character: RecordPass inserts the frame hash just before it.
  line += '}';
  return line;
}

bool StartPassRecord(std::string* error) {
  gScreenshots.clear();
  for (const std::string& text : Options.screenshots) {
    Screenshot shot;
    if (!ParseScreenshot(text, &shot)) {
      *error = "setting 'screenshot' takes PASS:FILE.png, not '" + text + "'";
      return false;
    }
    // Passes count from 0: with 100 frames the last is 99, so a screenshot at 100 is refused.
    // Without a frame limit this test is skipped.
    if (Options.frames > 0 && shot.pass >= static_cast<uint64_t>(Options.frames)) {
      *error = "--screenshot " + text + " comes after the run's last pass (" + std::to_string(Options.frames - 1) +
               " with --frames " + std::to_string(Options.frames) + ")";
      return false;
    }
    if (!CanWrite(shot.path)) {
      *error = "cannot write screenshot " + shot.path;
      return false;
    }
    gScreenshots.push_back(shot);
  }
  gWritten.assign(gScreenshots.size(), false);
  gFailed = false;
  if (Options.logState == "-") {
    gStateLog = stdout;
  } else if (!Options.logState.empty()) {
    gStateLog = std::fopen(Options.logState.c_str(), "wb");
    if (gStateLog == nullptr) {
      *error = "cannot write state log " + Options.logState;
      return false;
    }
  }
  return true;
}

void RecordPass(uint64_t pass, bool last) {
  // An interval of 10 logs passes 0, 10, 20 and so on, plus the last; zero or less counts as 1,
  // which also keeps the modulo from dividing by zero.
  if (gStateLog != nullptr &&
      (last || pass % static_cast<uint64_t>(Options.logEvery > 0 ? Options.logEvery : 1) == 0)) {
    std::string line = StateLine(pass);
    // Tested only for lines being written: with a log interval of 10 and a hash interval of 4, the
    // hash appears at passes 0, 20 and 40.
    if (Options.hashEvery > 0 && pass % static_cast<uint64_t>(Options.hashEvery) == 0) {
      // The frame as it stands after the pass: what the screen shows, whether or not a frame was drawn.
      char field[40];
      std::snprintf(field, sizeof field, ",\"frame\":\"%016llx\"", static_cast<unsigned long long>(HashFrameBuffer()));
      line.insert(line.size() - 1, field);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), gStateLog);
    // A log on standard output whose reader has gone (`| sed '/x/q'`, `| head`)
    // has nothing more to record: the run ends after this pass, as a stop would
    // end it, and says so when the record is finished.
    if (gStateLog == stdout && std::ferror(gStateLog) != 0) Control.quitRequested = 1;
  }
  for (size_t i = 0; i < gScreenshots.size(); ++i) {
    const Screenshot& shot = gScreenshots[i];
    if (shot.pass != pass) continue;
    // Set before the write is tried, so a failed write is reported here once and not again by
    // FinishPassRecord as a pass never reached.
    gWritten[i] = true;
    if (!WritePng(shot.path, FrameBuffer, kScreenWidth, kScreenHeight)) {
      TellUser("cannot write screenshot %s", shot.path.c_str());
      gFailed = true;
    }
  }
}

bool FinishPassRecord() {
  if (gStateLog != nullptr) {
    bool written = std::fflush(gStateLog) == 0 && std::ferror(gStateLog) == 0;
    // fclose stands first in the && so that the file is closed even when the flush failed;
    // standard output is left open.
    if (gStateLog != stdout) written = std::fclose(gStateLog) == 0 && written;
    if (!written) {
      TellUser("cannot write state log %s", Options.logState.c_str());
      gFailed = true;
    }
  }
  gStateLog = nullptr;
  for (size_t i = 0; i < gScreenshots.size(); ++i)
    if (!gWritten[i])
      TellUser("screenshot %s not written: the run ended before pass %llu", gScreenshots[i].path.c_str(),
               static_cast<unsigned long long>(gScreenshots[i].pass));
  gScreenshots.clear();
  gWritten.clear();
  // A screenshot whose pass was never reached is told above but does not make the result false.
  return !gFailed;
}
