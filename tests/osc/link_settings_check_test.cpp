/*
 * Runs CheckLinkSettings over good and bad link options and checks its result and its one-line
 * error text. Each case starts from default options on a free port, changes one thing and names a
 * piece of the expected message. A socket that holds a port stands for another program using it,
 * and the same class finds free ports by letting one go again. The last test makes sure that the
 * check itself does not keep the port.
 */
#include "osc/link_settings_check.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A UDP socket bound to a free port on every address, held while it lives.
class HeldPort {
 public:
  // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads back
  // which one. If either call fails, port_ stays 0, which the test asserts against.
  HeldPort() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof local;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) == 0)
      port_ = ntohs(local.sin_port);
  }
  // Closing the socket frees the port, so a number taken from a HeldPort is in use only while that
  // object lives.
  ~HeldPort() { ::close(socket_); }
  int32_t port() const { return port_; }

 private:
  int socket_ = -1;
  int32_t port_ = 0;
};

TEST(LinkSettingsCheck, RefusesWhatTheLinkCannotWorkWith) {
  // Lives to the end of the test, so its port is still occupied when the port-in-use case runs.
  HeldPort taken;
  ASSERT_NE(taken.port(), 0);
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; the occupied port is passed in
    // instead.
    void (*change)(OscOptions*, int32_t takenPort);
    const char* reason;  // empty: accepted
  };
  const Case cases[] = {
      {"loopback settings", [](OscOptions*, int32_t) {}, ""},
      {"listening on loopback, senders limited",
       [](OscOptions* o, int32_t) {
         o->listenAddress = "127.0.0.1";
         o->allowSenders = {"127.0.0.1", "192.168.1.20"};
       },
       ""},
      {"port in use", [](OscOptions* o, int32_t p) { o->listenPort = p; },
       "is already in use (another program, or the game running twice?); see --listen-port"},
      {"listen address of another machine", [](OscOptions* o, int32_t) { o->listenAddress = "192.0.2.7"; },
       "--listen-address '192.0.2.7' is not an address of this machine"},
      {"listen address as a name", [](OscOptions* o, int32_t) { o->listenAddress = "localhost"; },
       "--listen-address 'localhost' is not an IPv4 address"},
      {"sender as a name",
       [](OscOptions* o, int32_t) {
         o->allowSenders = {"127.0.0.1", "tracker"};
       },
       "--allow-sender 'tracker' is not an IPv4 address (such as 192.168.1.20)"},
      {"sender out of range", [](OscOptions* o, int32_t) { o->allowSenders = {"10.0.0.300"}; },
       "--allow-sender '10.0.0.300' is not an IPv4 address"},
      {"sender in IPv6", [](OscOptions* o, int32_t) { o->allowSenders = {"::1"}; },
       "--allow-sender '::1' is not an IPv4 address"},
      {"air-jet host unknown", [](OscOptions* o, int32_t) { o->airJetHost = "no-such-host.invalid"; },
       "--air-jet-host 'no-such-host.invalid' does not resolve to an IPv4 address ("},
      {"sound host unknown", [](OscOptions* o, int32_t) { o->soundHost = "no-such-host.invalid"; },
       "--sound-host 'no-such-host.invalid' does not resolve to an IPv4 address ("},
  };
  for (const Case& c : cases) {
    OscOptions options;
    // The temporary is destroyed at the end of this statement, so the port is free again when the
    // check tries it.
    options.listenPort = HeldPort().port();
    c.change(&options, taken.port());
    std::string error;
    int32_t result = CheckLinkSettings(options, &error);
    if (*c.reason == 0) {
      EXPECT_EQ(result, 0) << c.what << ": " << error;
    } else {
      EXPECT_EQ(result, -1) << c.what;
      // Only a part is compared, since the message may go on, for instance with the resolver's own
      // reason after the bracket.
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
  }
}

TEST(LinkSettingsCheck, LeavesThePortFreeForTheListener) {
  OscOptions options;
  options.listenPort = HeldPort().port();
  std::string error;
  // The second call would report the port as in use if the first had left its socket bound.
  ASSERT_EQ(CheckLinkSettings(options, &error), 0) << error;
  ASSERT_EQ(CheckLinkSettings(options, &error), 0) << "the check kept the port: " << error;
}

}  // namespace
