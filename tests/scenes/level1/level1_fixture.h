// A level 1 of the test's own: a walk mask painted in the test (free
// everywhere until a test paints floors, walls and ladders), a world picture
// of the same size, sprites with their frame sizes but no pictures (so no
// moving mask holds anything until a test gives it one), a fixed clock and seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "core/random.h"
#include "gfxlib/image_files.h"
#include "level1_cue_recorder.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_camera.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_state.h"

// Words the test owns; the Image only points into them.
struct TestWords {
  std::vector<uint32_t> words;
  Image image;
  void Make(int width, int height, uint32_t fill) {
    words.assign(static_cast<size_t>(width) * height, fill);
    image = Image{};
    image.format = kImageWords;
    image.width = width;
    image.height = height;
    image.pixels = reinterpret_cast<uint8_t*>(words.data());
  }
  uint32_t& At(int x, int y) { return words[static_cast<size_t>(y) * image.width + x]; }
  // The rectangle x0..x1, y0..y1 (inclusive) becomes `word`.
  void Fill(int x0, int y0, int x1, int y1, uint32_t word) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) At(x, y) = word;
  }
};

// Frees every picture the level loaded (Level1Load's, not a test's own).
inline void FreeLevel1Pictures() {
  Level1Pictures& p = Level1Images;
  for (Image* image :
       {&p.levelImage,        &p.walkMask,          &p.escalators[0],     &p.escalators[1],     &p.escalators[2],
        &p.armElbow,          &p.armKnob,           &p.armHook,           &p.treeFore,          &p.windowFore,
        &p.rocketBody,        &p.rocketTop,         &p.rocketFire,        &p.screenPictures[0], &p.screenPictures[1],
        &p.screenPictures[2], &p.screenPictures[3], &p.screenPictures[4], &p.screenNoise,       &p.scope})
    ImageFree(image);
  Level1State& s = Level1;
  for (SceneSprite* sprite : {&s.elevator1, &s.elevator2, &s.switch1, &s.rope, &s.hatch, &s.switch2, &s.key, &s.scrap,
                              &s.armSteps, &s.apple, &s.manWalk, &s.manStand, &s.manClimb})
    ImageFree(&sprite->image);
}

class Level1Test : public testing::Test {
 protected:
  static constexpr int kFloor = 500;  // first solid row of the test world's floor

  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffers());
    std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
    Control = ControlBlock{};
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
    FrameClock = 100000;
    SeedRandom(4321);
    Level1 = Level1State{};
    Level1Images = Level1Pictures{};
    MakeWorld(800, 600);
    GiveSpritesTheirFrames();
    ResetLevel1World();
    ResetMan();
    SentCues().clear();
  }
  void TearDown() override {
    // The pictures are the test's; nothing of the level may free them.
    Level1Images = Level1Pictures{};
    for (SceneSprite* s : AllSprites()) s->image = Image{};
  }

  void MakeWorld(int width, int height) {
    mask_.Make(width, height, 0);
    world_.Make(width, height, 0x00102030);
    Level1Images.walkMask = mask_.image;
    Level1Images.levelImage = world_.image;
  }

  std::vector<SceneSprite*> AllSprites() {
    Level1State& s = Level1;
    return {&s.elevator1, &s.elevator2, &s.switch1, &s.rope,    &s.hatch,    &s.switch2, &s.key,
            &s.scrap,     &s.armSteps,  &s.apple,   &s.manWalk, &s.manStand, &s.manClimb};
  }

  // The frame sizes the loader gives each sprite.
  void GiveSpritesTheirFrames() {
    const Level1File files[] = {kLevel1Elevator, kLevel1Elevator, kLevel1Switch1, kLevel1Rope,     kLevel1Hatch,
                                kLevel1Switch2,  kLevel1Key,      kLevel1Scrap,   kLevel1ArmSteps, kLevel1Apple,
                                kLevel1ManWalk,  kLevel1ManStand, kLevel1ManClimb};
    std::vector<SceneSprite*> sprites = AllSprites();
    for (size_t i = 0; i < sprites.size(); ++i) {
      const DataFile& f = kLevel1Files[files[i]];
      sprites[i]->frameWidth = f.frameWidth;
      sprites[i]->frameHeight = f.frameHeight;
      sprites[i]->frameCount = f.frameCount;
      sprites[i]->hasMask = f.maskFrame ? 1 : 0;
    }
  }

  // The man's top-left at a world position, through the camera.
  void PlaceManInWorld(float wx, float wy) {
    PlaceMan(wx - static_cast<float>(Level1.camX), wy - static_cast<float>(Level1.camY));
  }
  float ManWorldX() const { return static_cast<float>(Level1.camX) + Level1.manWalk.x; }
  float ManWorldY() const { return static_cast<float>(Level1.camY) + Level1.manWalk.y; }
  // The level's own world size, with the camera where Level1Start puts it.
  void MakeFullWorld() {
    MakeWorld(kLevel1WorldWidth, kLevel1WorldHeight);
    ResetLevel1World();
  }

  // A picture for a sprite: its drawn frames filled with `drawn`, its mask frame with `mask`.
  void GiveSpriteAPicture(SceneSprite* sprite, TestWords* words, uint32_t drawn, uint32_t mask) {
    const int frames = sprite->frameCount + sprite->hasMask;
    words->Make(sprite->frameWidth, sprite->frameHeight * frames, drawn);
    if (sprite->hasMask != 0)
      words->Fill(0, sprite->frameHeight * sprite->frameCount, sprite->frameWidth - 1, sprite->frameHeight * frames - 1,
                  mask);
    sprite->image = words->image;
  }

  // The world's floor: solid from kFloor down across the whole width.
  void PaintFloor() { mask_.Fill(0, kFloor, mask_.image.width - 1, mask_.image.height - 1, kMaskSolid); }

  // The man's top-left in screen pixels (the camera at 0, 0 unless a test moves it).
  void PlaceMan(float x, float y) {
    Level1.manWalk.x = x;
    Level1.manWalk.y = y;
  }
  // Standing on the floor: his feet row is the floor's first row.
  void StandOnFloor(float x) { PlaceMan(x, kFloor - 45.0f); }
  // The player's offset from the centre, as the tracker or the keys give it.
  void Steer(float dx, float dy) {
    PlayerPosition.x = PlayerCentre.cx + dx;
    PlayerPosition.y = PlayerCentre.cy + dy;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) StepMan();
  }
  // One presented frame and one pass, as the shell runs them.
  void Pass(int32_t elapsed) {
    FrameClock += static_cast<uint32_t>(elapsed);
    Level1Update(elapsed);
    Level1Step();
  }

  float ManX() const { return Level1.manWalk.x; }
  float ManY() const { return Level1.manWalk.y; }

  TestWords mask_;
  TestWords world_;
};
