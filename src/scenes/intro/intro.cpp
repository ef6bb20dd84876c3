#include "scenes/intro/intro.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/random.h"
#include "core/render_threads.h"
#include "core/state_log.h"
#include "gfxlib/image_files.h"
#include "scenes/intro/intro_effects.h"
#include "scenes/intro/intro_files.h"
#include "scenes/intro/intro_state.h"

IntroState Intro;
IntroPictures IntroImages;

namespace {

// The order in which the intro silences and stops its slots.
constexpr SoundId kStopOrder[] = {kSoundLoop, kSoundLoop2, kSoundSpace, kSoundCynel, kSoundCynel2, kSoundSeq};

// The phase of band k moves one step every kBandDivisor[k] milliseconds.
constexpr int32_t kBandDivisor[kIntroBands] = {2, 5, 10, 8, 6, 2, 11, 9};
constexpr int32_t kScrollDivisor = 20;

// The row ranges of the eight colour bands.
constexpr WarpBand kColourBands[kIntroBands] = {{0, 181},   {182, 241}, {242, 303}, {304, 359},
                                                {360, 419}, {420, 456}, {457, 516}, {517, 599}};

int32_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Timers add the whole elapsed time; after a stall of weeks they stop at the
// int32 end instead of wrapping round.
int32_t AddClamped(int32_t timer, int64_t amount) { return ClampToInt32(int64_t{timer} + amount); }

// Whole steps of `divisor` ms in the elapsed time plus what was left over
// last time; the rest waits for the next update.
int64_t TakeSteps(int32_t elapsed, int32_t divisor, int32_t* carry) {
  int64_t total = int64_t{*carry} + elapsed;
  int64_t steps = total / divisor;
  int64_t rest = total % divisor;
  if (rest < 0) {
    rest += divisor;
    --steps;
  }
  *carry = static_cast<int32_t>(rest);
  return steps;
}

int32_t WrapInto(int64_t value, int32_t period) {
  int64_t wrapped = value % period;
  if (wrapped < 0) wrapped += period;
  return static_cast<int32_t>(wrapped);
}

void SetMasterVolume(int32_t volume) {
  Intro.masterVolume = volume;
  SoundSetMasterVolume(volume);
}

void StepDrone(int32_t a) {
  if (int64_t{Intro.droneTimer} + a > 500) {
    Intro.droneTimer = AddClamped(Intro.droneTimer, int64_t{a} - 500);
    int32_t freq = Intro.droneFreq - NextRandom() % 2000 - 500;
    if (freq < 32000) freq = 32000;
    if (freq > 48000) freq = 48000;
    Intro.droneFreq = freq;
    int32_t volume = NextRandom() % 20 + 10;
    SoundSetAttributes(kSoundLoop2, Intro.droneFreq, volume, 0);
  } else {
    Intro.droneTimer = AddClamped(Intro.droneTimer, a);
  }
}

void StepSpaceShot(int32_t a) {
  Intro.spaceTimer = AddClamped(Intro.spaceTimer, a);
  if (Intro.spaceTimer > NextRandom() % 1000 + 10000) {
    Intro.spaceTimer -= 10000;
    SoundPlay(kSoundSpace, 75, 0);
    int32_t freq = NextRandom() % 12000 + 38100;
    int32_t pan = NextRandom() % 100 - 50;
    SoundSetAttributes(kSoundSpace, freq, 75, pan);
  }
}

void StepChimes(int32_t a) {
  Intro.chimeTimer = AddClamped(Intro.chimeTimer, a);
  Intro.chimeGap = AddClamped(Intro.chimeGap, a);
  if (Intro.chimeTimer > NextRandom() % 2000 + 12000) {
    Intro.chimeTimer += NextRandom() % 1000 - 12000;  // a quiet phase begins
    return;
  }
  if (Intro.chimeTimer > NextRandom() % 3000 + 4000 && Intro.chimeGap > NextRandom() % 200 + 200) {
    if (NextRandom() % 3 < 2) {
      SoundPlay(kSoundCynel, static_cast<uint8_t>(NextRandom() % 50 + 50), 0);
    } else {
      SoundPlay(kSoundCynel2, static_cast<uint8_t>(NextRandom() % 25 + 50), 0);
    }
    Intro.chimeGap -= 200;
    Intro.warpBand = (Intro.warpBand + 1) % kWarpBands;  // the pinch follows the chimes
    return;
  }
  Intro.chimeGap = AddClamped(Intro.chimeGap, -(NextRandom() % 30));
}

void StepSequence(int32_t a) {
  int64_t v = int64_t{Intro.seqTimer} + a + NextRandom() % 20;
  if (v > 50000) {
    Intro.seqTimer = ClampToInt32(v - 50000);
    SoundPlay(kSoundSeq, 50, 0);
  } else {
    Intro.seqTimer = ClampToInt32(v);
  }
}

void StepFadeIn(int32_t a) {
  if (Intro.fadeLeft <= 0) return;
  Intro.fadeLeft = AddClamped(Intro.fadeLeft, -int64_t{a});
  if (Intro.fadeLeft <= 0) {
    Intro.fadeLeft = 0;
    SetMasterVolume(100);
  }
}

void StepPulse(int32_t a) {
  if (int64_t{Intro.pulseTime} + a > 1000)
    Intro.pulseTime = AddClamped(Intro.pulseTime, int64_t{a} - 1000);
  else
    Intro.pulseTime = AddClamped(Intro.pulseTime, a);
}

int32_t PinchAmplitude() { return Intro.pulseTime < 500 ? Intro.pulseTime >> 2 : (1000 - Intro.pulseTime) >> 2; }

constexpr bool BandsCoverTheScreen() {
  int32_t next = 0;
  for (const WarpBand& band : kColourBands) {
    if (band.firstRow != next || band.lastRow < band.firstRow) return false;
    next = band.lastRow + 1;
  }
  return next == kScreenHeight;
}
static_assert(BandsCoverTheScreen(), "every row is drawn by exactly one colour band");

// What a pass draws, settled before its rows are drawn.
struct IntroPass {
  bool fading = false;
  int32_t level = 0;
  bool revealing = false;
  HiddenColours hidden;
  int32_t amplitude = 0;
  StarPlots stars;
  uint8_t* surface = nullptr;
  int32_t pitch = 0;
};

// Rows are finished a stretch at a time while they are still in the cache:
// every effect of the pass, the stars, then the copy to the screen.
constexpr int32_t kStretchRows = 32;
// A band of the render threads is worth its wake-up from about this many rows.
constexpr int32_t kLeastBandRows = 64;

void DrawPassRows(const IntroPass& pass, int32_t first, int32_t end) {
  const WarpBand& pinch = WarpBandTable[Intro.warpBand];
  for (int k = 0; k < kIntroBands; ++k) {
    const int32_t bandEnd = std::min(end, kColourBands[k].lastRow + 1);
    for (int32_t top = std::max(first, kColourBands[k].firstRow); top < bandEnd; top += kStretchRows) {
      const int32_t bottom = std::min(top + kStretchRows, bandEnd);
      if (pass.fading) CopyStartPictureRows(top, bottom);
      TitleAndTrailsRows(top, bottom);
      BandBlend(Intro.bandPhase[k], top, bottom - 1);
      if (pass.fading) {
        if (pass.revealing) MaskRevealRows(pass.level, pass.hidden, top, bottom);
      } else {
        DrawScrollStripRows(Intro.scrollPos, top, bottom);
        WarpRows(pass.amplitude, pinch.firstRow, pinch.lastRow, Intro.warpBand == 0, top, bottom, true);
      }
      PaintStarRows(pass.stars, top, bottom);
      if (pass.surface == nullptr) continue;
      for (int32_t y = top; y < bottom; ++y)
        std::memcpy(pass.surface + static_cast<size_t>(y) * pass.pitch, FrameBuffer + y * kScreenWidth,
                    kScreenWidth * sizeof(uint32_t));
    }
  }
}

}  // namespace

