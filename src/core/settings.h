// One table of settings for the whole game. Each module declares the settings
// it owns as a small array and registers it; the command line and the config
// file are parsed against the registered tables, and `--help` is generated
// from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SettingType {
  kFlag,      // bool: `--name` on the command line, true/false in the config file
  kInteger,   // int32_t within [minimum, maximum]
  kText,      // std::string
  kTextList,  // std::vector<std::string>, one entry per occurrence
  kChoice,    // int32_t index into choices (a name or the index itself is accepted)
};

struct Setting {
  const char* name;  // flag name without the leading dashes
  SettingType type;
  void* target;
  const char* valueName;  // shown in --help, e.g. "PORT"
  const char* help;
  int32_t minimum = 0;
  int32_t maximum = 0;
  const char* const* choices = nullptr;  // null-terminated, for kChoice
};

void RegisterSettings(const char* group, const Setting* settings, size_t count);

template <size_t N>
void RegisterSettings(const char* group, const Setting (&settings)[N]) {
  RegisterSettings(group, settings, N);
}

// kSettingsHelpMarkdown: `--help=markdown`, the table for the documentation.
enum SettingsOutcome { kSettingsRun = 0, kSettingsHelp = 1, kSettingsError = 2, kSettingsHelpMarkdown = 3 };

// Reads the config file (`--config FILE`, else the user's XDG config file when
// it exists), then the command line, which overrides it. On kSettingsError,
// error holds a one-line reason.
int ParseSettings(int argc, char** argv, std::string* error);

// Applies one setting by name from text (as from the command line).
bool ApplySetting(const std::string& name, const std::string& value, bool hasValue,
                  std::string* error);

std::string SettingsHelpText(const char* program);
// The table as Markdown rows, for the documentation.
std::string SettingsTableMarkdown();

// Forgets every registered table (tests register their own).
void ClearSettingsRegistry();

// The user's default config file: $XDG_CONFIG_HOME/mezrin/mezrin.conf or
// ~/.config/mezrin/mezrin.conf.
std::string DefaultConfigPath();
