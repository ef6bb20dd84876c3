/*
 * Splits the command line and the config file into one ordered list of names and values, drops
 * entries that a later one replaces, and writes the rest straight into the variables the
 * registered settings point at. The same registry, in registration order, feeds the help text, the
 * Markdown table and the manual section. Modules have to register before ParseSettings runs,
 * because the registry already decides how the command line is split. A failure comes back as text
 * in error, and settings applied before the failing one keep their new values.
 */
#include "core/settings.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/file_system.h"
#include "core/number_text.h"

namespace {

// The Setting is copied, but the group, its strings, its choices and its target stay pointers, so
// what they point at must outlive the entry.
struct RegisteredSetting {
  const char* group;
  Setting setting;
  std::string defaultText;
};

// Built on first use, so a static initialiser in another file can register without depending on
// initialisation order.
std::vector<RegisteredSetting>& Registry() {
  static std::vector<RegisteredSetting> registry;
  return registry;
}

// Reads the target's present value back as text. RegisterSettings stores the result, so the
// default shown is whatever the variable held at registration.
std::string ValueText(const Setting& s) {
  switch (s.type) {
    case SettingType::kFlag:
      return *static_cast<bool*>(s.target) ? "on" : "off";
    case SettingType::kInteger:
      return std::to_string(*static_cast<int32_t*>(s.target));
    case SettingType::kText:
    case SettingType::kPath:
      return *static_cast<std::string*>(s.target);
    case SettingType::kTextList: {
      std::string joined;
      // {"a", "b"} becomes "a,b"; an empty list gives an empty text, for which HelpWithRange shows
      // no default.
      for (const std::string& v : *static_cast<std::vector<std::string>*>(s.target))
        joined += (joined.empty() ? "" : ",") + v;
      return joined;
    }
    case SettingType::kChoice: {
      int32_t index = *static_cast<int32_t*>(s.target);
      int count = 0;
      while (s.choices[count] != nullptr) ++count;
      // An index outside the choices is shown as its number: with three choices, 3 gives "3".
      return (index >= 0 && index < count) ? s.choices[index] : std::to_string(index);
    }
  }
  return {};
}

// The pointer leads into the registry's vector, so don't keep it across a RegisterSettings or
// ClearSettingsRegistry call.
const RegisteredSetting* Find(const std::string& name) {
  for (const RegisteredSetting& r : Registry())
    if (name == r.setting.name) return &r;
  return nullptr;
}

// Matches these exact lower-case words only, and leaves out untouched when none fits.
bool ParseBool(const std::string& text, bool* out) {
  if (text == "1" || text == "true" || text == "on" || text == "yes") return *out = true, true;
  if (text == "0" || text == "false" || text == "off" || text == "no") return *out = false, true;
  return false;
}

std::string Trim(const std::string& s) {
  // '\r' counts as space because getline leaves it at the end of each line of a CRLF file.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// One setting as given, and where: "" for the command line, else "FILE:LINE".
struct GivenSetting {
  std::string name;
  std::string value;
  // Tells "--name" from "--name=": both have an empty value, but only the second was given one.
  bool hasValue = false;
  std::string where;
};

// A '#' that starts the line's text or follows a space or tab starts a
// comment, so "rate = 50  # the projector's" is the value 50.
std::string WithoutComment(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) return text.substr(0, i);
  return text;
}

bool ReadConfigFile(const std::string& path, bool required, std::vector<GivenSetting>* given, std::string* error) {
  PathKind kind = KindOfPath(path);
  // Asked before reading because on some systems a folder opens without an error and simply yields
  // no lines.
  if (kind == PathKind::kDirectory) {
    *error = "config file " + path + " is a folder, not a file";
    return false;
  }
  std::ifstream in(path);
  if (kind == PathKind::kNone || !in) {
    if (required) *error = "cannot read config file " + path;
    // A missing file fails only when it was asked for by name; otherwise the run goes on with no
    // entries from it.
    return !required;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    ++number;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // The comment goes first, so an '=' inside it can't split the line, and Trim then removes the
    // space that stood before the '#'.
    std::string text = Trim(WithoutComment(line));
    if (text.empty()) continue;
    size_t eq = text.find('=');
    GivenSetting setting;
    // Without an '=' eq is npos and substr takes the whole text, so a lone name in the file acts
    // like a bare --name.
    setting.name = Trim(text.substr(0, eq));
    setting.hasValue = eq != std::string::npos;
    // Only the first '=' splits: "a = b=c" gives the value "b=c".
    setting.value = setting.hasValue ? Trim(text.substr(eq + 1)) : std::string();
    setting.where = path + ":" + std::to_string(number);
    given->push_back(std::move(setting));
  }
  return true;
}

// Reads the command line into given; the outcome when it asks for something
// other than a run. Sets configPath when --config is given.
int ReadCommandLine(int argc, char** argv, std::vector<GivenSetting>* given, std::string* configPath,
                    std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return kSettingsHelp;
    if (arg == "--help=markdown") return kSettingsHelpMarkdown;
    if (arg == "--help=man") return kSettingsHelpManual;
    // Has to follow the exact matches above, or it would refuse 'markdown' and 'man' as well.
    if (arg.rfind("--help=", 0) == 0) {
      *error = "--help takes no value (or 'markdown' for the documentation's table, 'man' for the manual page), not '" +
               arg.substr(7) + "'";
      return kSettingsError;
    }
    if (arg == "--version") return kSettingsVersion;
    // A size of 2 is "--" alone, which names no setting.
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      *error = "unexpected argument '" + arg + "'";
      return kSettingsError;
    }
    GivenSetting setting;
    setting.name = arg.substr(2);
    size_t eq = setting.name.find('=');
    if (eq != std::string::npos) {
      setting.value = setting.name.substr(eq + 1);
      setting.name = setting.name.substr(0, eq);
      setting.hasValue = true;
    }
    // Handled here and not through the registry, since the file must be known before any setting
    // is applied. The last --config wins.
    if (setting.name == "config") {
      if (!setting.hasValue && i + 1 >= argc) {
        *error = "setting 'config' needs a value (FILE)";
        return kSettingsError;
      }
      *configPath = ExpandHome(setting.hasValue ? setting.value : argv[++i]);
      continue;
    }
    // An unknown name is still added to the list; ParseSettings refuses it later.
    const RegisteredSetting* r = Find(setting.name);
    // A flag never takes the next word: "--name off" leaves "off" as an unexpected argument, so it
    // must be written "--name=off".
    if (r != nullptr && r->setting.type != SettingType::kFlag && !setting.hasValue && i + 1 < argc) {
      const Setting& s = r->setting;
      // Without a bareChoice the next word is taken whatever it looks like, which lets "--name -5"
      // pass a negative number.
      bool takeNext = true;
      if (s.bareChoice != nullptr) {
        takeNext = false;
        // Only a choice's name counts here, not its index. With choices low and high, "--name
        // high" takes the word, while "--name 1" leaves the 1 to be refused; "--name=1" works.
        for (int c = 0; s.choices[c] != nullptr; ++c) takeNext = takeNext || s.choices[c] == std::string(argv[i + 1]);
      }
      if (takeNext) {
        setting.value = argv[++i];
        setting.hasValue = true;
      }
    }
    given->push_back(std::move(setting));
  }
  return kSettingsRun;
}

