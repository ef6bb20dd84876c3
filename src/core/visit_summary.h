// A day of visits in the figures the gallery asks for: visits per hour,
// how many reached and finished each level, and the median time spent in
// each. The game keeps today's for its status page; mezrin-osc prints any
// day's from the statistics file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/visit_record.h"

struct DaySummary {
  std::string day;  // "2026-12-18", local to the game that wrote the visits
  int32_t visits = 0;
  int32_t visitsPerHour[24] = {};  // by the hour each visit started
  int32_t reachedLevel1 = 0;
  int32_t reachedLevel2 = 0;
  int32_t rockets = 0;    // visits that got the man into the rocket
  int32_t gates = 0;      // visits that flew the ship into the finished gate
  int32_t autopilot = 0;  // visits in which the autopilot played at some time
  // Over the visits that spent time in the level; -1 when none did.
  int64_t medianLevel1Ms = -1;
  int64_t medianLevel2Ms = -1;
};

// The day ("YYYY-MM-DD") a visit counts under: the date of its start.
std::string VisitDay(const VisitRecord& visit);
// The summary of the visits that started on `day`; the others are left out.
DaySummary SummariseDay(const std::string& day, const std::vector<VisitRecord>& visits);
// Whole per cent of `whole` rounded down, -1 when whole is 0: a level nobody
// reached has no completion rate.
int32_t PercentOf(int32_t part, int32_t whole);
