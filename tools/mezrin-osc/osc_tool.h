// The commands of mezrin-osc; each returns the exit code.
#pragma once

#include <string>

// The exit code of a command line the tool does not take (sysexits EX_USAGE).
inline constexpr int kUsage = 64;

int AskStatus(const std::string& host, int port);

struct MonitorOptions {
  int port = 0;
  bool rates = false;  // a per-address summary each second instead of each message
  int seconds = 0;     // end after this long (0: never)
  int count = 0;       // end after this many messages (0: never)
};
int Monitor(const MonitorOptions& options);

struct TrackOptions {
  std::string host;
  int port = 0;
  bool typed = false;
  std::string path;  // a scripted path instead of the window
  int rate = 50;     // positions a second, as the tracker sends them
  std::string screenshot;
};
int Track(const TrackOptions& options);

// The window's part of track (SDL): the mouse over a 256 x 256 field is the
// tracked area; calls send(x, y) at the rate and restart/calibrate on keys.
struct TrackSink {
  void (*position)(float x, float y, void* context);
  void (*restart)(int level, void* context);
  void (*calibrate)(void* context);
  void* context;
};
// With a screenshot path, the window is also saved there (BMP) after its
// first second, for the documentation.
int RunTrackWindow(int rate, const std::string& screenshot, const TrackSink& sink);

// A day's summary of the game's --stats file: visits per hour, how many
// played and finished each level, the median time in each, and how many
// lines were malformed (skipped). 66 when the file cannot be read.
int PrintVisitSummary(const std::string& path, const std::string& day);
// "YYYY-MM-DD" with a month and day that can be.
bool IsDayText(const std::string& text);
// The machine's local date, as the game writes it.
std::string LocalToday();