// A setting given again later replaces this one: a single value by any later
// one, a list's config-file entries by the command line's.
bool Replaced(const std::vector<GivenSetting>& given, size_t at) {
  const RegisteredSetting* r = Find(given[at].name);
  bool list = r != nullptr && r->setting.type == SettingType::kTextList;
  for (size_t later = at + 1; later < given.size(); ++later) {
    if (given[later].name != given[at].name) continue;
    // Entries of a list from the same place all stay. With a and b in the file and c on the
    // command line, a and b are replaced and c remains.
    if (!list || (given[later].where.empty() && !given[at].where.empty())) return true;
  }
  return false;
}

}  // namespace

void RegisterSettings(const char* group, const Setting* settings, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The first registration of a name wins, even if the later one has another group or target.
    if (Find(settings[i].name) != nullptr) continue;  // registering twice is harmless
    Registry().push_back({group, settings[i], ValueText(settings[i])});
  }
}

// The target variables keep their values, so a table registered again afterwards takes those as
// its defaults.
void ClearSettingsRegistry() { Registry().clear(); }

// Writes the target only once the value has been accepted, so a refused one leaves it as it was;
// error is written only on failure.
bool ApplySetting(const std::string& name, const std::string& value, bool hasValue, std::string* error) {
  const RegisteredSetting* r = Find(name);
  if (r == nullptr) {
    *error = "unknown setting '" + name + "'";
    return false;
  }
  const Setting& s = r->setting;
  // Lets through "--name=", whose value is empty but given; each type below decides about an empty
  // text itself.
  if (s.type != SettingType::kFlag && !hasValue && s.bareChoice == nullptr) {
    *error = "setting '" + name + "' needs a value (" + s.valueName + ")";
    return false;
  }
  switch (s.type) {
    case SettingType::kFlag: {
      bool on = true;
      if (hasValue && !ParseBool(value, &on)) {
        *error = "setting '" + name + "' takes on/off, not '" + value + "'";
        return false;
      }
      *static_cast<bool*>(s.target) = on;
      return true;
    }
    case SettingType::kInteger: {
      int64_t v = 0;
      // The bounds are int32_t, so a value within them survives the narrowing cast below.
      if (!ParseInteger(value, s.minimum, s.maximum, &v)) {
        *error = "setting '" + name + "' takes a whole number from " + std::to_string(s.minimum) + " to " +
                 std::to_string(s.maximum) + ", not '" + value + "'";
        return false;
      }
      *static_cast<int32_t*>(s.target) = static_cast<int32_t>(v);
      return true;
    }
    case SettingType::kText:
      *static_cast<std::string*>(s.target) = value;
      return true;
    case SettingType::kPath:
      *static_cast<std::string*>(s.target) = ExpandHome(value);
      return true;
    case SettingType::kTextList:
      // Each call adds an entry and nothing here empties the list; ParseSettings skips replaced
      // entries before calling.
      static_cast<std::vector<std::string>*>(s.target)->push_back(value);
      return true;
    case SettingType::kChoice: {
      // The check above guarantees that bareChoice is not null when no value was given.
      const std::string chosen = hasValue ? value : std::string(s.bareChoice);
      std::string names;
      for (int i = 0; s.choices[i] != nullptr; ++i) {
        // With choices {"off", "on"}, both "on" and "1" store 1.
        if (chosen == s.choices[i] || chosen == std::to_string(i)) {
          *static_cast<int32_t*>(s.target) = i;
          return true;
        }
        names += (i ? "|" : "") + std::string(s.choices[i]);
      }
      *error = "setting '" + name + "' takes " + names + ", not '" + value + "'";
      return false;
    }
  }
  // Reached only when type holds none of the enumerators.
  return false;
}

