// Whether a peer of the installation answers: the game's sends to it go out
// over UDP, and a machine whose port is closed (the sound computer or the
// air-jet controller not running) answers each with "port unreachable". The
// game says so once when the refusals start, with a count while they go on,
// and once when the peer takes its messages again.
#pragma once

#include <cstdint>
#include <string>

struct PeerHealth {
  std::string name;      // "the air-jet controller"
  std::string where;     // "192.168.1.20:5133"
  uint64_t sent = 0;     // datagrams the system took, in all
  uint64_t refused = 0;  // refusals that came back, in all
  bool down = false;     // refusals are coming back
  uint64_t refusedWhileDown = 0;
  // Frame clock of the last refusal, of the last line told, and of the first
  // datagram sent without a refusal since the last one.
  uint32_t lastRefusalAt = 0;
  uint32_t toldAt = 0;
  uint32_t quietSince = 0;
  uint64_t sentWhileQuiet = 0;
};

// The peer's health from its counts so far, at frame clock `now`; tells the
// user when it stops answering, every minute while it stays so (with the
// count), and when it answers again: some sends and two seconds without a
// refusal (a refusal comes back after the send, and a slow peer's even later).
void UpdatePeerHealth(PeerHealth* health, uint64_t sent, uint64_t refused, uint32_t now);
