// The program entry: read the settings, pick the machine (a window, or
// headless), run the game.
#include <cstdio>
#include <string>

#include "audio/sound_bank.h"
#include "display/display_manager.h"
#include "display/memory_display.h"
#include "display/sdl_display.h"
#include "osc/outgoing.h"
#include "shell/data_path.h"
#include "shell/headless_platform.h"
#include "shell/main_loop.h"
#include "shell/sdl_keys.h"
#include "shell/sdl_platform.h"
#include "shell/settings.h"
#include "shell/shell_options.h"
#include "shell/trace.h"

namespace {
constexpr int kUsageError = 64;

void RegisterAllSettings() {
  RegisterShellSettings();
  RegisterDataPathSettings();
  RegisterDisplaySettings();
  RegisterAudioSettings();
  RegisterOscSettings();
}
}  // namespace

int main(int argc, char** argv) {
  RegisterAllSettings();
  std::string error;
  switch (ParseSettings(argc, argv, &error)) {
    case kSettingsHelp:
      std::fputs(SettingsHelpText("mezrin").c_str(), stdout);
      return 0;
    case kSettingsHelpMarkdown:
      std::fputs(SettingsTableMarkdown().c_str(), stdout);
      return 0;
    case kSettingsError:
      std::fprintf(stderr, "mezrin: %s (see --help)\n", error.c_str());
      return kUsageError;
    default:
      break;
  }
  if (Options.trace) TraceToStandardError();

  int exitCode = 0;
  if (Options.headless) {
    if (!StartHeadless(KeyCodeFromName, &error)) {
      std::fprintf(stderr, "mezrin: %s\n", error.c_str());
      return kUsageError;
    }
    SetShellPlatform(HeadlessPlatform());
    MemoryDisplaySystem displays;
    exitCode = RunProgram(&displays);
    Displays().Clear();
    FinishHeadless();
  } else {
    if (Options.realtime || !Options.inputScript.empty() || !Options.logState.empty() ||
        !Options.screenshots.empty()) {
      std::fprintf(stderr, "mezrin: --realtime, --input, --log-state and --screenshot need --headless\n");
      return kUsageError;
    }
    if (!StartSdlPlatform(&error)) {
      TraceLog("SDL: %s", error.c_str());
      return 1;
    }
    SetShellPlatform(SdlPlatform());
    SdlDisplaySystem displays;
    exitCode = RunProgram(&displays);
    Displays().Clear();
    FinishSdlPlatform();
  }
  return exitCode;
}
