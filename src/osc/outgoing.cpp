#include "osc/outgoing.h"

#include <cstdio>
#include <cstring>

#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "osc/osc_options.h"
#include "osc/osc_packet.h"
#include "osc/peer_health.h"
#include "osc/peers.h"
#include "osc/udp_batch_sender.h"
#include "osc/udp_sender.h"

OscOptions OscSettings;

namespace {

constexpr int32_t kPacketBytes = 1024;
constexpr size_t kAddressBytes = 80;

struct Peer {
  UdpSender sender;
  OscPacket packet;
  uint8_t buffer[kPacketBytes] = {};
  bool typed = false;
  // The sound computer's cues come by the thousand each frame: they are
  // collected here and handed to the sending thread once per pass.
  UdpBatchSender* batchSender = nullptr;
  DatagramBatch frame;
};

UdpBatchSender gSoundLink;
Peer gAirJets;  // the air-jet controller, which also takes the player events
Peer gSound;    // the sound computer, set to batch in OpenPeers
PeerHealth gAirJetHealth;
PeerHealth gSoundHealth;
// The air-jet peer's address is the game's own tracker port (the defaults).
bool gAirJetsToSelf = false;

// Whether this pass's coordinate cues go out, decided at the first of them:
// while the link stays behind they would be dropped anyway, so they are not
// even built. A link that was keeping up gets to the end of the pass first:
// the frame it is still sending may be done by then, and nothing is lost.
enum class CoordinateFate { kUndecided, kSend, kSkip };
CoordinateFate gCoordinateFate = CoordinateFate::kUndecided;
int32_t gSkippedCoordinates = 0;

// The scope's coordinate stream is the only one the link may leave out when it
// cannot keep up, a whole frame's at a time.
bool SkipCoordinateCue() {
  if (gSound.batchSender == nullptr) return false;
  if (gCoordinateFate == CoordinateFate::kUndecided)
    gCoordinateFate = gSoundLink.Dropping() && gSoundLink.Behind() ? CoordinateFate::kSkip : CoordinateFate::kSend;
  if (gCoordinateFate == CoordinateFate::kSend) return false;
  ++gSkippedCoordinates;
  return true;
}

void Deliver(Peer* peer, bool droppable) {
  if (peer->batchSender == nullptr) {
    if (peer == &gAirJets && gAirJetsToSelf)
      WarnUser("air-jets-to-self",
               "the air-jet messages go to this game's own tracker port (%s:%d), not to the air-jet controller: "
               "set --air-jet-host to the controller's address (and --air-jet-port if it is not %d)",
               OscSettings.airJetHost.c_str(), static_cast<int>(OscSettings.airJetPort),
               static_cast<int>(OscSettings.airJetPort));
    SendPacket(&peer->sender, &peer->packet);
    return;
  }
  AppendDatagram(&peer->frame, peer->packet.buffer, peer->packet.Length(), droppable);
}

// Starts the peer's one message, the address being the prefix and the name.
// An address that does not fit is not sent at all: a cut address would reach
// another receiver.
bool StartMessage(Peer* peer, const char* prefix, const char* name, const char* tags) {
  char address[kAddressBytes];
  size_t prefixLength = std::strlen(prefix);
  size_t nameLength = std::strlen(name);
  if (prefixLength + nameLength >= sizeof address) {
    TraceLog("OscPacket->WriteAddress: address for '%s' too long, not sent", name);
    return false;
  }
  // Plain copies: the scope sends tens of thousands of cues a frame.
  std::memcpy(address, prefix, prefixLength);
  std::memcpy(address + prefixLength, name, nameLength + 1);
  ResetPacket(&peer->packet);
  WriteAddress(&peer->packet, address);
  if (peer->typed) WriteTypeTags(&peer->packet, tags);
  return true;
}

void SendInt(Peer* peer, const char* prefix, const char* name, int32_t value) {
  if (!StartMessage(peer, prefix, name, ",i")) return;
  WriteIntArg(&peer->packet, value);
  Deliver(peer, false);
}

void SendFloat(Peer* peer, const char* prefix, const char* name, float value, bool droppable) {
  if (!StartMessage(peer, prefix, name, ",f")) return;
  WriteFloatArg(&peer->packet, value);
  Deliver(peer, droppable);
}

void OpenPeer(Peer* peer, int32_t port, const std::string& host, bool typed) {
  if (peer->batchSender != nullptr)
    peer->batchSender->Open(port, host.c_str());
  else
    OpenSender(&peer->sender, port, host.c_str());
  InitPacket(&peer->packet, kPacketBytes, peer->buffer);
  peer->typed = typed;
}

const char* const kAirJetNames[] = {"pneu1", "pneu2", "pneu3", "pneu4"};

// The sound computer makes the sound itself: the shot the game would play at home is not its business.
void SendSingleSoundToPeer(const char* name, int32_t value, LocalShot) {
  SendInt(&gSound, "/mezrin/level1/", name, value);
}

void SendSoundCueToPeer(const LevelCue& cue, float value) {
  if (cue.stream && SkipCoordinateCue()) return;
  SendFloat(&gSound, "/mezrin/level1/", cue.name, value, cue.stream);
}

void SendPlayerValueToPeer(const char* name, int32_t value) { SendInt(&gAirJets, "/mezrin/player1/", name, value); }

void SendAirJetOnToPeer(int32_t jet) {
  char name[24];
  std::snprintf(name, sizeof name, "pneu%lld", static_cast<long long>(jet) + 1);
  SendInt(&gAirJets, "/mezrin/player1/", name, 1);
}

bool SendAllAirJetsOffToPeer() {
  for (const char* name : kAirJetNames) SendInt(&gAirJets, "/mezrin/player1/", name, 0);
  return true;
}

// The sound computer plays level 1's background itself; the bank's loops stay silent.
void NoLoopStart(int32_t, uint8_t) {}
void NoLoopStop(int32_t) {}

const CueSink kNetworkSink = {
    SendSingleSoundToPeer, SendSoundCueToPeer, SendPlayerValueToPeer, SendAirJetOnToPeer, SendAllAirJetsOffToPeer,
    NoLoopStart,           NoLoopStop};

}  // namespace

