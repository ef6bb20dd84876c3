/*
 * Encodes the datagrams and opens their socket ahead of time, so that sending needs only sendto
 * calls on static data. gSocket is the switch between the functions: preparing stores the
 * descriptor there last, sending does nothing while it is -1, and forgetting takes it back.
 */
#include "osc/last_jets_off.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "core/trace.h"
#include "osc/osc_packet.h"

namespace {

constexpr int kJets = 4;
constexpr int32_t kDatagramBytes = 64;

uint8_t gDatagrams[kJets][kDatagramBytes];
int32_t gLengths[kJets];
sockaddr_in gDestination{};
// The socket, -1 until prepared; a handler reads it once.
volatile std::sig_atomic_t gSocket = -1;

}  // namespace

void PrepareLastJetsOff(const std::string& host, int32_t port, bool typed) {
  // Leaves gSocket at -1 while the datagrams are rebuilt, so a handler that interrupts sends
  // nothing half written, and a failed call leaves nothing prepared.
  ForgetLastJetsOff();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    TraceLog("LastJetsOff->Prepare: unknown host '%s'", host.c_str());
    return;
  }
  gDestination = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  gDestination.sin_port = htons(static_cast<uint16_t>(port));
  freeaddrinfo(found);
  for (int jet = 0; jet < kJets; ++jet) {
    char address[32];
    std::snprintf(address, sizeof address, "/mezrin/player1/pneu%d", jet + 1);
    OscPacket packet;
    // The address has 21 characters and takes 24 bytes; with tags and the integer the packet is 32
    // bytes.
    InitPacket(&packet, kDatagramBytes, gDatagrams[jet]);
    WriteAddress(&packet, address);
    if (typed) WriteTypeTags(&packet, ",i");
    WriteIntArg(&packet, 0);
    gLengths[jet] = packet.Length();
  }
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    TraceLog("LastJetsOff->Prepare: cannot open socket");
    return;
  }
  gSocket = fd;
}

void SendLastJetsOff() {
  const int fd = gSocket;
  if (fd < 0) return;
  for (int jet = 0; jet < kJets; ++jet)
    ::sendto(fd, gDatagrams[jet], static_cast<size_t>(gLengths[jet]), MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&gDestination), sizeof gDestination);
}

void ForgetLastJetsOff() {
  const int fd = gSocket;
  // Cleared before the close, so a handler arriving in between does not use a closed descriptor.
  gSocket = -1;
  if (fd >= 0) ::close(fd);
}
