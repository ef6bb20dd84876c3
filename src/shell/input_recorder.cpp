/*
 * Writes the inputs of a run as text lines, each led by the number of the pass it belongs to, into
 * one file that stays open from StartInputRecording to FinishInputRecording. The open handle is
 * also the switch: while it is null the record functions return without writing, so callers need
 * not ask first. Datagrams arrive through a tap set on the link, the other inputs by direct calls
 * during the pass.
 */
#include "shell/input_recorder.h"

#include <cstdio>

#include "core/data_path.h"
#include "osc/installation_link.h"
#include "shell/demo_file.h"
#include "shell/main_loop.h"
#include "shell/pack_hash.h"
#include "shell/shell_options.h"

namespace {

FILE* gRecording = nullptr;
bool gJoystickKnown = false;
bool gJoystickOk = false;
uint32_t gJoystickX = 0;
uint32_t gJoystickY = 0;

unsigned long long Pass() { return static_cast<unsigned long long>(CurrentPass()); }

void RecordDatagram(const uint8_t* data, int32_t size) {
  if (gRecording == nullptr) return;
  std::fprintf(gRecording, "%llu osc ", Pass());
  // The dash keeps an empty datagram a three-word line, as the script reader demands.
  if (size <= 0) std::fputc('-', gRecording);
  for (int32_t i = 0; i < size; ++i) std::fprintf(gRecording, "%02x", data[i]);
  std::fputc('\n', gRecording);
}

}  // namespace

bool StartInputRecording(std::string* error) {
  if (Options.record.empty()) return true;
  gRecording = std::fopen(Options.record.c_str(), "wb");
  if (gRecording == nullptr) {
    *error = "cannot write the recording " + Options.record;
    return false;
  }
  // Whole lines reach the file as they are written: a session that ends in a
  // crash still leaves every pass before it to replay.
  std::setvbuf(gRecording, nullptr, _IOLBF, 1 << 16);
  DemoHeader header;
  DemoHeaderFromOptions(Options, &header);
  header.pack = HashGamePack();
  std::fputs(DemoHeaderText(header).c_str(), gRecording);
  // Forgetting the last reading makes the first joystick call write a line, whatever it reads.
  gJoystickKnown = false;
  SetLinkDatagramTap(RecordDatagram);
  return true;
}

bool IsRecordingInput() { return gRecording != nullptr; }

void RecordKey(bool down, uint32_t keyCode) {
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu key %s 0x%X\n", Pass(), down ? "down" : "up", keyCode);
}

void RecordMouse(int32_t x, int32_t y) {
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu mouse %d %d\n", Pass(), x, y);
}

void RecordPosition(float x, float y) {
  // Nine significant digits bring a float back exactly when it is parsed.
  if (gRecording != nullptr) std::fprintf(gRecording, "%llu pos %.9g %.9g\n", Pass(), x, y);
}

void RecordJoystick(bool readOk, uint32_t x, uint32_t y) {
  if (gRecording == nullptr) return;
  // Two failed readings count as the same, whatever x and y hold.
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
  if (gRecording == nullptr) return;
  SetLinkDatagramTap(nullptr);
  // The main loop counts a pass up before it leaves, so the counter now equals the passes run:
  // after passes 0 to 9 it reads 10.
  std::fputs(DemoEndLine(CurrentPass()).c_str(), gRecording);
  std::fclose(gRecording);
  gRecording = nullptr;
}
