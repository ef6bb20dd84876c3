// Where the scenes' cues go. In the installation the sound computer makes
// level 1's sound from them and the air-jet controller blows at the visitor;
// at home the game's own sound bank plays them and nothing blows. The shell
// picks the one sink at start-up (SetCueSink); a scene sends through it and
// never asks which mode is on.
#pragma once

#include <cstdint>

// The one-shot the game's own bank plays for an event; sound -1 plays nothing.
struct LocalShot {
  int32_t sound = -1;
  uint8_t volume = 0;
};

// A continuous cue as both ends know it.
struct LevelCue {
  const char* name;     // the sound computer's name for it
  int32_t loop = -1;    // the bank's loop whose volume follows it at home; -1: none
  int32_t factor = 0;   // that loop's volume is the level times this
  bool stream = false;  // the scope's coordinates: the link may leave a frame's out when it falls behind
};

struct CueSink {
  void (*singleSound)(const char* name, int32_t value, LocalShot shot);
  void (*soundCue)(const LevelCue& cue, float value);
  void (*playerValue)(const char* name, int32_t value);
  void (*airJetOn)(int32_t jet);
  bool (*allAirJetsOff)();
  void (*startLoop)(int32_t sound, uint8_t volume);
  void (*stopLoop)(int32_t sound);
};

// Null (and the start of every program) is the silent sink: every cue is dropped.
void SetCueSink(const CueSink* sink);

// An event ("singlesound" 64, "cave" 1, "mastervolume" 0); at home `shot` plays.
void SendSingleSound(const char* name, int32_t value, LocalShot shot = {});
// A level 0..1, or a coordinate of the scope's stream.
void SendSoundCue(const LevelCue& cue, float value);
// "rumble", "launch", "bang": for the air-jet controller only.
void SendPlayerValue(const char* name, int32_t value);
void SendAirJetOn(int32_t jet);
// False when no controller took it (at home): the jets are still owed their "off".
bool SendAllAirJetsOff();
// The bank's loops that carry level 1's sound at home; in the installation the
// sound computer makes that sound and the loops stay silent.
void StartCueLoop(int32_t sound, uint8_t volume);
void StopCueLoop(int32_t sound);
