#include "shell/input_recorder.h"

#include <cstdio>

#include "shell/main_loop.h"
#include "core/shell_options.h"

namespace {

FILE* gRecording = nullptr;
bool gJoystickKnown = false;
bool gJoystickOk = false;
uint32_t gJoystickX = 0;
uint32_t gJoystickY = 0;

const char* const kControlNames[] = {"installation", "mouse", "joystick", "keyboard"};

unsigned long long Pass() { return static_cast<unsigned long long>(CurrentPass()); }

}  // namespace

bool StartInputRecording(std::string* error) {
  if (Options.record.empty()) return true;
  gRecording = std::fopen(Options.record.c_str(), "wb");
  if (gRecording == nullptr) {
    *error = "cannot write the recording " + Options.record;
    return false;
  }
  int32_t mode = Options.controlMode >= 0 && Options.controlMode <= 3 ? Options.controlMode : 3;
  std::fprintf(gRecording,
               "# mezrin input recording; replay with:\n"
               "# mezrin --headless --seed %d --control %s --start-scene %d --rate %d --input %s\n",
               Options.seed, kControlNames[mode], Options.startScene, Options.rate, Options.record.c_str());
  gJoystickKnown = false;
  return true;
}

bool IsRecordingInput() { return gRecording != nullptr; }

void RecordKey(bool down, uint32_t keyCode) {
  if (gRecording != nullptr)
    std::fprintf(gRecording, "%llu key %s 0x%X\n", Pass(), down ? "down" : "up", keyCode);
}

void RecordMouse(int32_t x, int32_t y) {
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu mouse %d %d\n", Pass(), x, y);
}

void RecordJoystick(bool readOk, uint32_t x, uint32_t y) {
  if (gRecording == nullptr) return;
  if (gJoystickKnown && readOk == gJoystickOk && (!readOk || (x == gJoystickX && y == gJoystickY))) return;
  gJoystickKnown = true;
  gJoystickOk = readOk;
  gJoystickX = x;
  gJoystickY = y;
  if (readOk)
    std::fprintf(gRecording, "%llu joy %u %u\n", Pass(), x, y);
  else
    std::fprintf(gRecording, "%llu joy none\n", Pass());
}

void RecordClock(uint32_t clock) {
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu clock %u\n", Pass(), clock);
}

void RecordQuit() {
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu quit\n", Pass());
}

void FinishInputRecording() {
  if (gRecording != nullptr) std::fclose(gRecording);
  gRecording = nullptr;
}
