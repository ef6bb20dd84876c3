#include "osc/installation_link.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "osc/last_jets_off.h"
#include "osc/link_listener.h"
#include "osc/osc_options.h"
#include "osc/osc_packet.h"
#include "osc/osc_parser.h"
#include "osc/outgoing.h"
#include "osc/peers.h"

namespace {

constexpr int32_t kLinkBufferBytes = 1024;
constexpr int32_t kCalibrationMs = 5000;
constexpr float kCalibrationUnset = -1.0f;
// The tracker reports positions from 0 to 255 across its area.
constexpr float kTrackerLowest = 0.0f;
constexpr float kTrackerHighest = 255.0f;

// When the tracker last gave a position, by the frame clock, and whether it
// has been quiet too long since.
struct TrackerWatch {
  bool started = false;
  uint32_t count = 0;
  uint32_t heardAt = 0;
  bool silent = false;
};
TrackerWatch gWatch;

LinkDatagramTap gTap = nullptr;
LinkDatagramSource gSource = nullptr;
LinkStatusReport gStatusReport = nullptr;

// One typed message back to whoever asked, from the tracker's port: the
// asker sees the answer come from where it sent. A replay answers nobody.
void AnswerStatus(UDPListener& listener) {
  const std::string text = gStatusReport != nullptr ? gStatusReport() : LinkStatusFields();
  std::vector<uint8_t> buffer(64 + text.size() + 4);
  OscPacket packet;
  InitPacket(&packet, static_cast<int32_t>(buffer.size()), buffer.data());
  ResetPacket(&packet);
  if (WriteAddress(&packet, "/mezrin/status") != 0 || WriteTypeTags(&packet, ",s") != 0 ||
      WriteStringArg(&packet, text.c_str()) != 0)
    return;
  listener.ReplyToSender(buffer.data(), packet.Length());
  TraceLog("InstallationLink->Status: answered %s", listener.SenderText());
}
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

bool InTrackerRange(float value) { return value >= kTrackerLowest && value <= kTrackerHighest; }

void HandlePosition(const OscMessage& message) {
  if (message.ArgumentCount() < 2) return;
  float x = PositionValue(message.arguments[0]);
  float y = PositionValue(message.arguments[1]);
  if (!std::isfinite(x) || !std::isfinite(y)) {
    TraceLog("InstallationLink->Poll: position not finite, ignored");
    return;
  }
  // The centre stays for the rest of the run: a reading the tracker cannot
  // give would leave the player pinned far off (or at infinity) until the
  // next calibration.
  const bool calibrating = Control.bannerShown != 0;
  if (calibrating && (!InTrackerRange(x) || !InTrackerRange(y))) {
    TraceLog("InstallationLink->Poll: position (%g, %g) outside the tracker's range during a calibration, ignored",
             static_cast<double>(x), static_cast<double>(y));
    return;
  }
  const float cx = calibrating ? CalibratedCentre(x, PlayerCentre.cx) : PlayerCentre.cx;
  const float cy = calibrating ? CalibratedCentre(y, PlayerCentre.cy) : PlayerCentre.cy;
  // The installation's mapping, kept as it always was: x's distance from the
  // centre doubled, y mirrored about the x centre (cx, not cy).
  const float px = 2 * x - cx;
  const float py = cx - (y - cy);
  if (!std::isfinite(px) || !std::isfinite(py)) {
    TraceLog("InstallationLink->Poll: position (%g, %g) beyond reach, ignored", static_cast<double>(x),
             static_cast<double>(y));
    return;
  }
  gReading.x = x;
  gReading.y = y;
  ++gReading.count;
  PlayerCentre.cx = cx;
  PlayerCentre.cy = cy;
  PlayerPosition.x = px;
  PlayerPosition.y = py;
}

void HandleRestart(const OscMessage& message) {
  int32_t scene = LevelValue(message.arguments[0]);
  if (scene < kSceneLevel1 || scene > kSceneLevel2) return;
  RequestScene(scene);
}

void HandleCalibrate() {
  Control.bannerShown = 1;
  Control.bannerTimeLeft = kCalibrationMs;
  PlayerCentre.cx = kCalibrationUnset;
  PlayerCentre.cy = kCalibrationUnset;
}

// Runs once a pass. The frame clock, not the wall clock: a replay of the
// session says the same at the same pass.
void WatchTracker(uint32_t now) {
  if (!gWatch.started || gReading.count != gWatch.count) {
    if (gWatch.silent) {
      const uint32_t quiet = (now - gWatch.heardAt) / 1000;
      TraceLog("InstallationLink->Watch: the tracker sends again after %u s", quiet);
      TellUser("the tracker sends positions again (it was silent for %u s)", quiet);
    }
    gWatch = TrackerWatch{true, gReading.count, now, false};
    return;
  }
  // A clock that stepped back starts the wait again rather than counting days.
  const int32_t quietMs = static_cast<int32_t>(now - gWatch.heardAt);
  if (quietMs < 0) gWatch.heardAt = now;
  const int32_t limit = OscSettings.trackerSilenceSeconds;
  if (gWatch.silent || limit <= 0 || quietMs < 0 || quietMs / 1000 < limit) return;
  gWatch.silent = true;
  TraceLog("InstallationLink->Watch: no position from the tracker for %d s", limit);
  TellUser(
      "no position from the tracker for %d s: the player stays where it was last seen (with --attract-after the "
      "autopilot takes over); is the tracker running and sending to this port?",
      limit);
}

}  // namespace

