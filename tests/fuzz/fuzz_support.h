// What the fuzz targets share: a scratch folder of their own (the fuzz
// script points TMPDIR at one it removes), files written there from the
// fuzzer's bytes, and a trace that is formatted but kept quiet.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/trace.h"

// This process's own folder in TMPDIR, made on first use.
inline const std::string& FuzzScratch() {
  static const std::string dir = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mezrin-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}

// Writes the bytes as the file at `name` inside the scratch folder (its
// folders made); the file's path.
inline std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(FuzzScratch()) / name;
  std::filesystem::create_directories(path.parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path.string();
}

// The traces are formatted (texts from the input included) and looked at, as
// a real sink would, without filling the fuzzer's log.
inline void QuietTrace() {
  static volatile size_t traced = 0;
  SetTraceSink([](const char* text, void*) { traced = traced + std::strlen(text); }, nullptr);
}

// The input cut at each occurrence of the separator, at most `most` pieces
// (the last takes the rest).
inline std::vector<std::string> SplitFuzzInput(const uint8_t* data, size_t size, const std::string& separator,
                                               size_t most) {
  std::vector<std::string> pieces;
  std::string rest(reinterpret_cast<const char*>(data), size);
  while (pieces.size() + 1 < most) {
    const size_t at = rest.find(separator);
    if (at == std::string::npos) break;
    pieces.push_back(rest.substr(0, at));
    rest.erase(0, at + separator.size());
  }
  pieces.push_back(rest);
  return pieces;
}

// A stand-in for the window's key names (the real table lives with SDL):
// letters and digits by themselves, and a few named keys.
inline bool FuzzKeyName(const std::string& name, uint32_t* keyCode) {
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    *keyCode = static_cast<uint8_t>(name[0]);
    return true;
  }
  static const struct {
    const char* name;
    uint32_t code;
  } kNamed[] = {{"Space", 0x20}, {"Escape", 0x1B}, {"Return", 0x0D}, {"Left", 0x25},
                {"Up", 0x26},    {"Right", 0x27},  {"Down", 0x28}};
  for (const auto& key : kNamed)
    if (name == key.name) {
      *keyCode = key.code;
      return true;
    }
  return false;
}
