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
  kPath,      // std::string naming a file or folder; a leading ~ is the home folder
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
  // A choice that may stand alone: given without a value it is this one, and
  // the next word is taken only when it is one of the choices.
  const char* bareChoice = nullptr;
};

void RegisterSettings(const char* group, const Setting* settings, size_t count);

template <size_t N>
void RegisterSettings(const char* group, const Setting (&settings)[N]) {
  RegisterSettings(group, settings, N);
}

// kSettingsHelpMarkdown: `--help=markdown`, the table for the documentation.
enum SettingsOutcome {
  kSettingsRun = 0,
  kSettingsHelp = 1,
  kSettingsError = 2,
  kSettingsHelpMarkdown = 3,
  kSettingsVersion = 4,
  kSettingsHelpManual = 5,  // `--help=man`: the options as roff, for the manual page
};

// Reads the config file (`--config FILE`, else the user's XDG config file when
// it exists), then the command line. A setting given on the command line
// replaces the config file's (a list setting all of its entries), and a
// setting given twice in one place takes the last value: only the value that
// stays is checked. On kSettingsError, error holds a one-line reason.
int ParseSettings(int argc, char** argv, std::string* error);

// Applies one setting by name from text (as from the command line).
bool ApplySetting(const std::string& name, const std::string& value, bool hasValue, std::string* error);

std::string SettingsHelpText(const char* program);
// The table as Markdown rows, for the documentation.
std::string SettingsTableMarkdown();
// The table as the OPTIONS section of a manual page (roff), group by group.
std::string SettingsManualSection();

// Forgets every registered table (tests register their own).
void ClearSettingsRegistry();

// A path with a leading "~" or "~/" made absolute from $HOME; others unchanged.
std::string ExpandHome(const std::string& path);

// The user's default config file: $XDG_CONFIG_HOME/mezrin/mezrin.conf or
// ~/.config/mezrin/mezrin.conf.
std::string DefaultConfigPath();