const CueSink& NetworkCueSink() { return kNetworkSink; }

void OpenPeers() {
  gSound.batchSender = &gSoundLink;
  OpenPeer(&gAirJets, OscSettings.airJetPort, OscSettings.airJetHost, OscSettings.airJetTyped);
  OpenPeer(&gSound, OscSettings.soundPort, OscSettings.soundHost, OscSettings.soundTyped);
  const auto where = [](const std::string& host, int32_t port) { return host + ":" + std::to_string(port); };
  // The counts run on over a reopening; the health starts from where they stand.
  const BatchSendStats sound = gSoundLink.Stats();
  gAirJetHealth = PeerHealth{"the air-jet controller", where(OscSettings.airJetHost, OscSettings.airJetPort),
                             gAirJets.sender.sent, gAirJets.sender.refused};
  gSoundHealth = PeerHealth{"the sound computer", where(OscSettings.soundHost, OscSettings.soundPort),
                            sound.datagramsSent, sound.refusals};
  gAirJetsToSelf = OscSettings.airJetPort == OscSettings.listenPort &&
                   (OscSettings.listenAddress.empty() || OscSettings.listenAddress == OscSettings.airJetHost) &&
                   SenderReachesThisMachine(&gAirJets.sender);
}

void ClosePeers() {
  CloseSender(&gAirJets.sender);
  EndPeerFrame();
  gSoundLink.Close();
}

void EndPeerFrame() {
  gSoundLink.QueueFrame(&gSound.frame, gSkippedCoordinates);
  CollectRefusals(&gAirJets.sender);
  // The game's own tracker port ignores the jets' messages without a word.
  if (!gAirJetsToSelf) UpdatePeerHealth(&gAirJetHealth, gAirJets.sender.sent, gAirJets.sender.refused, FrameClock);
  const BatchSendStats sound = gSoundLink.Stats();
  UpdatePeerHealth(&gSoundHealth, sound.datagramsSent, sound.refusals, FrameClock);
  gCoordinateFate = CoordinateFate::kUndecided;
  gSkippedCoordinates = 0;
}

bool FlushPeers(int32_t timeoutMs) {
  EndPeerFrame();
  return gSoundLink.Flush(timeoutMs);
}

UdpBatchSender& SoundPeerLink() { return gSoundLink; }

const PeerHealth& AirJetPeerHealth() { return gAirJetHealth; }
const PeerHealth& SoundPeerHealth() { return gSoundHealth; }

void RegisterOscSettings() {
  static const Setting settings[] = {
      {"air-jet-host", SettingType::kText, &OscSettings.airJetHost, "HOST",
       "the air-jet controller (a name or dotted IPv4 address); installation mode only"},
      {"air-jet-port", SettingType::kInteger, &OscSettings.airJetPort, "PORT", "UDP port of the air-jet controller", 1,
       65535},
      {"sound-host", SettingType::kText, &OscSettings.soundHost, "HOST",
       "the sound computer that plays level 1's cues; installation mode only"},
      {"sound-port", SettingType::kInteger, &OscSettings.soundPort, "PORT", "UDP port of the sound computer", 1, 65535},
      {"listen-port", SettingType::kInteger, &OscSettings.listenPort, "PORT",
       "UDP port on which the tracker's messages arrive", 1, 65535},
      {"listen-address", SettingType::kText, &OscSettings.listenAddress, "ADDR",
       "local IPv4 address the tracker's port is bound to (default: every address)"},
      {"allow-sender", SettingType::kTextList, &OscSettings.allowSenders, "ADDR",
       "accept tracker messages only from this IPv4 address (repeatable; default: from anyone); an exhibition should "
       "set it, so that a flood from elsewhere cannot hold the tracker back"},
      {"tracker-silence", SettingType::kInteger, &OscSettings.trackerSilenceSeconds, "S",
       "say so (on standard error and in the state log) after S seconds without a position from the tracker; 0: "
       "never",
       0, 86400},
      {"air-jet-typed", SettingType::kFlag, &OscSettings.airJetTyped, "",
       "send the air-jet messages with a type-tag string (for current OSC software)"},
      {"sound-typed", SettingType::kFlag, &OscSettings.soundTyped, "",
       "send the sound cues with a type-tag string (for current OSC software)"},
  };
  RegisterSettings("Network", settings);
}
