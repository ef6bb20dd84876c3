// mezrin-osc stats: a day of the game's visitor statistics file, as the
// gallery asks for it.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "core/visit_record.h"
#include "core/visit_summary.h"
#include "osc_tool.h"

namespace {

// Checks a day's text and prints that day's figures from a statistics file. Lines are parsed into
// records, the records are summarised for the day asked for, and the summary is printed as an
// hourly chart followed by one line per level. An unreadable file ends with this exit code.
constexpr int kNoInput = 66;

// Minutes are not carried into hours: 125999 ms gives 2:05 and 3725000 ms gives 62:05. A negative
// time prints as a dash.
std::string Duration(int64_t ms) {
  if (ms < 0) return "-";
  const int64_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string Rate(int32_t part, int32_t whole) {
  const int32_t percent = PercentOf(part, whole);
  return percent < 0 ? "-" : std::to_string(percent) + " %";
}

}  // namespace

bool IsDayText(const std::string& text) {
  // Length comes first, so the fixed positions read here and below exist; the digit check then
  // keeps std::stoi from throwing.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string LocalToday() { return WallTimeText(static_cast<int64_t>(std::time(nullptr))).substr(0, 10); }

int PrintVisitSummary(const std::string& path, const std::string& day) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mezrin-osc: cannot read %s\n", path.c_str());
    return kNoInput;
  }
  std::vector<VisitRecord> visits;
  long malformed = 0;
  for (std::string line; std::getline(in, line);) {
    // Binary mode can leave a carriage return on a blank line, which is not counted as malformed.
    if (line.empty() || line == "\r") continue;
    VisitRecord visit;
    if (ReadVisitLine(line, &visit))
      visits.push_back(std::move(visit));
    else
      ++malformed;
  }
  const DaySummary s = SummariseDay(day, visits);
  std::printf("visits on %s: %d\n", day.c_str(), s.visits);
  if (s.visits > 0) {
    std::printf("hour  visits\n");
    // Hours without visits are left out. The bar stops at 60 marks while the number stays exact:
    // 75 visits print 75 and 60 marks.
    for (int hour = 0; hour < 24; ++hour)
      if (s.visitsPerHour[hour] > 0)
        std::printf(
            "%02d    %d %s\n", hour, s.visitsPerHour[hour],
            std::string(static_cast<size_t>(s.visitsPerHour[hour] > 60 ? 60 : s.visitsPerHour[hour]), '#').c_str());
  }
  // The percentage is of visits that played the level, not of all visits that day.
  std::printf("level 1: played in %d, rocket reached in %d (%s), median time %s\n", s.reachedLevel1, s.rockets,
              Rate(s.rockets, s.reachedLevel1).c_str(), Duration(s.medianLevel1Ms).c_str());
  std::printf("level 2: played in %d, gate reached in %d (%s), median time %s\n", s.reachedLevel2, s.gates,
              Rate(s.gates, s.reachedLevel2).c_str(), Duration(s.medianLevel2Ms).c_str());
  std::printf("autopilot played in %d\n", s.autopilot);
  // Malformed lines are only reported; the result is still 0.
  if (malformed > 0) std::printf("malformed lines skipped: %ld\n", malformed);
  return 0;
}
