/*
 * Resolves one IPv4 destination, sends OSC packets to it as single datagrams and counts the
 * replies that say it refused them. OpenSender stores the address and tries to connect the socket;
 * SendPacket then uses send, or sendto with the stored address when connecting failed. Refusals
 * come back later through the socket's error queue, which SendPacket empties after its attempts
 * and CollectRefusals can empty between sends. A socket of -1 means closed, and the functions that
 * take a UdpSender test for it.
 */
#include "osc/udp_sender.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/trace.h"

namespace {
// The text goes in as an argument, not as the format, because it can hold a host name with percent
// signs.
void TraceMessage(UdpSender* sender) { TraceLog("%s", sender->messageText); }
}  // namespace

UdpSender::~UdpSender() { CloseSender(this); }

// Each pass takes one queued error, and the loop ends when recvmsg fails, normally because the
// queue is empty. Other kinds of error are removed too, but not counted.
uint64_t DrainRefusals(int socket) {
  uint64_t refusals = 0;
  for (;;) {
    char control[512];
    // Receives the start of the datagram that caused the error; its bytes are not looked at, so a
    // cut copy is enough.
    uint8_t data[64];
    iovec vector{data, sizeof data};
    msghdr header{};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    if (::recvmsg(socket, &header, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return refusals;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
      const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
      if (error->ee_errno == ECONNREFUSED || error->ee_errno == EHOSTUNREACH || error->ee_errno == ENETUNREACH)
        ++refusals;
    }
  }
}

bool ConnectForRefusals(int socket, const void* destination, unsigned length) {
  int on = 1;
  ::setsockopt(socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
  // Only connecting decides the result; a failure to turn on error queueing is not reported.
  return ::connect(socket, static_cast<const sockaddr*>(destination), length) == 0;
}

void CollectRefusals(UdpSender* sender) {
  if (sender->socket >= 0) sender->refused += DrainRefusals(sender->socket);
}

bool SenderReachesThisMachine(const UdpSender* sender) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // Without a connection the socket is still bound to the wildcard address, so its local address
  // would say nothing about the route.
  if (sender->socket < 0 || !sender->connected ||
      ::getsockname(sender->socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return false;
  // A connected socket takes the source address of its route, which is the
  // destination itself when that is one of this machine's addresses.
  return local.sin_addr.s_addr == sender->destinationAddress;
}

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
  // The hints ask for IPv4 only, which makes this cast valid. The first result is used, and copied
  // before the list is freed.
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
  // Binding to the wildcard leaves the source address for connect to choose, which
  // SenderReachesThisMachine relies on.
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;  // the system picks a free port
  sender->lastResult = ::bind(sender->socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  if (sender->lastResult < 0) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "cannot bind port\n");
    TraceMessage(sender);
  }
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = sender->destinationAddress;
  destination.sin_port = sender->destinationPort;
  sender->connected = sender->socket >= 0 && ConnectForRefusals(sender->socket, &destination, sizeof destination);
}

int32_t SendPacket(UdpSender* sender, const OscPacket* packet) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = sender->destinationAddress;
  destination.sin_port = sender->destinationPort;
  ssize_t sent = -1;
  const size_t length = static_cast<size_t>(packet->Length());
  // Two attempts at most: if the second also reports a refusal, the datagram is given up and
  // traced as failed.
  for (int attempt = 0; attempt < 2 && sender->socket >= 0; ++attempt) {
    sent = sender->connected ? ::send(sender->socket, packet->buffer, length, MSG_DONTWAIT)
                             : ::sendto(sender->socket, packet->buffer, length, MSG_DONTWAIT,
                                        reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    // A refusal reported here belongs to an earlier datagram; this one was
    // not sent and goes once more.
    if (sent >= 0 || (errno != ECONNREFUSED && errno != EHOSTUNREACH && errno != ENETUNREACH)) break;
  }
  if (sent >= 0) ++sender->sent;
  CollectRefusals(sender);
  sender->lastResult = static_cast<int32_t>(sent);
  if (sent < 0) {
    std::snprintf(sender->messageText, sizeof sender->messageText, "cannot send data %d \n", -1);
    TraceMessage(sender);
  }
  return 1;
}

// May be called repeatedly, as the destructor does after an explicit close. The counters and the
// stored destination are kept.
void CloseSender(UdpSender* sender) {
  if (sender->socket >= 0) ::close(sender->socket);
  sender->socket = -1;
  sender->connected = false;
}
