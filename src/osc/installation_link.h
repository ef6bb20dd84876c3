// The installation's link: the tracker's messages in, air jets and cues out.
#pragma once

#include <cstdint>
#include <string>

void StartInstallationLink();
// 1 when a message with at least one argument was handled, else 0.
int PollInstallationLink();
// At the end of each pass: the pass's cues to the sound computer go out together.
void EndInstallationPass();
void StopInstallationLink();

// A recording is shown every datagram the link takes from the tracker's port
// (an empty one as size 0); none: nothing is shown.
using LinkDatagramTap = void (*)(const uint8_t* data, int32_t size);
void SetLinkDatagramTap(LinkDatagramTap tap);
// A replay hands the link the recorded datagrams in place of the port: the
// source gives the pass's next datagram, or false when the pass has no more.
// Set before StartInstallationLink, the port is not opened at all.
using LinkDatagramSource = bool (*)(const uint8_t** data, int32_t* size);
void SetLinkDatagramSource(LinkDatagramSource source);

// The tracker's last position, as it arrived (before the calibration centre
// is applied); count goes up with every position taken.
struct TrackerReading {
  float x = 128.0f;
  float y = 128.0f;
  uint32_t count = 0;
};
TrackerReading LastTrackerReading();
// False once the tracker has sent no position for --tracker-silence seconds
// of frame clock, until it sends one again; each change is told to the user.
bool TrackerHeard();

// The answer to "/mezrin/status": the shell's "name=value" pairs, separated
// by spaces (see docs/installation.md). None set: the link's own fields only.
using LinkStatusReport = std::string (*)();
void SetLinkStatusReport(LinkStatusReport report);
// The link's part of the answer: the tracker's silence in seconds (-1 never
// heard), each peer up or down (refusing) with its refusals, and the sound
// computer's dropped cue frames.
struct LinkStatus {
  int32_t trackerQuietSeconds = -1;
  bool trackerHeard = true;
  bool soundDown = false;
  uint64_t soundRefused = 0;
  bool airJetsDown = false;
  uint64_t airJetsRefused = 0;
  uint64_t cueFramesDropped = 0;
};
// Read without allocating: the status page takes it every pass.
LinkStatus CurrentLinkStatus();
std::string LinkStatusFields();