void IntroResetScene() {
  Intro = IntroState{};
  IntroImages = IntroPictures{};
}

void IntroLoad() {
  Image* const pictures[kIntroFileCount] = {&IntroImages.introPicture, &IntroImages.starColours,
                                            &IntroImages.revealMask, &IntroImages.scrollStrip,
                                            &IntroImages.startPicture};
  for (int i = 0; i < kIntroFileCount; ++i) LoadDataImage(kIntroFiles[i], pictures[i]);
}

void IntroStart() {
  SetMasterVolume(0);
  for (int32_t& phase : Intro.bandPhase) phase = 0;
  SoundPlay(kSoundLoop, 20, 1);
  SoundPlay(kSoundLoop2, 30, 1);
  Intro.fadeLeft = kIntroFadeTime;
  Intro.droneTimer = 0;
  Intro.droneFreq = 44100;
  Intro.spaceTimer = 0;
  Intro.chimeTimer = 0;
  Intro.chimeGap = 0;
  Intro.seqTimer = 0;
  Intro.pulseTime = 0;
  Intro.warpBand = 0;
  Intro.scrollPos = 0;
  for (int32_t& carry : Intro.bandCarry) carry = 0;
  Intro.scrollCarry = 0;
  Intro.autopilotSawTitle = false;
  Intro.autopilotTitleSince = 0;
}

