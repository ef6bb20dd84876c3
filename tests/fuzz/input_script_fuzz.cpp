// libFuzzer target: any bytes as a headless run's input script. It is read
// whole or refused with the line at fault, and no datagram reaches a run
// that did not ask for a demo's; read line by line as a demo's body, no
// datagram is longer than a UDP datagram can be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<InputScriptEvent> events;
  std::string error;
  if (!ParseInputScript(text, FuzzKeyName, &events, &error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const InputScriptEvent& event : events)
    if (event.kind == InputScriptEvent::kDatagram) __builtin_trap();
  // Line by line, with datagrams allowed, as a demo's body is read.
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    InputScriptEvent event;
    bool blank = false;
    std::string reason;
    if (ParseInputScriptLine(text.substr(begin, end - begin), FuzzKeyName, true, &event, &blank, &reason) &&
        event.bytes.size() > kMaxScriptDatagram)
      __builtin_trap();
    begin = end + 1;
  }
  return 0;
}
