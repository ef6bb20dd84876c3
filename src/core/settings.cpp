#include "core/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct RegisteredSetting {
  const char* group;
  Setting setting;
  std::string defaultText;
};

std::vector<RegisteredSetting>& Registry() {
  static std::vector<RegisteredSetting> registry;
  return registry;
}

std::string ValueText(const Setting& s) {
  switch (s.type) {
    case SettingType::kFlag:
      return *static_cast<bool*>(s.target) ? "on" : "off";
    case SettingType::kInteger:
      return std::to_string(*static_cast<int32_t*>(s.target));
    case SettingType::kText:
      return *static_cast<std::string*>(s.target);
    case SettingType::kTextList: {
      std::string joined;
      for (const std::string& v : *static_cast<std::vector<std::string>*>(s.target))
        joined += (joined.empty() ? "" : ",") + v;
      return joined;
    }
    case SettingType::kChoice: {
      int32_t index = *static_cast<int32_t*>(s.target);
      int count = 0;
      while (s.choices[count] != nullptr) ++count;
      return (index >= 0 && index < count) ? s.choices[index] : std::to_string(index);
    }
  }
  return {};
}

const RegisteredSetting* Find(const std::string& name) {
  for (const RegisteredSetting& r : Registry())
    if (name == r.setting.name) return &r;
  return nullptr;
}

bool ParseInteger(const std::string& text, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseBool(const std::string& text, bool* out) {
  if (text == "1" || text == "true" || text == "on" || text == "yes") return *out = true, true;
  if (text == "0" || text == "false" || text == "off" || text == "no") return *out = false, true;
  return false;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ReadConfigFile(const std::string& path, bool required, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (required) *error = "cannot read config file " + path;
    return !required;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    size_t eq = text.find('=');
    std::string name = Trim(text.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Trim(text.substr(eq + 1));
    std::string why;
    if (!ApplySetting(name, value, eq != std::string::npos, &why)) {
      *error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace

void RegisterSettings(const char* group, const Setting* settings, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (Find(settings[i].name) != nullptr) continue;  // registering twice is harmless
    Registry().push_back({group, settings[i], ValueText(settings[i])});
  }
}

void ClearSettingsRegistry() { Registry().clear(); }

bool ApplySetting(const std::string& name, const std::string& value, bool hasValue,
                  std::string* error) {
  const RegisteredSetting* r = Find(name);
  if (r == nullptr) {
    *error = "unknown setting '" + name + "'";
    return false;
  }
  const Setting& s = r->setting;
  if (s.type != SettingType::kFlag && !hasValue) {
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
      long long v = 0;
      if (!ParseInteger(value, &v) || v < s.minimum || v > s.maximum) {
        *error = "setting '" + name + "' takes a whole number from " + std::to_string(s.minimum) +
                 " to " + std::to_string(s.maximum) + ", not '" + value + "'";
        return false;
      }
      *static_cast<int32_t*>(s.target) = static_cast<int32_t>(v);
      return true;
    }
    case SettingType::kText:
      *static_cast<std::string*>(s.target) = value;
      return true;
    case SettingType::kTextList:
      static_cast<std::vector<std::string>*>(s.target)->push_back(value);
      return true;
    case SettingType::kChoice: {
      std::string names;
      for (int i = 0; s.choices[i] != nullptr; ++i) {
        if (value == s.choices[i] || value == std::to_string(i)) {
          *static_cast<int32_t*>(s.target) = i;
          return true;
        }
        names += (i ? "|" : "") + std::string(s.choices[i]);
      }
      *error = "setting '" + name + "' takes " + names + ", not '" + value + "'";
      return false;
    }
  }
  return false;
}

std::string DefaultConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/mezrin/mezrin.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/mezrin/mezrin.conf";
  return {};
}

int ParseSettings(int argc, char** argv, std::string* error) {
  // The config file comes first so that the command line overrides it.
  std::string configPath;
  bool configGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return kSettingsHelp;
    if (arg == "--help=markdown") return kSettingsHelpMarkdown;
    if (arg == "--config" || arg.rfind("--config=", 0) == 0) {
      if (arg == "--config") {
        if (i + 1 >= argc) {
          *error = "setting 'config' needs a value (FILE)";
          return kSettingsError;
        }
        configPath = argv[++i];
      } else {
        configPath = arg.substr(9);
      }
      configGiven = true;
    }
  }
  if (!configGiven) configPath = DefaultConfigPath();
  if (!configPath.empty() && !ReadConfigFile(configPath, configGiven, error)) return kSettingsError;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      *error = "unexpected argument '" + arg + "'";
      return kSettingsError;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool hasValue = false;
    size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "config") {
      if (!hasValue) ++i;
      continue;
    }
    const RegisteredSetting* r = Find(name);
    if (r != nullptr && r->setting.type != SettingType::kFlag && !hasValue && i + 1 < argc) {
      value = argv[++i];
      hasValue = true;
    }
    if (!ApplySetting(name, value, hasValue, error)) return kSettingsError;
  }
  return kSettingsRun;
}

namespace {
std::string Usage(const Setting& s) {
  std::string usage = std::string("--") + s.name;
  if (s.type == SettingType::kChoice) {
    usage += " ";
    for (int i = 0; s.choices[i] != nullptr; ++i) usage += (i ? "|" : "") + std::string(s.choices[i]);
  } else if (s.type != SettingType::kFlag) {
    usage += std::string(" ") + s.valueName;
  }
  return usage;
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
    if (group == nullptr || std::strcmp(group, r.group) != 0) {
      group = r.group;
      out << "\n" << group << ":\n";
    }
    out << "  " << Usage(r.setting) << "\n      " << r.setting.help;
    if (!r.defaultText.empty()) out << " (default " << r.defaultText << ")";
    out << "\n";
  }
  return out.str();
}

std::string SettingsTableMarkdown() {
  // A bar inside a cell would end it.
  auto cell = [](std::string text) {
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
    return text;
  };
  std::ostringstream out;
  out << "| Setting | Owner | Default | Meaning |\n|---|---|---|---|\n";
  for (const RegisteredSetting& r : Registry())
    out << "| `" << cell(Usage(r.setting)) << "` | " << r.group << " | " << cell(r.defaultText) << " | "
        << cell(r.setting.help) << " |\n";
  return out.str();
}
