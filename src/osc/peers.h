// The two sending endpoints are program-wide and stay open once opened.
#pragma once

// Gives both sockets back, so that OpenPeers opens them anew with the
// settings then in force (tests move the peers to ports of their own).
void ClosePeers();
