// A clean level 1 for the screens, scope and cue tests: a fresh state record,
// a scope picture and screen pictures that say where each pixel came from, a
// zeroed frame and a fixed seed. The cues are those the recorder kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/control_block.h"
#include "core/random.h"
#include "gfxlib/image_files.h"
#include "level1_cue_recorder.h"
#include "scenes/level1/level1_state.h"

struct Cue {
  std::string name;
  float value = 0;  // integer cues as their value
  bool operator==(const Cue&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cue& cue) { return out << cue.name << "=" << cue.value; }

inline std::vector<Cue> Named(const std::vector<Cue>& cues, const std::string& name) {
  std::vector<Cue> some;
  std::copy_if(cues.begin(), cues.end(), std::back_inserter(some), [&](const Cue& c) { return c.name == name; });
  return some;
}

class Level1CueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffers());
    std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
    Level1 = Level1State{};
    ImageCreate(&Level1Images.scope, kScopeWidth, kScopeHeight);
    for (int i = 0; i < kScreenPictureCount; ++i) {
      // Each picture's pixel says which picture and where: 0xPPXXYY.
      Image& picture = Level1Images.screenPictures[i];
      ImageCreate(&picture, 720, 560);
      for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 720; ++x)
          ImageWords(picture)[y * 720 + x] = (uint32_t(i + 1) << 20) | (uint32_t(x & 0x3FF) << 10) | (y & 0x3FF);
    }
    ImageCreate(&Level1Images.screenNoise, 170, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 170; ++x) ImageWords(Level1Images.screenNoise)[y * 170 + x] = 0xF00000u | uint32_t(y);
    SeedRandom(1234);
    SentCues().clear();
  }
  void TearDown() override {
    // The pictures are the test's: given back, so that no other test frees or keeps them.
    ImageCreate(&Level1Images.scope, 0, 0);
    for (Image& picture : Level1Images.screenPictures) ImageCreate(&picture, 0, 0);
    ImageCreate(&Level1Images.screenNoise, 0, 0);
    Level1Images = Level1Pictures{};
  }

  // The sound cues and single sounds sent since the last call.
  std::vector<Cue> TakeCues() {
    std::vector<Cue> cues;
    for (const SentCue& sent : SentCues())
      if (sent.kind != "player") cues.push_back({sent.name, static_cast<float>(sent.value)});
    SentCues().clear();
    return cues;
  }

  // The man at a world position (the camera where it is).
  void PlaceMan(float wx, float wy) {
    Level1.manWalk.x = wx - static_cast<float>(Level1.camX);
    Level1.manWalk.y = wy - static_cast<float>(Level1.camY);
  }

  uint32_t ScopePixel(int x, int y) const { return ImageWords(Level1Images.scope)[y * kScopeWidth + x]; }
};
