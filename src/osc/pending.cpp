// Temporary: an inert link until the networking lands.
#include "osc/installation_link.h"
#include "osc/outgoing.h"

// These bodies do nothing: no peer is opened, no cue sent, no setting registered, and polling
// returns 0 on each call.
void StartInstallationLink() {}
int PollInstallationLink() { return 0; }
void StopInstallationLink() {}
void OpenPeers() {}
void SendAirJetOn(int32_t) {}
void SendAllAirJetsOff() {}
void SendPlayerValue(const char*, int32_t) {}
void SendSingleSound(const char*, int32_t) {}
void SendSoundCue(const char*, float) {}
void BindLevel1Flags(const int32_t*, const int32_t*) {}
void RegisterOscSettings() {}
