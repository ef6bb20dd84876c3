// The link's settings: the two peers, the listener, and who may send to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OscOptions {
  std::string airJetHost = "127.0.0.1";
  int32_t airJetPort = 5133;
  std::string soundHost = "127.0.0.1";
  int32_t soundPort = 9999;
  int32_t listenPort = 5133;
  std::string listenAddress;              // empty: every local address
  std::vector<std::string> allowSenders;  // empty: any sender, as the installation expects
  // Current OSC software drops messages without a type-tag string; the
  // installation's own peers expect none.
  // Seconds without a position from the tracker before the game says it has
  // gone quiet; 0: never.
  int32_t trackerSilenceSeconds = 10;
  bool airJetTyped = false;
  bool soundTyped = false;
};

extern OscOptions OscSettings;