std::string DefaultConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory specification asks, and HOME
  // is tried instead.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/mezrin/mezrin.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/mezrin/mezrin.conf";
  // With neither variable usable the path is empty, and ParseSettings then reads no default file.
  return {};
}

std::string ExpandHome(const std::string& path) {
  // "~name/x" is left alone; only the user's own home is expanded.
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return path;
  // substr(1) keeps the slash: with HOME=/h, "~/a" becomes "/h/a".
  return std::string(home) + path.substr(1);
}

int ParseSettings(int argc, char** argv, std::string* error) {
  std::vector<GivenSetting> fromCommandLine;
  std::string configPath;
  // Read first though applied last: it may name the config file, and --help must work even when
  // that file can't be read.
  int outcome = ReadCommandLine(argc, argv, &fromCommandLine, &configPath, error);
  if (outcome != kSettingsRun) return outcome;
  // Decides whether a missing file is an error; an empty path counts as not given and falls back
  // to the default.
  bool configGiven = !configPath.empty();
  if (!configGiven) configPath = DefaultConfigPath();
  std::vector<GivenSetting> given;
  if (!configPath.empty() && !ReadConfigFile(configPath, configGiven, &given, error)) return kSettingsError;
  // The file's entries must come first, because Replaced lets only later entries win.
  given.insert(given.end(), fromCommandLine.begin(), fromCommandLine.end());

  for (size_t i = 0; i < given.size(); ++i) {
    const GivenSetting& g = given[i];
    std::string why;
    bool known = Find(g.name) != nullptr;
    // Asked about known names only, so an unknown one is reported even if it is repeated later.
    if (known && Replaced(given, i)) continue;
    if (!known) why = "unknown setting '" + g.name + "'";
    if (known && ApplySetting(g.name, g.value, g.hasValue, &why)) continue;
    *error = g.where.empty() ? why : g.where + ": " + why;
    return kSettingsError;
  }
  return kSettingsRun;
}