void IntroStop() {
  for (SoundId id : kStopOrder) SoundSetAttributes(id, -1, 0, 0);
  for (SoundId id : kStopOrder) SoundStop(id);
}

void IntroUpdate(int32_t a) {
  for (int k = 0; k < kIntroBands; ++k)
    Intro.bandPhase[k] =
        WrapInto(int64_t{Intro.bandPhase[k]} + TakeSteps(a, kBandDivisor[k], &Intro.bandCarry[k]), kIntroPhaseCycle);
  StepDrone(a);
  StepSpaceShot(a);
  StepChimes(a);
  StepSequence(a);
  StepFadeIn(a);
  StepPulse(a);
  if (Intro.fadeLeft == 0)
    Intro.scrollPos =
        WrapInto(int64_t{Intro.scrollPos} + TakeSteps(a, kScrollDivisor, &Intro.scrollCarry), kScrollPeriod);
}

void IntroRender() { IntroRenderInto(nullptr, 0); }

void IntroRenderInto(uint8_t* surface, int32_t pitch) {
  IntroPass pass;
  pass.fading = Intro.fadeLeft != 0;
  if (pass.fading) {
    pass.level = std::clamp((kIntroFadeTime - Intro.fadeLeft) * 255 / kIntroFadeTime, 0, 255);
    SetMasterVolume(pass.level * 100 / 255);
    pass.revealing = RevealColours(pass.level, &pass.hidden);
  }
  pass.amplitude = PinchAmplitude();
  // The stars' flight draws random numbers: done before any row is drawn.
  PlaceStars(&pass.stars);
  pass.surface = surface;
  pass.pitch = pitch;
  // Every row of the pass depends only on itself and on what was settled
  // above, so the render threads may draw the screen in bands.
  DrawInBands(0, kScreenHeight, kLeastBandRows,
              [&pass](int32_t first, int32_t end) { DrawPassRows(pass, first, end); });
}

void IntroStep() {
  if (Control.inputEvent == kInputKeyDown && Intro.fadeLeft == 0) {
    RequestScene(kSceneLevel1);
  }
}

void IntroLogState(std::string* line) {
  AppendStateField(line, "fadeLeft", int64_t{Intro.fadeLeft});
  AppendStateField(line, "scrollPos", int64_t{Intro.scrollPos});
  AppendStateField(line, "warpBand", int64_t{Intro.warpBand});
  AppendStateField(line, "pulseTime", int64_t{Intro.pulseTime});
  AppendStateField(line, "droneFreq", int64_t{Intro.droneFreq});
  AppendStateField(line, "masterVolume", int64_t{Intro.masterVolume});
}
