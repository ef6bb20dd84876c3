// Raw OSC bytes for the tests, and a loopback UDP socket to talk to the link.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A text with its zero byte and padding, as the wire has it.
inline Bytes Str(const std::string& text) {
  Bytes b(text.begin(), text.end());
  do b.push_back(0);
  while (b.size() % 4 != 0);
  return b;
}

// Exactly these bytes, no terminator, no padding.
inline Bytes Raw(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Word(uint32_t w) {
  return {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(w)};
}
inline Bytes Int(int32_t v) { return Word(static_cast<uint32_t>(v)); }
inline Bytes Float(float f) { return Word(std::bit_cast<uint32_t>(f)); }

inline Bytes Bundle(const std::vector<Bytes>& elements) {
  Bytes b = Str("#bundle") + Word(0) + Word(1);
  for (const Bytes& e : elements) b = b + Int(static_cast<int32_t>(e.size())) + e;
  return b;
}

// A UDP socket on a loopback address, on a port the system picks (or this one).
class LoopbackSocket {
 public:
  explicit LoopbackSocket(const char* address = "127.0.0.1", int port = 0) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &local.sin_addr);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    socklen_t length = sizeof local;
    if (ok_) ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool ok() const { return ok_; }
  int port() const { return port_; }

  // Asks for a receive buffer of the given size; the result is what the
  // system granted (it may cap the request).
  int SetReceiveBuffer(int bytes) const {
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t length = sizeof granted;
    ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &granted, &length);
    return granted;
  }

  bool SendTo(int port, const Bytes& data) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(data.size());
  }

  // The next datagram, waiting at most timeoutMs; false when none came.
  bool Receive(Bytes* data, int timeoutMs = 1000) const {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return false;
    data->resize(65536);
    ssize_t n = ::recv(fd_, data->data(), data->size(), 0);
    if (n < 0) return false;
    data->resize(static_cast<size_t>(n));
    return true;
  }

  // Every datagram that arrives within timeoutMs of the previous one.
  std::vector<Bytes> ReceiveAll(int timeoutMs = 200) const {
    std::vector<Bytes> all;
    Bytes data;
    while (Receive(&data, timeoutMs)) all.push_back(data);
    return all;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool ok_ = false;
};

// While it lives the thread sends from one processor, whose loopback hands
// datagrams to their sockets in the order they were sent; AllArrived waits
// until everything sent so far has arrived, by a last datagram to a socket of
// its own. A busy machine can hold loopback's delivery up for a long while.
class OrderedSends {
 public:
  OrderedSends() {
    const int cpu = sched_getcpu();
    if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OrderedSends() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OrderedSends(const OrderedSends&) = delete;
  OrderedSends& operator=(const OrderedSends&) = delete;

  bool AllArrived(int timeoutMs = 5000) const {
    Bytes last;
    return pinned_ && marker_.ok() && marker_.SendTo(marker_.port(), Str("/last")) &&
           marker_.Receive(&last, timeoutMs);
  }

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
  LoopbackSocket marker_;
};
