#include "osc/udp_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "core/trace.h"
#include "osc/osc_parser.h"

namespace {
// A flood from strangers is read away without counting against the pass's
// datagrams, so that the tracker's get through; but dropping takes at most
// this share of the time, so that the flood cannot hold the game up either.
constexpr auto kDropBudget = std::chrono::microseconds(1000);
constexpr auto kDropWindow = std::chrono::milliseconds(10);
constexpr int kReceiveBufferBytes = 1 << 20;
}  // namespace

UDPListener::UDPListener(int32_t port) : dropBudget_(kDropBudget) { Configure(port, 4096); }

// At process exit the trace may already be gone: the socket is given back without a word.
UDPListener::~UDPListener() {
  if (socket_ >= 0) ::close(socket_);
}

void UDPListener::Configure(int32_t port, int32_t bufferSize) {
  port_ = port;
  bufferSize_ = bufferSize;
}

void UDPListener::SetBindAddress(const std::string& address) { bindAddress_ = address; }

void UDPListener::SetAllowedSenders(const std::vector<std::string>& addresses) {
  allowedSenders_.clear();
  // A mistyped entry still leaves the filter on, so it never opens the link to everyone.
  filterSenders_ = !addresses.empty();
  for (const std::string& text : addresses) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) == 1)
      allowedSenders_.push_back(address.s_addr);
    else
      TraceLog("UDPListener->listen: bad allowed sender address '%s'", text.c_str());
  }
}

bool UDPListener::SenderAllowed(uint32_t address) const {
  if (!filterSenders_) return true;
  for (uint32_t allowed : allowedSenders_)
    if (allowed == address) return true;
  return false;
}

int32_t UDPListener::listen() {
  TraceLog("UDPListener->listen: Initializing socket");
  if (socket_ >= 0) ::close(socket_);
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    TraceLog("UDPListener->listen: creating socket failed (%d)\n", errno);
    return 1;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(port_));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!bindAddress_.empty() && inet_pton(AF_INET, bindAddress_.c_str(), &local.sin_addr) != 1) {
    TraceLog("UDPListener->listen: bad listen address '%s'\n", bindAddress_.c_str());
    return 1;
  }
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    TraceLog("UDPListener->listen: binding socket failed (%d)\n", errno);
    return 1;
  }
  // Room for many passes of a stranger's flood, so that the tracker's
  // positions among it are not lost before the game reads it away (the
  // system grants at most its own ceiling, net.core.rmem_max).
  const int receiveBuffer = kReceiveBufferBytes;
  ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  TraceLog("UDPListener->listen: allocating %d bytes to buffer", bufferSize_);
  buffer_.reset(bufferSize_ >= 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(bufferSize_) + 1] : nullptr);
  if (!buffer_) {
    TraceLog("UDPListener->listen: Allocating buffer memory failed (%d)\n", ENOMEM);
    return 1;
  }
  return 0;
}

int32_t UDPListener::SetNonBlocking() {
  int flags = socket_ >= 0 ? ::fcntl(socket_, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK) < 0) return -1;
  return 0;
}

bool UDPListener::MayDropMore(std::chrono::steady_clock::time_point now) {
  if (now - dropWindowStart_ >= kDropWindow) {
    dropWindowStart_ = now;
    dropTimeSpent_ = std::chrono::steady_clock::duration::zero();
  }
  return dropTimeSpent_ < dropBudget_;
}

int32_t UDPListener::ReceiveDatagram(OscMessage* message) {
  // Only the time spent on strangers counts against the dropping budget.
  std::chrono::steady_clock::time_point droppingSince{};
  auto stopDropping = [&] {
    if (droppingSince == std::chrono::steady_clock::time_point{}) return;
    dropTimeSpent_ += std::chrono::steady_clock::now() - droppingSince;
    droppingSince = {};
  };
  for (;;) {
    if (buffer_) std::memset(buffer_.get(), 0, static_cast<size_t>(bufferSize_) + 1);
    TraceDetail("UDPListener->listen: Waiting for message...");
    if (socket_ < 0 || !buffer_) {
      // A listener that failed to open has nothing to receive on.
      TraceLog("UDPListener->listen: recvfrom() failed (%d)\n", EBADF);
      return 0;
    }
    sockaddr_in sender{};
    iovec data{buffer_.get(), static_cast<size_t>(bufferSize_)};
    msghdr header{};
    header.msg_name = &sender;
    header.msg_namelen = sizeof sender;
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    ssize_t n = ::recvmsg(socket_, &header, MSG_DONTWAIT);
    int error = n < 0 ? errno : 0;
    // A cut datagram must never reach the parser: it is lost, like a failed receive.
    if (n >= 0 && (header.msg_flags & MSG_TRUNC) != 0) error = EMSGSIZE;
    if (error != 0) {
      stopDropping();
      // Nothing waiting is the usual answer of every poll, not a fault.
      if (error == EAGAIN || error == EWOULDBLOCK)
        TraceDetail("UDPListener->listen: recvfrom() failed (%d)\n", error);
      else
        TraceLog("UDPListener->listen: recvfrom() failed (%d)\n", error);
      return 0;
    }
    receivedLength_ = static_cast<int32_t>(n);
    inet_ntop(AF_INET, &sender.sin_addr, senderText_, sizeof senderText_);
    senderAddress_ = sender.sin_addr.s_addr;
    senderPort_ = sender.sin_port;
    if (!SenderAllowed(sender.sin_addr.s_addr)) {
      TraceDetail("UDPListener->listen: dropped %d bytes from %s (not an allowed sender)", receivedLength_,
                  senderText_);
      ++strangersDropped_;
      const auto now = std::chrono::steady_clock::now();
      if (droppingSince == std::chrono::steady_clock::time_point{}) droppingSince = now;
      dropTimeSpent_ += now - droppingSince;
      droppingSince = now;
      if (!MayDropMore(now)) return 0;
      continue;
    }
    stopDropping();
    if (n == 0) {
      TraceLog("UDPListener->listen: size of data was 0");
      return 1;
    }
    buffer_[static_cast<size_t>(n)] = 0;
    TraceDetail("UDPListener->listen: received %d bytes from %s", receivedLength_, senderText_);
    OSC_Parser parser;
    parser.ParsePacket(buffer_.get(), receivedLength_, message);
    return 1;
  }
}

int32_t UDPListener::Close() {
  if (socket_ >= 0) {
    // The installation has always paused a second here at shutdown, after the
    // air jets' last "off" datagrams; tests shorten it.
    if (closeWait_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(closeWait_));
    ::close(socket_);
    socket_ = -1;
  }
  TraceLog("UDPListener->listen: bye");
  return 0;
}

int32_t UDPListener::BoundPort() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (socket_ < 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

bool UDPListener::WaitForDatagram(int32_t timeoutMs) const {
  if (socket_ < 0) return false;
  pollfd waiting{socket_, POLLIN, 0};
  return ::poll(&waiting, 1, timeoutMs) == 1;
}

int32_t UDPListener::ReplyToSender(const uint8_t* data, int32_t size) {
  if (socket_ < 0 || senderPort_ == 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = senderAddress_;
  to.sin_port = senderPort_;
  ssize_t n =
      ::sendto(socket_, data, static_cast<size_t>(size), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
  if (n != size) {
    TraceLog("UDPListener->ReplyToSender: sendto() to %s failed (%d)", senderText_, n < 0 ? errno : 0);
    return -1;
  }
  return 0;
}
