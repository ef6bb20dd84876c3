// The program entry: read the settings, pick the machine (a window, or
// headless), run the game.
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audio_output.h"
#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "core/data_path.h"
#include "core/render_threads.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/user_log.h"
#include "core/warnings.h"
#include "display/display_manager.h"
#include "display/memory_display.h"
#include "display/sdl_display.h"
#include "osc/installation_link.h"
#include "osc/link_settings_check.h"
#include "osc/outgoing.h"
#include "shell/demo_playback.h"
#include "shell/ending_signals.h"
#include "shell/headless_platform.h"
#include "shell/http_status_server.h"
#include "shell/input_recorder.h"
#include "shell/main_loop.h"
#include "shell/manual_page.h"
#include "shell/pass_record.h"
#include "shell/scene_key_lock.h"
#include "shell/scene_loading.h"
#include "shell/sdl_keys.h"
#include "shell/sdl_platform.h"
#include "shell/shell_options.h"
#include "shell/status_page_settings.h"
#include "shell/status_report.h"
#include "shell/status_snapshot.h"
#include "shell/systemd_watchdog.h"
#include "shell/visit_stats.h"

namespace {
constexpr int kUsageError = 64;
constexpr int kDamagedDemo = 65;  // played up to the damage
// No data pack at all: nothing to show, so a supervisor should hear of it
// rather than watch a black screen.
constexpr int kNoDataPack = 66;
// An output file asked for (screenshot, state log, sound) could not be written.
constexpr int kOutputError = 74;

// The machine, with systemd told after each of its passes (readiness once the
// first frame is shown, then the watchdog), so a hung loop is noticed.
const ShellPlatform* Supervised(const ShellPlatform* machine) {
  static ShellPlatform supervised;
  static const ShellPlatform* inner = nullptr;
  inner = machine;
  supervised = *machine;
  supervised.EndPass = [](uint64_t pass) {
    TellSupervisorPassEnded();
    return inner->EndPass(pass);
  };
  return &supervised;
}

void RegisterAllSettings() {
  RegisterShellSettings();
  RegisterDataPathSettings();
  RegisterDisplaySettings();
  RegisterRenderThreadSettings();
  RegisterAudioSettings();
  RegisterOscSettings();
  RegisterUserLogSettings();
  RegisterSceneKeyLockSettings();
  RegisterVisitStatsSettings();
  RegisterStatusPageSettings();
}
}  // namespace

int main(int argc, char** argv) {
  CatchEndingSignals();
  RegisterAllSettings();
  std::string error;
  switch (ParseSettings(argc, argv, &error)) {
    case kSettingsHelp:
      std::fputs(SettingsHelpText("mezrin").c_str(), stdout);
      return 0;
    case kSettingsHelpMarkdown:
      std::fputs(SettingsTableMarkdown().c_str(), stdout);
      return 0;
    case kSettingsHelpManual:
      std::fputs(ManualPage(MEZRIN_VERSION).c_str(), stdout);
      return 0;
    case kSettingsVersion:
      std::printf("mezrin %s\n", MEZRIN_VERSION);
      return 0;
    case kSettingsError:
      TellUser("%s (see --help)", error.c_str());
      return kUsageError;
    default:
      break;
  }
  if (Options.trace != 0) TraceToStandardError(Options.trace == 2);
  if (!OpenUserLog(&error)) {
    TellUser("%s", error.c_str());
    return kUsageError;
  }
  // The status page shows today's visits even when no statistics file is kept.
  if (StatusPageWanted()) KeepVisitFigures();
  StartVisitStats();

  if (!Options.timedemo.empty()) Options.headless = true;  // as fast as the machine goes
  bool demo = !Options.playdemo.empty() || !Options.timedemo.empty();
  if (!Options.headless && (Options.realtime || !Options.inputScript.empty())) {
    TellUser("--realtime and --input need --headless");
    return kUsageError;
  }
  if (demo && (!Options.inputScript.empty() || Options.realtime)) {
    TellUser(
        "a demo is its own input and clock: --playdemo and --timedemo take no --input "
        "or --realtime");
    return kUsageError;
  }
  if (!CheckDataDirectory()) return kNoDataPack;  // it has said why
  switch (PrepareDemoPlayback(KeyCodeFromName, &error)) {
    case kPlaybackRefused:
      TellUser("%s", error.c_str());
      return kUsageError;
    case kPlaybackEmpty:
      TellUser("%s", error.c_str());
      return kDamagedDemo;
    default:
      break;
  }
  // After the demo's settings, which may name another control mode.
  if (!ArmSceneKeyLock(Options.controlMode, KeyCodeFromName, &error)) {
    TellUser("%s", error.c_str());
    return kUsageError;
  }
  if (Options.controlMode == kControlInstallation && CheckLinkSettings(OscSettings, &error) != 0) {
    TellUser("%s", error.c_str());
    return kUsageError;
  }
  StatusPageAddress statusPage;
  if (StatusPageWanted() && !StatusPageSetting(&statusPage, &error)) {
    TellUser("%s", error.c_str());
    return kUsageError;
  }
  // The seed is fixed before anything runs, so that a recording can name it.
  FixSeed(&Options);
  bool ready = StartPassRecord(&error) && AudioOpenFile(&error) &&
               (!Options.headless || StartHeadless(KeyCodeFromName, &error)) && StartInputRecording(&error);
  if (!ready) {
    TellUser("%s", error.c_str());
    return kUsageError;
  }

  SetLinkStatusReport(StatusReport);
  // The show goes on without its status page: a port taken by another
  // program is told, not a reason to leave the visitors a black screen.
  if (StatusPageWanted()) {
    StartStatusPublishing(MEZRIN_VERSION);
    if (!StartStatusServer(statusPage, &error)) TellUser("%s; the game runs without it", error.c_str());
  }
  StartRenderThreads(RenderThreadSetting());
  SetLoadingBehind(true);
  int exitCode = 0;
  if (Options.headless) {
    SetShellPlatform(Supervised(HeadlessPlatform()));
    MemoryDisplaySystem displays;
    exitCode = RunProgram(&displays);
    Displays().Clear();
    FinishHeadless();
  } else if (!StartSdlPlatform(&error)) {
    TellUser("%s", error.c_str());
    exitCode = 1;
  } else if (DisplayListAsked()) {
    std::fputs(DisplayListText().c_str(), stdout);
    FinishSdlPlatform();
  } else {
    SetShellPlatform(Supervised(SdlPlatform()));
    SdlDisplaySystem displays;
    exitCode = RunProgram(&displays);
    Displays().Clear();
    FinishSdlPlatform();
  }
  StopStatusServer();
  StopRenderThreads();
  TellSupervisorStopping();
  FinishInputRecording();
  bool filesWritten = FinishPassRecord() && !AudioFileFailed();
  std::string note = DemoPlaybackNote();
  if (!note.empty()) {
    TellUser("%s", note.c_str());
    if (exitCode == 0) exitCode = kDamagedDemo;
  }
  if (exitCode == 0 && !filesWritten) exitCode = kOutputError;
  if (const int signal = StopSignalTaken(); signal != 0) {
    TellUser("ended by signal %d (%s)", signal, strsignal(signal));
    // As a shell reports a process the signal ended, though this one ended in order.
    if (exitCode == 0) exitCode = 128 + signal;
  }
  FlushTrace();
  return exitCode;
}