UDPListener& LinkListener() {
  static UDPListener listener(9000);
  return listener;
}

void SetLinkDatagramTap(LinkDatagramTap tap) { gTap = tap; }
void SetLinkDatagramSource(LinkDatagramSource source) { gSource = source; }
TrackerReading LastTrackerReading() { return gReading; }

bool TrackerHeard() { return !gWatch.silent; }

void SetLinkStatusReport(LinkStatusReport report) { gStatusReport = report; }

LinkStatus CurrentLinkStatus() {
  LinkStatus status;
  status.trackerQuietSeconds = gReading.count == 0 ? -1 : static_cast<int32_t>((FrameClock - gWatch.heardAt) / 1000);
  status.trackerHeard = TrackerHeard();
  const PeerHealth& soundPeer = SoundPeerHealth();
  const PeerHealth& jets = AirJetPeerHealth();
  status.soundDown = soundPeer.down;
  status.soundRefused = soundPeer.refused;
  status.airJetsDown = jets.down;
  status.airJetsRefused = jets.refused;
  status.cueFramesDropped = SoundPeerLink().Stats().framesDropped;
  return status;
}

std::string LinkStatusFields() {
  const LinkStatus status = CurrentLinkStatus();
  char text[256];
  std::snprintf(text, sizeof text,
                "tracker=%d tracker_heard=%d sound_peer=%s sound_refused=%llu air_jets=%s air_jets_refused=%llu "
                "cue_frames_dropped=%llu",
                status.trackerQuietSeconds, status.trackerHeard ? 1 : 0, status.soundDown ? "down" : "up",
                static_cast<unsigned long long>(status.soundRefused), status.airJetsDown ? "down" : "up",
                static_cast<unsigned long long>(status.airJetsRefused),
                static_cast<unsigned long long>(status.cueFramesDropped));
  return text;
}

void StartInstallationLink() {
  gReading = TrackerReading{};
  gWatch = TrackerWatch{};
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
  PrepareLastJetsOff(OscSettings.airJetHost, OscSettings.airJetPort, OscSettings.airJetTyped);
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
    if (message.address == "/mezrin/status") {
      AnswerStatus(listener);
      return 1;
    }
  }
  const std::string& address = message.address;
  // Any one argument calibrates, a string too (it holds no OscArgument).
  const bool calibrateWithText = address == "/mezrin/calibrate" && message.strings > 0;
  if (message.ArgumentCount() == 0 && !calibrateWithText) return 0;
  if (address == "/mezrin/player1/xy")
    HandlePosition(message);
  else if (address == "/mezrin/restart")
    HandleRestart(message);
  else if (address == "/mezrin/calibrate")
    HandleCalibrate();
  return 1;
}

void EndInstallationPass() {
  WatchTracker(FrameClock);
  EndPeerFrame();
}

// In order, while the trace still works: the jets off, the sound computer's
// last cues out, both senders closed, then the tracker's port.
void StopInstallationLink() {
  NetworkCueSink().allAirJetsOff();
  if (!FlushPeers()) TraceLog("InstallationLink->Stop: the sound computer's last cues did not all go out");
  ClosePeers();
  ForgetLastJetsOff();
  LinkListener().Close();
}
