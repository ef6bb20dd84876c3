/*
 * Tries out the link's settings and stops at the first one that fails, leaving the reason in
 * error. The addresses are checked as text first, then the port by a trial bind, and the peer
 * hosts last by name lookup. Each failed check ends in Refuse, which stores the reason and
 * supplies the -1 to return.
 */
#include "osc/link_settings_check.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// inet_pton takes only a dotted address, so a host name such as localhost is refused here.
bool IsIpv4Address(const std::string& text, in_addr* address) { return inet_pton(AF_INET, text.c_str(), address) == 1; }

int32_t Refuse(std::string* error, const std::string& reason) {
  *error = reason;
  return -1;
}

// Binds a socket as the listener will, and gives it straight back.
int32_t CheckListenerBinds(const OscOptions& options, const in_addr& address, std::string* error) {
  int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return Refuse(error, std::string("cannot open a UDP socket: ") + std::strerror(errno));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(options.listenPort));
  local.sin_addr = address;
  int result = ::bind(probe, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  // Saved at once, because close may overwrite errno before the message is built.
  int cause = errno;
  ::close(probe);
  if (result == 0) return 0;
  const std::string port = std::to_string(options.listenPort);
  if (cause == EADDRINUSE)
    return Refuse(error, "the tracker's port " + port +
                             " is already in use (another program, or the game running twice?); see --listen-port");
  if (cause == EADDRNOTAVAIL)
    return Refuse(error, "--listen-address '" + options.listenAddress + "' is not an address of this machine");
  return Refuse(error, "cannot listen for the tracker on port " + port + ": " + std::strerror(cause));
}

// A dotted address passes as well as a name; the AF_INET hint refuses a host that has only IPv6
// addresses.
int32_t CheckPeerResolves(const char* setting, const std::string& host, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  // Freed before the result is looked at, so both ways out release the list.
  if (found != nullptr) freeaddrinfo(found);
  if (result == 0) return 0;
  return Refuse(error, std::string(setting) + " '" + host + "' does not resolve to an IPv4 address (" +
                           gai_strerror(result) + ")");
}

}  // namespace

int32_t CheckLinkSettings(const OscOptions& options, std::string* error) {
  in_addr address{};
  for (const std::string& sender : options.allowSenders)
    if (!IsIpv4Address(sender, &address))
      return Refuse(error, "--allow-sender '" + sender + "' is not an IPv4 address (such as 192.168.1.20)");
  // The loop above leaves the last sender in address, so it is set afresh; with an empty
  // listenAddress the trial bind then covers every local address.
  address.s_addr = htonl(INADDR_ANY);
  if (!options.listenAddress.empty() && !IsIpv4Address(options.listenAddress, &address))
    return Refuse(error, "--listen-address '" + options.listenAddress + "' is not an IPv4 address");
  if (CheckListenerBinds(options, address, error) != 0) return -1;
  if (CheckPeerResolves("--air-jet-host", options.airJetHost, error) != 0) return -1;
  return CheckPeerResolves("--sound-host", options.soundHost, error);
}
