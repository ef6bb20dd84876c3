/*
 * Opens UDP sockets, moves datagrams, and converts between OSC bytes and arguments or lines of
 * text. BuildMessage writes through PutString and PutWord. In the other direction DescribeDatagram
 * and AddressesOf share Describe, which unfolds bundles and hands each message to DescribeMessage.
 * The readers move an offset `at` towards an `end` that belongs to the current message, not to the
 * whole datagram. The caller owns the socket that OpenUdp returns.
 */
#include "osc_wire.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>

int OpenUdp(int port, std::string* error) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) {
    *error = std::string("no UDP socket: ") + std::strerror(errno);
    return -1;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    *error = "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(errno);
    // The reason is put together before this call because close may change errno. The caller only
    // gets -1, so the socket has to be released here.
    close(s);
    return -1;
  }
  return s;
}

bool ResolvePeer(const std::string& host, int port, std::vector<uint8_t>* address, std::string* error) {
  addrinfo hints{};
  // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    *error = "no IPv4 address for " + host;
    return false;
  }
  // Copied, because the list is freed on the next line; only the first address found is used.
  sockaddr_in peer = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  freeaddrinfo(found);
  // The lookup was given no service name, so the port is filled in here.
  peer.sin_port = htons(static_cast<uint16_t>(port));
  // The raw bytes of the socket address are kept, so callers need no socket headers; SendTo casts
  // them back.
  address->assign(reinterpret_cast<uint8_t*>(&peer), reinterpret_cast<uint8_t*>(&peer) + sizeof peer);
  return true;
}

bool SendTo(int socket, const std::vector<uint8_t>& address, const std::vector<uint8_t>& datagram) {
  return sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(address.data()),
                static_cast<socklen_t>(address.size())) == static_cast<ssize_t>(datagram.size());
}

