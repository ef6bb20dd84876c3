// A clean level 2 for each test: zeroed buffers, a started scene without
// pictures, a colour table of the test's own, silent samples in level 2's
// sound slots and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "audio/sound_table.h"
#include "core/control_block.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/colour_table.h"
#include "scenes/level2/level2_background.h"
#include "scenes/level2/level2_state.h"
#include "scenes/level2/level2_steering.h"
#include "support/scoped_colour_table.h"
#include "support/test_picture.h"

// Sets the generator so that the next NextRandom() gives `value` (0..32767).
inline void SeedForNext(int value) {
  // The generator steps state * 214013 + 2531011; 214013's inverse mod 2^32
  // undoes a step.
  uint32_t inverse = 214013u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const uint32_t next = static_cast<uint32_t>(value) << 16;
  SeedRandom((next - 2531011u) * inverse);
}

// How many NextRandom values were drawn between two generator states, or -1.
inline int DrawsBetweenStates(uint32_t before, uint32_t after, int limit = 4096) {
  uint32_t state = before;
  for (int n = 0; n <= limit; ++n) {
    if (state == after) return n;
    state = state * 214013u + 2531011u;
  }
  return -1;
}

// The sphere table and its sky pixels are large and slow to build: once per program.
inline uint32_t* SharedSphereTable() {
  static std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(kSphereEntries);
    BuildSphereTable(t.data());
    return t;
  }();
  return table.data();
}

class Level2Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffers());
    std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
    savedTable_ = ColourTable;
    table_ = BlendTable();
    ColourTable = table_.data();
    InitRowOffsets();
    Level2 = Level2State{};
    Level2Pictures = Level2Images{};
    Control = ControlBlock{};
    SetSteeringStyle(kSteerRotateAndThrust);
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
    FrameClock = 0;
    LoadSilentSounds();
    SeedRandom(12345);
  }
  void TearDown() override {
    ColourTable = savedTable_;
    Level2Pictures = Level2Images{};
    SoundBankClear();
  }

  // Every level-2 slot holds a second of silence, so plays and loops behave
  // as with the real bank.
  static void LoadSilentSounds() {
    SoundBankClear();
    DecodedSound silence;
    silence.channels = 1;
    silence.rate = 22050;
    silence.samples.assign(22050, 0);
    for (SoundId id = kSoundElectricity; id <= kSoundEnter; ++id) SoundBank[id].sample = MixerLoadSample(silence);
  }
  static bool Looping(SoundId id) { return SoundIsLooping(id) != 0; }
  static bool Sounding(SoundId id) { return MixerIsActive(SoundBank[id].channel); }

  // The sky tables of the shared sphere table over the given panorama.
  void UseSky(const Image& panorama) {
    sky_.assign(kSphereEntries, 0);
    Level2Pictures.sphereTable = SharedSphereTable();
    Level2Pictures.skyPixels = sky_.data();
    Level2Pictures.background = panorama;
    BuildSkyPixels();
  }

  uint32_t& Pixel(int x, int y) { return FrameBuffer[y * kScreenWidth + x]; }
  void FillFrame(uint32_t word) {
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = word;
  }
  // A frame whose every pixel differs from its neighbours.
  void PatternFrame() {
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = static_cast<uint32_t>(i) * 2654435761u;
  }
  int CountPixels(uint32_t word) {
    int n = 0;
    for (int i = 0; i < kScreenPixels; ++i) n += FrameBuffer[i] == word;
    return n;
  }

  std::vector<uint8_t> table_;
  std::vector<uint32_t> sky_;
  uint8_t* savedTable_ = nullptr;
};
