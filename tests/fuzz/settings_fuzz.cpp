// libFuzzer target: any bytes as a config file and a command line, parsed
// against the game's own setting tables as start-up parses them (the peers'
// host names are not looked up: that is the network's business). The
// input's first part (up to a zero byte) is the file; each later part is one
// word of the command line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/data_path.h"
#include "core/settings.h"
#include "fuzz_support.h"
#include "osc/outgoing.h"
#include "shell/shell_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterShellSettings();
    RegisterDataPathSettings();
    RegisterAudioSettings();
    RegisterOscSettings();
    return true;
  }();
  (void)registered;
  QuietTrace();
  std::vector<std::string> parts = SplitFuzzInput(data, size, std::string(1, '\0'), 64);
  const std::string config =
      WriteFuzzFile("mezrin.conf", reinterpret_cast<const uint8_t*>(parts[0].data()), parts[0].size());
  std::vector<std::string> words = {"mezrin", "--config", config};
  words.insert(words.end(), parts.begin() + 1, parts.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string error;
  const int outcome = ParseSettings(static_cast<int>(words.size()), argv.data(), &error);
  if (outcome == kSettingsError && error.empty()) __builtin_trap();
  if (outcome == kSettingsHelp && SettingsHelpText("mezrin").empty()) __builtin_trap();
  return 0;
}
