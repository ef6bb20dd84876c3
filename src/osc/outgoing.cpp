#include "osc/outgoing.h"

#include <cstdio>

#include "osc/local_sounds.h"
#include "osc/osc_options.h"
#include "osc/osc_packet.h"
#include "osc/peers.h"
#include "osc/udp_sender.h"
#include "core/control_block.h"
#include "core/settings.h"
#include "core/trace.h"

OscOptions OscSettings;

namespace {

constexpr int32_t kPacketBytes = 1024;
constexpr size_t kAddressBytes = 80;

struct Peer {
  UdpSender sender;
  OscPacket packet;
  uint8_t buffer[kPacketBytes] = {};
  bool typed = false;
};

Peer gAirJets;  // the air-jet controller, which also takes the player events
Peer gSound;    // the sound computer

// Starts the peer's one message. An address that does not fit is not sent at
// all: a cut address would reach another receiver.
bool StartMessage(Peer* peer, const char* format, const char* name, const char* tags) {
  char address[kAddressBytes];
  int length = std::snprintf(address, sizeof address, format, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof address) {
    TraceLog("OscPacket->WriteAddress: address for '%s' too long, not sent", name);
    return false;
  }
  ResetPacket(&peer->packet);
  WriteAddress(&peer->packet, address);
  if (peer->typed) WriteTypeTags(&peer->packet, tags);
  return true;
}

void SendInt(Peer* peer, const char* format, const char* name, int32_t value) {
  if (!StartMessage(peer, format, name, ",i")) return;
  WriteIntArg(&peer->packet, value);
  SendPacket(&peer->sender, &peer->packet);
}

void SendFloat(Peer* peer, const char* format, const char* name, float value) {
  if (!StartMessage(peer, format, name, ",f")) return;
  WriteFloatArg(&peer->packet, value);
  SendPacket(&peer->sender, &peer->packet);
}

void OpenPeer(Peer* peer, int32_t port, const std::string& host, bool typed) {
  OpenSender(&peer->sender, port, host.c_str());
  InitPacket(&peer->packet, kPacketBytes, peer->buffer);
  peer->typed = typed;
}

const char* const kAirJetNames[] = {"pneu1", "pneu2", "pneu3", "pneu4"};

}  // namespace

void OpenPeers() {
  OpenPeer(&gAirJets, OscSettings.airJetPort, OscSettings.airJetHost, OscSettings.airJetTyped);
  OpenPeer(&gSound, OscSettings.soundPort, OscSettings.soundHost, OscSettings.soundTyped);
}

void ClosePeers() {
  CloseSender(&gAirJets.sender);
  CloseSender(&gSound.sender);
}

void SendAirJetOn(int32_t jet) {
  char name[24];
  std::snprintf(name, sizeof name, "pneu%lld", static_cast<long long>(jet) + 1);
  SendInt(&gAirJets, "/mezrin/player1/%s", name, 1);
}

void SendAllAirJetsOff() {
  for (const char* name : kAirJetNames) SendInt(&gAirJets, "/mezrin/player1/%s", name, 0);
}

void SendPlayerValue(const char* name, int32_t value) {
  if (Control.controlMode != kControlInstallation) return;
  SendInt(&gAirJets, "/mezrin/player1/%s", name, value);
}

void SendSingleSound(const char* name, int32_t value) {
  if (Control.controlMode != kControlInstallation) {
    PlayLocalSingleSound(name, value);
    return;
  }
  SendInt(&gSound, "/mezrin/level1/%s", name, value);
}

void SendSoundCue(const char* name, float value) {
  if (Control.controlMode != kControlInstallation) {
    SetLocalCueVolume(name, value);
    return;
  }
  SendFloat(&gSound, "/mezrin/level1/%s", name, value);
}

void RegisterOscSettings() {
  static const Setting settings[] = {
      {"air-jet-host", SettingType::kText, &OscSettings.airJetHost, "HOST",
       "the air-jet controller (a name or dotted IPv4 address); installation mode only"},
      {"air-jet-port", SettingType::kInteger, &OscSettings.airJetPort, "PORT", "UDP port of the air-jet controller",
       1, 65535},
      {"sound-host", SettingType::kText, &OscSettings.soundHost, "HOST",
       "the sound computer that plays level 1's cues; installation mode only"},
      {"sound-port", SettingType::kInteger, &OscSettings.soundPort, "PORT", "UDP port of the sound computer", 1,
       65535},
      {"listen-port", SettingType::kInteger, &OscSettings.listenPort, "PORT",
       "UDP port on which the tracker's messages arrive", 1, 65535},
      {"listen-address", SettingType::kText, &OscSettings.listenAddress, "ADDR",
       "local IPv4 address the tracker's port is bound to (default: every address)"},
      {"allow-sender", SettingType::kTextList, &OscSettings.allowSenders, "ADDR",
       "accept tracker messages only from this IPv4 address (repeatable; default: from anyone)"},
      {"air-jet-typed", SettingType::kFlag, &OscSettings.airJetTyped, "",
       "send the air-jet messages with a type-tag string (for current OSC software)"},
      {"sound-typed", SettingType::kFlag, &OscSettings.soundTyped, "",
       "send the sound cues with a type-tag string (for current OSC software)"},
  };
  RegisterSettings("Network", settings);
}
