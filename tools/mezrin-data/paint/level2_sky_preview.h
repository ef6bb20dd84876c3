// A look at the panorama as the game will show it, without the game: the
// sphere table built the way the game builds it, the window circling and
// following the player, and each pixel's lookup pushed by the green it had
// the frame before.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

struct SkyPreview {
  int frames = 60;   // frames drawn, each over the one before
  int frameMs = 16;  // time between them
  float playerX = 128, playerY = 128;
};

// The last three of preview.frames frames (at least three are drawn), oldest
// first, each 800 x 600 words, from a panorama of 2048-pixel rows.
std::array<std::vector<uint32_t>, 3> DrawSkyFrames(const Image& panorama, const SkyPreview& preview);

// Draws the panorama of packDir and writes the last two frames side by side
// (1600 x 600) to outPng, so churning pixels show as differences. false with
// a message on standard error when the panorama cannot be read or the PNG
// cannot be written.
bool PreviewSky(const std::string& packDir, const SkyPreview& preview, const std::string& outPng);
