// One IPv4 UDP socket bound to a local port, and the buffer the last datagram
// lands in. Each datagram taken is parsed into the caller's OscMessage.
// Receives never wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "osc/osc_message.h"

class UDPListener {
 public:
  // Configured for the port and a 4096-byte buffer; opens nothing.
  explicit UDPListener(int32_t port);
  ~UDPListener();
  UDPListener(const UDPListener&) = delete;
  UDPListener& operator=(const UDPListener&) = delete;

  void Configure(int32_t port, int32_t bufferSize);
  // 0 success, 1 failure. A failure leaves what was already created in place.
  int32_t listen();
  // 1 when a datagram was taken (possibly empty), 0 when none could be taken.
  // A datagram longer than the buffer is lost and counts as a failed receive.
  // Datagrams from senders that are not allowed are read away on the way,
  // until the socket is empty or dropping has taken a millisecond of the
  // last ten: a flood from elsewhere neither starves the tracker nor stalls
  // the game.
  int32_t ReceiveDatagram(OscMessage* message);
  // Waits for the close delay first when a socket is open. Always 0.
  int32_t Close();

  // Where the socket is bound: a dotted IPv4 address, empty for every local address.
  void SetBindAddress(const std::string& address);
  // When the list is not empty, datagrams from any other address are dropped.
  void SetAllowedSenders(const std::vector<std::string>& addresses);
  // 0, or -1 when the socket could not be switched to non-blocking receives.
  int32_t SetNonBlocking();
  void SetCloseWait(int32_t milliseconds) { closeWait_ = milliseconds; }
  // How much of every ten milliseconds dropping strangers may take (a
  // millisecond unless set). Wall time: time spent waiting for a processor counts.
  void SetDropBudget(std::chrono::microseconds budget) { dropBudget_ = budget; }
  // True once a datagram is waiting, within timeoutMs. The game never waits;
  // tools and tests that just sent something do.
  bool WaitForDatagram(int32_t timeoutMs) const;

  // The local port the socket is bound to, 0 while it is not.
  int32_t BoundPort() const;
  const char* SenderText() const { return senderText_; }
  // Sends one datagram from the listening port to the last datagram's
  // sender (its address and port); 0, or -1 when it could not go.
  int32_t ReplyToSender(const uint8_t* data, int32_t size);
  int32_t ReceivedLength() const { return receivedLength_; }
  // Datagrams dropped since the start because their sender was not allowed.
  uint64_t StrangersDropped() const { return strangersDropped_; }
  // The last datagram, followed by a zero byte.
  const uint8_t* Buffer() const { return buffer_.get(); }

 private:
  bool SenderAllowed(uint32_t address) const;
  bool MayDropMore(std::chrono::steady_clock::time_point now);

  int socket_ = -1;
  int32_t port_ = 0;
  int32_t bufferSize_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;  // bufferSize_ + 1: room for the zero after a full datagram
  char senderText_[40] = {};
  uint32_t senderAddress_ = 0;  // network order, with the port: where a reply goes
  uint16_t senderPort_ = 0;
  int32_t receivedLength_ = 0;
  std::string bindAddress_;
  bool filterSenders_ = false;
  std::vector<uint32_t> allowedSenders_;  // network order
  int32_t closeWait_ = 1000;
  uint64_t strangersDropped_ = 0;
  std::chrono::steady_clock::time_point dropWindowStart_{};
  std::chrono::steady_clock::duration dropTimeSpent_{};
  std::chrono::steady_clock::duration dropBudget_;
};
