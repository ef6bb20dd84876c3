// The game's 41 sounds, once, in the sound bank's order: the ids, the names
// and the folders under sfx/ of the data pack. The game's sound table and the
// pack generator are both built from this list.
#pragma once

#include <cstdint>

// X(Id, "name", "folder"): kSound<Id> is the sound's place in the list.
#define MEZRIN_SOUND_LIST(X)                          \
  X(Electricity, "electricity", "l2")        /* 0 */  \
  X(Bang, "bang", "l2")                      /* 1 */  \
  X(Shield, "shield", "l2")                  /* 2 */  \
  X(Gotgate, "gotgate", "l2")                /* 3 */  \
  X(Backsnd, "backsnd", "l2")                /* 4 */  \
  X(Gotshield, "gotshield", "l2")            /* 5 */  \
  X(Gateclosing, "gateclosing", "l2")        /* 6 */  \
  X(Gateopenbg, "gateopenbg", "l2")          /* 7 */  \
  X(Airfront, "airfront", "l2")              /* 8 */  \
  X(Airback, "airback", "l2")                /* 9 */  \
  X(Bounce, "bounce", "l2")                  /* 10 */ \
  X(Gateopen, "gateopen", "l2")              /* 11 */ \
  X(Enter, "enter", "l2")                    /* 12 */ \
  X(Walk, "walk", "l1")                      /* 13 */ \
  X(Climbup, "climbup", "l1")                /* 14 */ \
  X(Climbdown, "climbdown", "l1")            /* 15 */ \
  X(Jump1, "jump1", "l1")                    /* 16 */ \
  X(Jump2, "jump2", "l1")                    /* 17 */ \
  X(Button1, "button1", "l1")                /* 18 */ \
  X(Button2, "button2", "l1")                /* 19 */ \
  X(Land, "land", "l1")                      /* 20 */ \
  X(Srot, "srot", "l1")                      /* 21 */ \
  X(Apple, "apple", "l1")                    /* 22 */ \
  X(Key, "key", "l1")                        /* 23 */ \
  X(ArmoffInthebox, "armoff_inthebox", "l1") /* 24 */ \
  X(Oscsound, "oscsound", "l1")              /* 25 */ \
  X(Bgloop, "bgloop", "l1")                  /* 26 */ \
  X(Bgcaveloop, "bgcaveloop", "l1")          /* 27 */ \
  X(Noise, "noise", "l1")                    /* 28 */ \
  X(Elevator, "elevator", "l1")              /* 29 */ \
  X(Elevator2, "elevator2", "l1")            /* 30 */ \
  X(Escalator, "escalator", "l1")            /* 31 */ \
  X(Cavedoors, "cavedoors", "l1")            /* 32 */ \
  X(Launch, "launch", "l1")                  /* 33 */ \
  X(Loop, "loop", "intro")                   /* 34 */ \
  X(Loop2, "loop2", "intro")                 /* 35 */ \
  X(Space, "space", "intro")                 /* 36 */ \
  X(Cynel, "cynel", "intro")                 /* 37 */ \
  X(Seq, "seq", "intro")                     /* 38 */ \
  X(Cynel2, "cynel2", "intro")               /* 39 */ \
  X(Walkcave, "walkcave", "l1")              /* 40 */

enum SoundListId : int32_t {
#define MEZRIN_SOUND_ID(id, name, folder) kSound##id,
  MEZRIN_SOUND_LIST(MEZRIN_SOUND_ID)
#undef MEZRIN_SOUND_ID
      kSoundListCount
};

struct SoundListEntry {
  const char* name;      // "walk"
  const char* folder;    // "l1": the sound lives in sfx/l1/walk.mp3
  const char* gamePath;  // as the game names it: "dat\\sfx\\l1\\walk.mp3"
};

inline constexpr SoundListEntry kSoundList[kSoundListCount] = {
#define MEZRIN_SOUND_ENTRY(id, name, folder) {name, folder, "dat\\sfx\\" folder "\\" name ".mp3"},
    MEZRIN_SOUND_LIST(MEZRIN_SOUND_ENTRY)
#undef MEZRIN_SOUND_ENTRY
};
