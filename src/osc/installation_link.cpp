#include "osc/installation_link.h"

#include <cmath>
#include <cstring>

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/trace.h"
#include "osc/link_listener.h"
#include "osc/osc_options.h"
#include "osc/osc_parser.h"
#include "osc/outgoing.h"
#include "osc/peers.h"

namespace {

constexpr int32_t kLinkBufferBytes = 1024;
constexpr int32_t kCalibrationMs = 5000;
constexpr float kCalibrationUnset = -1.0f;

LinkDatagramTap gTap = nullptr;
LinkDatagramSource gSource = nullptr;
TrackerReading gReading;

// The first reading of a calibration becomes the centre; later ones pull it halfway.
float CalibratedCentre(float reading, float centre) {
  if (centre == kCalibrationUnset) return reading;
  return (reading + centre) * 0.5f;
}

// A tagged integer is the number it says (oscsend's "ii 150 160"). An
// untagged word is a float's bits, as the tracker has always sent it.
float PositionValue(const OscArgument& argument) {
  if (argument.tagged && argument.type == kOscInt32) return static_cast<float>(argument.AsInt());
  return argument.AsFloat();
}

// A tagged float is taken as the whole number it holds; an untagged word is an integer.
int32_t LevelValue(const OscArgument& argument) {
  if (argument.tagged && argument.type == kOscFloat32) return SaturatingTrunc(argument.AsFloat());
  return argument.AsInt();
}

void HandlePosition(const OscMessage& message) {
  if (message.ArgumentCount() < 2) return;
  float x = PositionValue(message.arguments[0]);
  float y = PositionValue(message.arguments[1]);
  if (!std::isfinite(x) || !std::isfinite(y)) {
    TraceLog("InstallationLink->Poll: position not finite, ignored");
    return;
  }
  gReading.x = x;
  gReading.y = y;
  ++gReading.count;
  PlayerPosition.x = x;
  if (Control.bannerShown != 0) PlayerCentre.cx = CalibratedCentre(x, PlayerCentre.cx);
  PlayerPosition.y = y;
  if (Control.bannerShown != 0) PlayerCentre.cy = CalibratedCentre(y, PlayerCentre.cy);
  // The installation's mapping, kept as it always was: x's distance from the
  // centre doubled, y mirrored about the x centre (cx, not cy).
  PlayerPosition.x = 2 * x - PlayerCentre.cx;
  PlayerPosition.y = PlayerCentre.cx - (y - PlayerCentre.cy);
}

void HandleRestart(const OscMessage& message) {
  int32_t scene = LevelValue(message.arguments[0]);
  if (scene < kSceneLevel1 || scene > kSceneLevel2) return;
  Control.restartRequested = 1;
  Control.sceneId = scene;
}

void HandleCalibrate() {
  Control.bannerShown = 1;
  Control.bannerTimeLeft = kCalibrationMs;
  PlayerCentre.cx = kCalibrationUnset;
  PlayerCentre.cy = kCalibrationUnset;
}

}  // namespace

UDPListener& LinkListener() {
  static UDPListener listener(9000);
  return listener;
}

void SetLinkDatagramTap(LinkDatagramTap tap) { gTap = tap; }
void SetLinkDatagramSource(LinkDatagramSource source) { gSource = source; }
TrackerReading LastTrackerReading() { return gReading; }

void StartInstallationLink() {
  gReading = TrackerReading{};
  // A replay's tracker is its recording: the port stays free for a live game.
  if (gSource == nullptr) {
    UDPListener& listener = LinkListener();
    listener.Configure(OscSettings.listenPort, kLinkBufferBytes);
    listener.SetBindAddress(OscSettings.listenAddress);
    listener.SetAllowedSenders(OscSettings.allowSenders);
    listener.listen();
    if (listener.SetNonBlocking() != 0) TraceLog("E r r O r - socket");
  }
  OpenPeers();
}

int PollInstallationLink() {
  OscMessage message;
  if (gSource != nullptr) {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (!gSource(&data, &size)) return 0;
    if (gTap != nullptr) gTap(data, size);  // a replay recorded again keeps its datagrams
    if (size > 0) {
      OSC_Parser parser;
      parser.ParsePacket(data, size, &message);
    }
  } else {
    UDPListener& listener = LinkListener();
    if (listener.ReceiveDatagram(&message) == 0) return 0;
    if (gTap != nullptr) gTap(listener.Buffer(), listener.ReceivedLength());
  }
  if (message.ArgumentCount() == 0) return 0;
  const std::string& address = message.address;
  if (address == "/mezrin/player1/xy")
    HandlePosition(message);
  else if (address == "/mezrin/restart")
    HandleRestart(message);
  else if (address == "/mezrin/calibrate")
    HandleCalibrate();
  return 1;
}

void EndInstallationPass() { EndPeerFrame(); }

void StopInstallationLink() {
  NetworkCueSink().allAirJetsOff();
  if (!FlushPeers()) TraceLog("InstallationLink->Stop: the sound computer's last cues did not all go out");
  LinkListener().Close();
}
