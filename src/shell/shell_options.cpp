/*
 * Holds the shell's settings and describes each one to the settings library: its name, type, the
 * field it fills, its help text and, where needed, its bounds or choices. RegisterShellSettings
 * builds that table once, with the scene numbers and names taken from the scene table. Values land
 * directly in Options through the field addresses. FixSeed is a separate step for after the
 * settings have been read, since it replaces a negative seed.
 */
#include "shell/shell_options.h"

#include <ctime>

#include "core/settings.h"
#include "shell/scene_table.h"

// The settings table stores the addresses of this object's fields, so it is this one object that
// gets filled, not a copy. A field no setting touches keeps its default from the struct.
ShellOptions Options;

namespace {
// A name's position is the trace level, so "off" is 0, "on" 1 and "all" 2; the order must match
// what ShellOptions::trace means. The null marks the end of the list.
const char* const kTraceNames[] = {"off", "on", "all", nullptr};

// The scenes by number for --start-scene ("0|1|2") and by number and name for its help.
std::string SceneNumbers() {
  std::string numbers;
  // The separator goes before every number but the first, so none is left over at the end.
  for (int32_t id = 0; id < kSceneCount; ++id) numbers += (id > 0 ? "|" : "") + std::to_string(id);
  return numbers;
}
std::string SceneNames() {
  std::string names;
  // Every id here is below kSceneCount, so SceneFor gives a row and needs no null check. The
  // game's own table yields "0 intro, 1 level 1, 2 level 2".
  for (int32_t id = 0; id < kSceneCount; ++id)
    names += (id > 0 ? ", " : "") + std::to_string(id) + " " + SceneFor(id)->name;
  return names;
}
}  // namespace

void RegisterShellSettings() {
  // Static because the table below keeps c_str() pointers into both strings, which would dangle
  // once the function returned. They are built on the first call only, so a scene table replaced
  // later does not change the help.
  static const std::string sceneNumbers = SceneNumbers();
  static const std::string startSceneHelp = "scene of the first start: " + SceneNames();
  // The two numbers after a help text are the lowest and highest value; 2147483647 is the largest
  // int32_t and so sets no tighter limit than the type. For rate, 500 means passes of 2 ms, in
  // which half a pixel per millisecond makes one whole pixel, and 20 means passes of 50 ms.
  static const Setting settings[] = {
      {"control", SettingType::kChoice, &Options.controlMode, "MODE",
       "where the player position comes from: the tracker over OSC, the mouse, a joystick, or the arrow keys "
       "(Q A O P) with a joystick",
       0, 0, kControlModeNames},
      {"steering", SettingType::kInteger, &Options.steering, "0|1", "level 2's steering style", 0, 1},
      // Level 1 moves some things per pass and some per millisecond. In a pass
      // shorter than 2 ms (above 500 a second) its view, half a pixel per
      // millisecond in whole pixels, moves seldom or never and the man walks
      // off the screen; in one of 100 ms (10 a second) the second lift rises
      // 20 pixels in one frame at the top of its shaft and leaves its rider
      // under its floor. Nobody could finish the level at either.
      {"rate", SettingType::kInteger, &Options.rate, "HZ",
       "main-loop passes (and frames) per second (faster than 500 level 1's view cannot follow the man, slower than "
       "20 its second lift leaves him behind)",
       20, 500},
      {"trace", SettingType::kChoice, &Options.trace, "",
       "print the diagnostic texts to standard error; 'all' adds the "
       "steady chatter of the loop and the network (each wait, each empty receive, each argument parsed)",
       0, 0, kTraceNames, "on"},
      {"seed", SettingType::kInteger, &Options.seed, "N", "seed of the random generator (-1: the calendar time)", -1,
       2147483647},
      {"start-scene", SettingType::kInteger, &Options.startScene, sceneNumbers.c_str(), startSceneHelp.c_str(), 0,
       kSceneCount - 1},
      {"headless", SettingType::kFlag, &Options.headless, "",
       "no window and no audio device; a virtual clock advancing 1000/rate ms per pass, no pacing"},
      {"realtime", SettingType::kFlag, &Options.realtime, "", "with --headless: real clock and pacing"},
      {"frames", SettingType::kInteger, &Options.frames, "N", "end the run after N passes (0: never)", 0, 2147483647},
      {"screenshot", SettingType::kTextList, &Options.screenshots, "PASS:FILE.png",
       "write the frame buffer as PNG at the end of pass PASS (repeatable)"},
      {"log-state", SettingType::kPath, &Options.logState, "FILE", "write one JSON line of state per pass"},
      {"log-every", SettingType::kInteger, &Options.logEvery, "N", "write the state line of every Nth pass only", 1,
       2147483647},
      {"hash-every", SettingType::kInteger, &Options.hashEvery, "N",
       "the state line of every Nth pass carries a 64-bit hash of the frame (0: none)", 0, 2147483647},
      {"input", SettingType::kPath, &Options.inputScript, "FILE", "with --headless: play an input script"},
      {"record", SettingType::kPath, &Options.record, "FILE",
       "record the run as a demo: what it depended on, and its input pass by pass (keys, mouse, joystick, clock, "
       "the tracker's datagrams); --playdemo replays it"},
      {"playdemo", SettingType::kPath, &Options.playdemo, "FILE",
       "replay a demo exactly, in a window at its recorded rate or with --headless; its seed, rate, control, "
       "steering, start scene and autopilot settings are the demo's"},
      {"timedemo", SettingType::kPath, &Options.timedemo, "FILE",
       "play a demo headless as fast as the machine goes; print passes per second and each scene's mean and "
       "99th-percentile frame time"},
      {"autoplay", SettingType::kFlag, &Options.autoplay, "",
       "the game plays itself: each scene's autopilot steers as a tracked visitor would; any key, mouse move, "
       "joystick move or moving tracker position hands the game to the player"},
      {"autoplay-style", SettingType::kChoice, &Options.autoplayStyle, "STYLE",
       "how the autopilot plays: 'steady' as the route needs; 'sloppy' like a person, reacting 100 to 300 ms late, "
       "letting go early or late, pausing now and then and at times stepping the wrong way (seeded by --seed); "
       "'keys' with the arrow keys, choosing them every 150 ms (keyboard control)",
       0, 0, kAutoplayStyleNames},
      {"attract-after", SettingType::kInteger, &Options.attractAfter, "S",
       "after S seconds without a visitor's input the autopilot takes over again (0: never)", 0, 86400},
      {"loops", SettingType::kInteger, &Options.loops, "N",
       "end the run once the game has come back to the intro N times (0: never)", 0, 2147483647},
  };
  RegisterSettings("Game", settings);
}

void FixSeed(ShellOptions* options) {
  // Any negative seed is replaced, not just -1, while 0 and above are kept. The mask clears the
  // sign bit, so a time whose low 32 bits are 0x80000005 gives 5. The result is never negative,
  // which makes a second call change nothing.
  if (options->seed < 0) options->seed = static_cast<int32_t>(std::time(nullptr) & 0x7FFFFFFF);
}
