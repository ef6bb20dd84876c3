// Names and sizes of level 1's screen pictures and their static.
#pragma once

#include <cstdint>
#include <string>

// The screens pan a 170 x 90 window over source x 110..699 and y 30..539.
inline constexpr int kScreenPictureCount = 5;
inline constexpr int32_t kScreenPictureWidth = 720;
inline constexpr int32_t kScreenPictureHeight = 560;
// The static is read from a source row 0..109, 90 rows tall.
inline constexpr const char* kScreenNoiseName = "level1/screen_noise.tga";
inline constexpr int32_t kScreenNoiseWidth = 170;
inline constexpr int32_t kScreenNoiseHeight = 200;

inline std::string ScreenPictureName(int index) { return "level1/screen" + std::to_string(index + 1) + ".tga"; }
