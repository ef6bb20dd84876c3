#include "osc/udp_sender.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/trace.h"

namespace {
void TraceMessage(UdpSender* sender) { TraceLog("%s", sender->messageText); }
}  // namespace

UdpSender::~UdpSender() { CloseSender(this); }

void OpenSender(UdpSender* sender, int32_t port, const char* host) {
  if (sender->socket >= 0) return;

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "unknown host '%s' \n", host);
    TraceMessage(sender);
    return;
  }
  sender->destinationAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  sender->destinationPort = htons(static_cast<uint16_t>(port));
  freeaddrinfo(found);

  sender->socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (sender->socket < 0) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "cannot open socket \n");
    TraceMessage(sender);
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;  // the system picks a free port
  sender->lastResult = ::bind(sender->socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  if (sender->lastResult < 0) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "cannot bind port\n");
    TraceMessage(sender);
  }
}

int32_t SendPacket(UdpSender* sender, const OscPacket* packet) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = sender->destinationAddress;
  destination.sin_port = sender->destinationPort;
  ssize_t sent = -1;
  if (sender->socket >= 0)
    sent = ::sendto(sender->socket, packet->buffer, static_cast<size_t>(packet->Length()), MSG_DONTWAIT,
                    reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  sender->lastResult = static_cast<int32_t>(sent);
  if (sent < 0) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "cannot send data %d \n", -1);
    TraceMessage(sender);
  }
  return 1;
}

void CloseSender(UdpSender* sender) {
  if (sender->socket >= 0) ::close(sender->socket);
  sender->socket = -1;
}