namespace {
// Gives "--port PORT" for a value, "--mode a|b" for a choice, "--mode [a|b]" when the choice may
// stand alone, and just the name for a flag.
std::string Usage(const Setting& s) {
  std::string usage = std::string("--") + s.name;
  if (s.type == SettingType::kChoice) {
    std::string names;
    for (int i = 0; s.choices[i] != nullptr; ++i) names += (i ? "|" : "") + std::string(s.choices[i]);
    usage += s.bareChoice != nullptr ? " [" + names + "]" : " " + names;
  } else if (s.type != SettingType::kFlag) {
    usage += std::string(" ") + s.valueName;
  }
  return usage;
}

// What a setting accepts beyond its usage line: a number's range. The
// choices are in the usage already, and a flag or text takes anything.
std::string RangeText(const Setting& s) {
  if (s.type != SettingType::kInteger) return {};
  return std::to_string(s.minimum) + " to " + std::to_string(s.maximum);
}

// The help text with its range and default, as every listing shows them.
std::string HelpWithRange(const RegisteredSetting& r, const char* defaultWord) {
  std::string text = r.setting.help;
  std::string range = RangeText(r.setting);
  std::string extra;
  if (!range.empty()) extra = range;
  if (!r.defaultText.empty() && defaultWord != nullptr)
    extra += (extra.empty() ? "" : "; ") + std::string(defaultWord) + " " + r.defaultText;
  if (!extra.empty()) text += " (" + extra + ")";
  return text;
}

// roff takes a line that starts with a dot or a quote as a request, and a
// backslash as an escape.
std::string RoffText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // "\&" prints nothing but keeps the first character off the line's start: ".conf" becomes
  // "\&.conf".
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}
}  // namespace

std::string SettingsHelpText(const char* program) {
  std::ostringstream out;
  out << "usage: " << program << " [--setting value ...]\n";
  out << "Settings are read from " << (DefaultConfigPath().empty() ? "--config FILE" : DefaultConfigPath())
      << " (lines 'name = value') and then from the command line.\n";
  out << "  --config FILE\n      read settings from FILE instead of the default config file\n";
  const char* group = nullptr;
  for (const RegisteredSetting& r : Registry()) {
    // Compares the text, since equal literals in two files may have different addresses. A heading
    // is written at each change of group, so tables of one group need to be registered next to
    // each other to share it.
    if (group == nullptr || std::strcmp(group, r.group) != 0) {
      group = r.group;
      out << "\n" << group << ":\n";
    }
    out << "  " << Usage(r.setting) << "\n      " << HelpWithRange(r, "default") << "\n";
  }
  return out.str();
}

std::string SettingsTableMarkdown() {
  // A bar inside a cell would end it.
  auto cell = [](std::string text) {
    // Steps past the bar just escaped, or the search would find it forever: "a|b" becomes "a\|b"
    // with its bar at 2, and the search goes on at 3.
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
    return text;
  };
  std::ostringstream out;
  out << "| Setting | Owner | Default | Meaning |\n|---|---|---|---|\n";
  for (const RegisteredSetting& r : Registry())
    out << "| `" << cell(Usage(r.setting)) << "` | " << r.group << " | " << cell(r.defaultText) << " | "
        << cell(HelpWithRange(r, nullptr)) << " |\n";
  return out.str();
}

std::string SettingsManualSection() {
  std::ostringstream out;
  out << ".SH OPTIONS\n";
  out << ".TP\n.B \\-\\-config \\fIFILE\\fR\nread settings from FILE instead of the default config file\n";
  const char* group = nullptr;
  for (const RegisteredSetting& r : Registry()) {
    if (group == nullptr || std::strcmp(group, r.group) != 0) {
      group = r.group;
      out << ".SS " << RoffText(group) << "\n";
    }
    // .TP takes the next line as the tag and what follows as its indented text, so the usage has
    // to stay on one line.
    out << ".TP\n.B " << RoffText(Usage(r.setting)) << "\n" << RoffText(HelpWithRange(r, "default")) << "\n";
  }
  return out.str();
}
