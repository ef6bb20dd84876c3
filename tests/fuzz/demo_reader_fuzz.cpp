// libFuzzer target: any bytes as a demo file. It is refused with a reason
// and no events, or played up to its damage: every event it keeps comes
// within the passes it will play, in pass order, and a cut one says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shell/demo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  Demo demo;
  const DemoReadResult result = ReadDemo(std::string(reinterpret_cast<const char*>(data), size), FuzzKeyName, &demo);
  if (result == kDemoRefused) {
    if (demo.problem.empty() || !demo.events.empty()) __builtin_trap();
    return 0;
  }
  if (result == kDemoCutShort && demo.problem.empty()) __builtin_trap();
  uint64_t previous = 0;
  for (const InputScriptEvent& event : demo.events) {
    if (event.pass < previous || event.pass >= demo.passes) __builtin_trap();
    previous = event.pass;
  }
  // What was read is written back as the recorder writes a header.
  if (DemoHeaderText(demo.header).empty()) __builtin_trap();
  return 0;
}
