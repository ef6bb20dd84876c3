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
  int32_t lastResult = 0;           // of the last bind or send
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
