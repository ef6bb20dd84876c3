// The air jets' last word when the game cannot end in order (a crash, a
// signal after the one that asked it to stop): the four "off" datagrams and a
// socket of their own, made ready when the link starts, so that a signal
// handler can send them with nothing but a system call.
#pragma once

#include <cstdint>
#include <string>

// Builds the four datagrams for the air-jet controller at host:port (typed as
// the controller takes them) and opens their socket; traced when it cannot.
void PrepareLastJetsOff(const std::string& host, int32_t port, bool typed);
// Sends the prepared datagrams; does nothing when none are prepared. Only
// async-signal-safe calls: a signal handler may call it.
void SendLastJetsOff();
// Closes the socket; SendLastJetsOff does nothing until the next PrepareLastJetsOff.
void ForgetLastJetsOff();
