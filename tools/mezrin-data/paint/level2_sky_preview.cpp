/*
 * Replays the sky's feedback loop off screen and saves its last two frames as one PNG. A table
 * turns each plane point into the index of a panorama word, and each new frame looks through it
 * with an offset taken from the green its pixel held one frame earlier. PreviewSky checks the
 * panorama's size before drawing, because those lookups index it directly.
 */
#include "paint/level2_sky_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfxlib/image_files.h"
#include "gfxlib/image_writers.h"

namespace {

constexpr int kTableColumns = 1600, kTableRows = 1200;
constexpr int kScreenW = 800, kScreenH = 600;
// The rounded pi the game's sky turns by (level2_background.cpp), so the
// preview moves as the game's sky does.
constexpr double kSkyPi = 3.141592653;

// The plane's middle, i = 800 and j = 600, gives both angles a quarter turn, so u = v = 1024 and
// the entry is 1024 + 2048 * 1024 = 2098176.
std::vector<uint32_t> SphereTable() {
  std::vector<uint32_t> table(static_cast<size_t>(kTableColumns) * kTableRows);
  for (int j = 0; j < kTableRows; ++j)
    for (int i = 0; i < kTableColumns; ++i) {
      const double x = i - 800, y = j - 600;
      const double lambda = std::acos(x / std::sqrt(x * x + 125.0 * 125.0));
      const double phi = std::asin(y / std::sqrt(x * x + y * y + 125.0 * 125.0));
      const int u = static_cast<int>(2048 * lambda / kSkyPi), v = static_cast<int>(2048 * (kSkyPi / 2 - phi) / kSkyPi);
      table[static_cast<size_t>(j) * kTableColumns + i] = static_cast<uint32_t>((u % 2048) + 2048 * (v % 2048));
    }
  return table;
}

}  // namespace

std::array<std::vector<uint32_t>, 3> DrawSkyFrames(const Image& panorama, const SkyPreview& preview) {
  const uint32_t* sky = ImageWords(panorama);
  const std::vector<uint32_t> table = SphereTable();
  std::array<std::vector<uint32_t>, 3> frames;
  // Black frames have no green, so the first frame drawn is looked up without any push.
  for (auto& f : frames) f.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
  double orbit = 0, twist = 0;
  // At least three passes, so that every frame returned has been drawn.
  for (int n = 0; n < std::max(preview.frames, 3); ++n) {
    orbit += kSkyPi * preview.frameMs * 0.0001;
    twist -= kSkyPi * preview.frameMs * 0.0002;
    const int centreX = static_cast<int>(400 + 100 * std::sin(orbit));
    const int centreY = static_cast<int>(300 + 100 * std::cos(orbit));
    // A push depends only on green and the frame's angle, so 256 pairs serve the whole frame.
    // Green 64 pushes at most 48 pixels, green 255 at most 191; the absolute value keeps pushes
    // rightward and downward.
    int shift[256][2];
    for (int g = 0; g < 256; ++g) {
      shift[g][0] = std::abs(static_cast<int>(0.75 * g * std::sin(twist)));
      shift[g][1] = std::abs(static_cast<int>(0.75 * g * std::cos(twist)));
    }
    const int ox = static_cast<int>((centreX - 25) + preview.playerX * 50 * (1.0 / 255));
    const int oy = static_cast<int>((centreY - 25) + preview.playerY * 50 * (1.0 / 255));
    // Each frame is drawn over the one before, as the game's frame buffer is.
    std::rotate(frames.begin(), frames.begin() + 1, frames.end());
    // After the rotation frames[1] is the newest finished frame; its copy replaces the oldest and
    // supplies the green read below.
    frames[2] = frames[1];
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        uint32_t& p = frames[2][static_cast<size_t>(y) * kScreenW + x];
        const int g = (p >> 8) & 0xFF;
        // The clamp is needed: with the player at 255 the window's top can reach 425, and 425 +
        // 599 + 191 = 1215 lies past the last row, 1199.
        const int row = std::clamp(oy + y + shift[g][1], 0, kTableRows - 1);
        const int col = std::clamp(ox + x + shift[g][0], 0, kTableColumns - 1);
        p = sky[table[static_cast<size_t>(row) * kTableColumns + col]];
      }
  }
  return frames;
}

bool PreviewSky(const std::string& packDir, const SkyPreview& preview, const std::string& outPng) {
  const std::string path = packDir + "/level2/background.tga";
  Image panorama;
  // The table's rows run up to 1914, so fewer than 1915 would let a lookup run off the end of the
  // pixels.
  if (ReadTga(path.c_str(), 0, &panorama) != 0 || panorama.pixels == nullptr || panorama.width != 2048 ||
      panorama.height < 1915) {
    std::fprintf(stderr, "mezrin-data: %s is not a 2048-wide panorama of at least 1915 rows\n", path.c_str());
    ImageFree(&panorama);
    return false;
  }
  const auto frames = DrawSkyFrames(panorama, preview);
  ImageFree(&panorama);
  const std::vector<uint32_t>& previous = frames[1];
  const std::vector<uint32_t>& frame = frames[2];
  std::vector<uint32_t> pair(static_cast<size_t>(2 * kScreenW) * kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    // Each output row is 1600 words: the earlier frame fills the first 800, the later one the
    // rest.
    std::memcpy(&pair[static_cast<size_t>(y) * 2 * kScreenW], &previous[static_cast<size_t>(y) * kScreenW],
                kScreenW * 4);
    std::memcpy(&pair[static_cast<size_t>(y) * 2 * kScreenW + kScreenW], &frame[static_cast<size_t>(y) * kScreenW],
                kScreenW * 4);
  }
  if (WritePng(outPng, pair.data(), 2 * kScreenW, kScreenH)) return true;
  std::fprintf(stderr, "mezrin-data: cannot write %s\n", outPng.c_str());
  return false;
}
