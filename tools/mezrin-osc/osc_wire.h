// What mezrin-osc needs of the wire: a UDP socket, OSC messages in the two
// forms the installation speaks (typed, and untyped as the tracker sends),
// and one line of text for each received message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A bound IPv4 UDP socket (port 0: any free one); -1 with a reason.
int OpenUdp(int port, std::string* error);
// HOST (a name or dotted address) and PORT as a destination; false with a reason.
bool ResolvePeer(const std::string& host, int port, std::vector<uint8_t>* address, std::string* error);
bool SendTo(int socket, const std::vector<uint8_t>& address, const std::vector<uint8_t>& datagram);
// Waits up to timeoutMs; the datagram and its sender's "ADDR:PORT", or false.
bool ReceiveFrom(int socket, int timeoutMs, std::vector<uint8_t>* datagram, std::string* sender);

// One message: the address, then ",TAGS" and the arguments when typed, or
// each argument as a 32-bit word (integers; floats as their bits) untyped.
struct WireArgument {
  char tag;  // 'i', 'f' or 's'
  int32_t i = 0;
  float f = 0;
  std::string s;
};
std::vector<uint8_t> BuildMessage(const std::string& address, const std::vector<WireArgument>& arguments, bool typed);

// One line for each message of a datagram (the messages of a bundle each
// their own): "ADDRESS ,TAGS ARGS" typed, "ADDRESS (untyped) WORD..." untyped,
// each untyped word as the integer and the float it may be.
std::vector<std::string> DescribeDatagram(const std::vector<uint8_t>& datagram);
// The OSC address of each message of a datagram (for the rate summary).
std::vector<std::string> AddressesOf(const std::vector<uint8_t>& datagram);
