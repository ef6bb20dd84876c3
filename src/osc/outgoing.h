// Outgoing messages to the air-jet peer and the sound computer, and their
// local fallbacks outside installation mode.
#pragma once

#include <cstdint>

void OpenPeers();
void SendAirJetOn(int32_t jet);
void SendAllAirJetsOff();
void SendPlayerValue(const char* name, int32_t value);
void SendSingleSound(const char* name, int32_t value);
void SendSoundCue(const char* name, float value);

// Level 1 binds its inCave and appleEaten flags here; until it does, both read as 0.
void BindLevel1Flags(const int32_t* inCave, const int32_t* appleEaten);

// Registers the peer hosts, ports and the listener's settings.
void RegisterOscSettings();
