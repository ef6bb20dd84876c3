// One UDP destination for outgoing OSC packets. Sends never wait: a datagram
// the system cannot take at once is dropped with a trace, like any failed send.
#pragma once

#include <cstdint>

#include "osc/osc_packet.h"

struct UdpSender {
  UdpSender() = default;
  ~UdpSender();
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  int socket = -1;
  bool connected = false;           // to the destination, so that its "port unreachable" comes back
  int32_t lastResult = 0;           // of the last bind or send
  uint64_t sent = 0;                // datagrams the system took
  uint64_t refused = 0;             // "port unreachable" (or host) replies from the destination
  uint32_t destinationAddress = 0;  // IPv4, network order
  uint16_t destinationPort = 0;     // network order
  char messageText[255] = {};       // diagnostics are formatted here before they are traced
};

// Looks the host (a name or dotted IPv4) up and opens the socket; a sender
// that is already open is left as it is. Failures are traced; a sender left
// closed fails each later send harmlessly.
void OpenSender(UdpSender* sender, int32_t port, const char* host);
// Sends the packet's bytes as one datagram. Always 1.
int32_t SendPacket(UdpSender* sender, const OscPacket* packet);
// Gives the socket back; OpenSender may then open it anew.
void CloseSender(UdpSender* sender);
// Counts the refusals that came back since the last call (the destination's
// "port unreachable" arrives after the send that caused it).
void CollectRefusals(UdpSender* sender);
// True when the destination is an address of this machine.
bool SenderReachesThisMachine(const UdpSender* sender);

// Takes the socket's queued send errors (IP_RECVERR); the number that say the
// destination refused (port or host unreachable). For both kinds of sender.
uint64_t DrainRefusals(int socket);
// Connects a datagram socket to the destination and asks for its send
// errors to be queued; false when it could not be connected.
bool ConnectForRefusals(int socket, const void* destination, unsigned length);
