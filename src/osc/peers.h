// The two sending endpoints are program-wide and stay open once opened.
#pragma once

#include <cstdint>

#include "osc/peer_health.h"
#include "osc/udp_batch_sender.h"

// Gives both sockets back, so that OpenPeers opens them anew with the
// settings then in force (tests move the peers to ports of their own). What
// the sound computer still had queued is sent first (bounded wait).
void ClosePeers();
// Hands what the sound computer got this pass to the sending thread.
void EndPeerFrame();
// EndPeerFrame, then waits until the sound computer's queue is empty, at most
// timeoutMs; true when it is.
bool FlushPeers(int32_t timeoutMs = 2000);
// The sound computer's sending side (its figures; tests hold it).
UdpBatchSender& SoundPeerLink();
// Whether each peer takes its messages, with the counts of datagrams sent and
// refused since the peers were opened (for a status answer).
const PeerHealth& AirJetPeerHealth();
const PeerHealth& SoundPeerHealth();