bool ReceiveFrom(int socket, int timeoutMs, std::vector<uint8_t>* datagram, std::string* sender) {
  pollfd waiting{socket, POLLIN, 0};
  // A timeout and a poll error both come back as false.
  if (poll(&waiting, 1, timeoutMs) <= 0) return false;
  // Larger than the largest IPv4 UDP payload, 65507 bytes, so no datagram is cut.
  datagram->resize(65536);
  sockaddr_in from{};
  socklen_t size = sizeof from;
  ssize_t n = recvfrom(socket, datagram->data(), datagram->size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
  if (n < 0) return false;
  // A datagram of zero bytes is valid: it returns true with an empty vector.
  datagram->resize(static_cast<size_t>(n));
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  *sender = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
  return true;
}

namespace {

void PutString(std::vector<uint8_t>* out, const std::string& text) {
  out->insert(out->end(), text.begin(), text.end());
  // One zero is always written, then more up to a multiple of four: "/mezrin/status" has 14
  // characters and takes 16 bytes, while a text of 4 takes 8. The padding counts from the start of
  // `out`, which works because every item before it also fills whole words.
  out->push_back(0);
  while (out->size() % 4 != 0) out->push_back(0);
}

void PutWord(std::vector<uint8_t>* out, uint32_t word) {
  // Highest byte first, as OSC wants: 1 becomes 00 00 00 01.
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(word >> shift));
}

// Reads four bytes without a check, so the caller makes sure that at + 4 does not pass the end.
uint32_t WordAt(const std::vector<uint8_t>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// The zero-ended string at `at` and the aligned place after it; false when it runs off the end.
bool StringAt(const std::vector<uint8_t>& d, size_t end, size_t* at, std::string* text) {
  size_t start = *at;
  size_t zero = start;
  while (zero < end && d[zero] != 0) ++zero;
  if (zero >= end) return false;
  text->assign(reinterpret_cast<const char*>(d.data()) + start, zero - start);
  *at = (zero + 4) & ~size_t{3};
  // Adding 4 and clearing the two low bits steps over the zero to the next multiple of four: a
  // zero at 14 gives 16, one at 16 gives 20. The padding may pass `end` even though the zero does
  // not, and that also counts as damage.
  return *at <= end;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control bytes are escaped so a received string stays on one line. The cast matters where
    // char is signed: bytes from 0x80 up would be negative and pass as control bytes.
    if (static_cast<unsigned char>(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// One message from `at` to `end` described; with only its address when `addressOnly`.
std::string DescribeMessage(const std::vector<uint8_t>& d, size_t at, size_t end, bool addressOnly) {
  std::string address;
  if (!StringAt(d, end, &at, &address)) return "(damaged message)";
  if (addressOnly) return address;
  std::string line = address;
  if (at < end && d[at] == ',') {
    std::string tags;
    if (!StringAt(d, end, &at, &tags)) return line + " (damaged type tags)";
    line += " " + tags;
    // Starts at 1 to skip the comma.
    for (size_t t = 1; t < tags.size(); ++t) {
      char tag = tags[t];
      char text[64];
      // These tags each take one word; all but 'f' are printed as an integer.
      if (tag == 'i' || tag == 'f' || tag == 'c' || tag == 'r' || tag == 'm') {
        if (at + 4 > end) return line + " (cut short)";
        uint32_t w = WordAt(d, at);
        at += 4;
        if (tag == 'f')
          std::snprintf(text, sizeof text, " %g", std::bit_cast<float>(w));
        else
          std::snprintf(text, sizeof text, " %d", static_cast<int32_t>(w));
        line += text;
      } else if (tag == 's' || tag == 'S') {
        std::string s;
        if (!StringAt(d, end, &at, &s)) return line + " (cut short)";
        line += " " + Quoted(s);
      } else if (tag == 'h' || tag == 'd' || tag == 't') {
        if (at + 8 > end) return line + " (cut short)";
        // The value is stepped over without being decoded, so the arguments after it are still
        // read from the right place.
        at += 8;
        line += " (64-bit)";
      } else if (tag == 'T' || tag == 'F' || tag == 'N' || tag == 'I') {
        // These tags have no bytes in the message, so `at` stays where it is.
        line += std::string(" ") + tag;
      } else {
        // The size of an unknown argument is unknown too, so nothing after it can be located.
        return line + " (unknown tag '" + std::string(1, tag) + "')";
      }
    }
    return line;
  }
  line += " (untyped)";
  // Without tags the type cannot be told, so both readings are shown: the bits of 1.0f print as
  // 1065353216|1f. One to three bytes left at the end are ignored.
  for (; at + 4 <= end; at += 4) {
    uint32_t w = WordAt(d, at);
    char text[64];
    std::snprintf(text, sizeof text, " %d|%gf", static_cast<int32_t>(w), std::bit_cast<float>(w));
    line += text;
  }
  return line;
}

void Describe(const std::vector<uint8_t>& d, size_t at, size_t end, bool addressOnly, std::vector<std::string>* out) {
  // The length is tested first so that memcmp stays inside the message; the 8 bytes compared
  // include the zero that ends "#bundle".
  if (end - at >= 16 && std::memcmp(d.data() + at, "#bundle", 8) == 0) {
    at += 16;  // the tag and the time tag
    while (at + 4 <= end) {
      size_t size = WordAt(d, at);
      at += 4;
      // Compared with the bytes left rather than by adding to `at`, so a huge size cannot wrap
      // round. Lines already collected from earlier elements are kept.
      if (size > end - at) {
        out->push_back("(damaged bundle)");
        return;
      }
      // An element may be a bundle itself. Each level uses up at least 20 bytes, 16 of header and
      // 4 of size, so the recursion ends.
      Describe(d, at, at + size, addressOnly, out);
      at += size;
    }
    return;
  }
  out->push_back(DescribeMessage(d, at, end, addressOnly));
}

}  // namespace

std::vector<uint8_t> BuildMessage(const std::string& address, const std::vector<WireArgument>& arguments, bool typed) {
  std::vector<uint8_t> out;
  PutString(&out, address);
  // Untyped, the tag string is left out altogether and the receiver has to know the argument
  // types.
  if (typed) {
    std::string tags = ",";
    for (const WireArgument& a : arguments) tags += a.tag;
    PutString(&out, tags);
  }
  for (const WireArgument& a : arguments) {
    if (a.tag == 's')
      PutString(&out, a.s);
    else
      PutWord(&out, a.tag == 'f' ? std::bit_cast<uint32_t>(a.f) : static_cast<uint32_t>(a.i));
  }
  return out;
}

std::vector<std::string> DescribeDatagram(const std::vector<uint8_t>& datagram) {
  std::vector<std::string> lines;
  // Answered here because Describe would report an empty datagram as a damaged message.
  if (datagram.empty()) return {"(empty datagram)"};
  Describe(datagram, 0, datagram.size(), false, &lines);
  return lines;
}

std::vector<std::string> AddressesOf(const std::vector<uint8_t>& datagram) {
  std::vector<std::string> addresses;
  // An empty datagram adds nothing to the list, but a damaged one adds its placeholder text, such
  // as "(damaged message)", in place of an address.
  if (!datagram.empty()) Describe(datagram, 0, datagram.size(), true, &addresses);
  return addresses;
}
