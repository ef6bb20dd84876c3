/*
 * Writes a status snapshot, the pack's warnings and the day's visit figures as one JSON object, by
 * appending text piece by piece. Numbers and fixed names go through a small printf-like helper
 * with a bounded buffer; text of unknown length goes through the string escaper and is joined on
 * directly. The commas are written by hand, so the order of the pieces matters: a piece relies on
 * how the one before it ended. The status page's script reads these names, so a renamed field has
 * to be changed there too.
 */
#include "shell/status_json.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "core/control_block.h"
#include "shell/scene_table.h"

namespace {

// The attribute lets the compiler check the arguments against the format: 2 is the format's place
// in the list, 3 that of the first argument.
void Append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One call adds at most 159 characters; longer text is cut, which would leave broken JSON. Split
// long runs of fields over several calls, and join strings of open length with += and JsonString
// instead.
void Append(std::string* out, const char* format, ...) {
  char text[160];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the whole text would have had, not what fitted: for 200
  // characters it returns 200 while the buffer holds 159 and the closing zero. Hence the cap; a
  // negative result, an error, adds nothing.
  if (length > 0) out->append(text, static_cast<size_t>(length) < sizeof text ? length : sizeof text - 1);
}

// Tenths are as fine as a dot on a phone can show.
void AppendPoint(std::string* out, const StatusPoint& point) {
  // A point becomes a pair, x first: 127.46 and 80 give [127.5,80.0]. The page reads them by
  // index.
  Append(out, "[%.1f,%.1f]", static_cast<double>(point.x), static_cast<double>(point.y));
}

// The flag says that the peer is down, so true gives "down". The quotes are part of the result,
// which goes into the JSON through a bare %s.
const char* UpOrDown(bool down) { return down ? "\"down\"" : "\"up\""; }

// Writes the whole "stats" object, both braces included; the caller writes its name. `open` tells
// whether a visit is going on, and becomes "in_progress".
void AppendVisits(std::string* out, const DaySummary& d, bool open) {
  *out += "{\"day\":" + JsonString(d.day);
  Append(out, ",\"visits\":%d,\"in_progress\":%s,\"visits_per_hour\":[", d.visits, open ? "true" : "false");
  // All 24 hours are written, empty ones as 0, because the page takes an entry's place in the list
  // as its hour.
  for (int32_t hour = 0; hour < 24; ++hour) Append(out, "%s%d", hour > 0 ? "," : "", d.visitsPerHour[hour]);
  Append(out, "],\"reached_level1\":%d,\"reached_level2\":%d,\"rockets\":%d,\"gates\":%d,\"autopilot\":%d,",
         d.reachedLevel1, d.reachedLevel2, d.rockets, d.gates, d.autopilot);
  Append(out, "\"level1_completed_percent\":%d,\"level2_completed_percent\":%d,", PercentOf(d.rockets, d.reachedLevel1),
         PercentOf(d.gates, d.reachedLevel2));
  // A negative median means there is none and goes out as -1, which the page shows as a dash.
  // Dividing first would lose that: -1 / 1000 is 0 in whole numbers, and would read as a median of
  // no time at all. Real medians are cut to whole seconds, so 93500 ms gives 93.
  Append(out, "\"median_level1_s\":%lld,\"median_level2_s\":%lld}",
         static_cast<long long>(d.medianLevel1Ms < 0 ? -1 : d.medianLevel1Ms / 1000),
         static_cast<long long>(d.medianLevel2Ms < 0 ? -1 : d.medianLevel2Ms / 1000));
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 letter beyond ASCII are negative and would pass
    // the test for control characters below. As unsigned they are 0x80 or more and are copied as
    // they are.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      Append(&out, "\\u%04x", byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// `now` must come from the same steady clock as the snapshot's publishedAt, since the age is their
// difference. `visitOpen` matters only when `visits` is given.
std::string StatusJson(const StatusSnapshot& snapshot, const std::vector<std::string>& warnings,
                       std::chrono::steady_clock::time_point now, const DaySummary* visits, bool visitOpen) {
  // The fields from here to the position each end with their own comma; from the position on, a
  // piece opens with the comma or bracket that closes the one before. A field put in between has
  // to follow the style of its place.
  const StatusFigures& f = snapshot.figures;
  const LinkStatus& link = f.link;
  std::string out = "{";
  // The status answer's pairs first, under its names.
  Append(&out, "\"scene\":%d,\"rate\":%d,\"rate_set\":%d,", f.scene, f.rate, f.rateSet);
  Append(&out, "\"tracker\":%d,\"tracker_heard\":%d,", link.trackerQuietSeconds, link.trackerHeard ? 1 : 0);
  Append(&out, "\"sound_peer\":%s,\"sound_refused\":%" PRIu64 ",", UpOrDown(link.soundDown), link.soundRefused);
  Append(&out, "\"air_jets\":%s,\"air_jets_refused\":%" PRIu64 ",", UpOrDown(link.airJetsDown), link.airJetsRefused);
  Append(&out, "\"cue_frames_dropped\":%" PRIu64 ",\"stalls\":%" PRIu64 ",\"pack_warnings\":%d,", link.cueFramesDropped,
         f.stalls, f.packWarnings);

  // A scene number without a table entry gives an empty name, and the page then shows "scene" and
  // the number instead.
  const SceneEntryPoints* scene = SceneFor(f.scene);
  out += "\"version\":" + JsonString(StatusVersion()) + ",";
  out += "\"scene_name\":" + JsonString(scene != nullptr ? scene->name : "") + ",";
  // The mode is used as an index into the table of names, so it is checked against both ends
  // first; a mode outside it gives an empty text.
  const bool knownMode = snapshot.controlMode >= 0 && snapshot.controlMode < kControlModeCount;
  out += "\"control\":" + JsonString(knownMode ? kControlModeNames[snapshot.controlMode] : "") + ",";
  Append(&out, "\"published\":%s,\"pass\":%" PRIu64 ",", snapshot.published ? "true" : "false", snapshot.pass);
  // How long ago the loop last published: a loop that hangs shows here while the page still answers.
  const auto age = snapshot.published
                       ? std::chrono::duration_cast<std::chrono::milliseconds>(now - snapshot.publishedAt).count()
                       : 0;
  // Before the first publishing there is no time to count from, so the age is 0; "published" tells
  // that case from figures that are really fresh.
  Append(&out, "\"published_ms_ago\":%lld,", static_cast<long long>(age));
  Append(&out, "\"uptime_s\":%" PRIu32 ",\"scene_s\":%" PRIu32 ",\"missed_passes\":%" PRIu64 ",",
         snapshot.uptimeMs / 1000, snapshot.sceneMs / 1000, snapshot.missedPasses);
  Append(&out, "\"position_from\":\"%s\",\"tracker_readings\":%" PRIu32 ",\"position\":",
         snapshot.fromTracker ? "tracker" : "player", snapshot.trackerReadings);
  AppendPoint(&out, snapshot.position);
  out += ",\"centre\":";
  AppendPoint(&out, snapshot.centre);
  Append(&out, ",\"trail_step_ms\":%" PRIu32 ",\"trail\":[", kStatusTrailStepMs);
  // Oldest first: the page joins neighbours with lines and draws the later ones stronger, so the
  // order carries the direction of the walk.
  for (int32_t i = 0; i < snapshot.trail.count; ++i) {
    if (i > 0) out += ',';
    AppendPoint(&out, snapshot.trail.FromOldest(i));
  }
  out += "],\"seconds\":[";
  for (int32_t i = 0; i < snapshot.seconds.count; ++i) {
    const StatusSecond& second = snapshot.seconds.FromOldest(i);
    // One second is a pair, passes and then missed passes: 50 passes with 2 missed give [50,2].
    // The page plots the first and marks the seconds where the second is above 0.
    Append(&out, "%s[%" PRIu32 ",%" PRIu32 "]", i > 0 ? "," : "", second.passes, second.missed);
  }
  out += "],\"warnings\":[";
  for (size_t i = 0; i < warnings.size(); ++i) out += (i > 0 ? "," : "") + JsonString(warnings[i]);
  out += "],\"stats\":";
  // Without visit figures the field is still there, as null, which the page tests for before it
  // reads anything inside.
  if (visits != nullptr)
    AppendVisits(&out, *visits, visitOpen);
  else
    out += "null";
  out += "}";
  return out;
}
