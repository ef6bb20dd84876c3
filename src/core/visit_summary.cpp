/*
 * Reduces a list of visit records to one day's figures in a single pass: visits of other days are
 * skipped, the rest feed the counters and two lists of level times, whose medians are taken at the
 * end. Day and hour are read as text from fixed positions in the start time, with no time zone
 * conversion.
 */
#include "core/visit_summary.h"

#include <algorithm>

#include "core/control_block.h"

namespace {

// The middle one, or the mean of the middle two rounded down.
int64_t Median(std::vector<int64_t> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  if (values.size() % 2 == 1) return values[half];
  // Adding half the difference avoids a sum that could overflow: 2000 and 4001 give 2000 + 2001 /
  // 2 = 3000.
  return values[half - 1] + (values[half] - values[half - 1]) / 2;
}

// Needs a start of at least 13 characters, which SummariseDay checks first; "2026-12-18T21" gives
// 2 * 10 + 1 = 21.
int32_t HourOf(const VisitRecord& visit) {
  const int32_t hour = (visit.start[11] - '0') * 10 + (visit.start[12] - '0');
  return hour >= 0 && hour < 24 ? hour : -1;
}

}  // namespace

std::string VisitDay(const VisitRecord& visit) { return visit.start.size() >= 10 ? visit.start.substr(0, 10) : ""; }

DaySummary SummariseDay(const std::string& day, const std::vector<VisitRecord>& visits) {
  DaySummary summary;
  summary.day = day;
  std::vector<int64_t> level1, level2;
  for (const VisitRecord& visit : visits) {
    if (visit.start.size() < 13 || VisitDay(visit) != day) continue;
    ++summary.visits;
    // A visit with an unreadable hour still counts for the day, so the 24 counters can add up to
    // less than visits.
    if (const int32_t hour = HourOf(visit); hour >= 0) ++summary.visitsPerHour[hour];
    if (visit.scenes & (1u << kSceneLevel1)) ++summary.reachedLevel1;
    if (visit.scenes & (1u << kSceneLevel2)) ++summary.reachedLevel2;
    summary.rockets += visit.rocket ? 1 : 0;
    summary.gates += visit.gate ? 1 : 0;
    summary.autopilot += visit.autopilot ? 1 : 0;
    if (visit.level1Ms > 0) level1.push_back(visit.level1Ms);
    if (visit.level2Ms > 0) level2.push_back(visit.level2Ms);
  }
  summary.medianLevel1Ms = Median(std::move(level1));
  summary.medianLevel2Ms = Median(std::move(level2));
  return summary;
}

int32_t PercentOf(int32_t part, int32_t whole) {
  if (whole <= 0) return -1;
  // Widened first, because part * 100 can exceed 32 bits; 2 of 3 gives 66.
  return static_cast<int32_t>(int64_t{part} * 100 / whole);
}
