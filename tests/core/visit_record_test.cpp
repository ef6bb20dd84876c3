/*
 * Checks the one-line JSON record of a visit and the day's figures made from such records.
 * FullVisit supplies a known visit; VisitLine turns it into text and ReadVisitLine must bring it
 * back, or refuse the line and leave the record untouched. VisitAt varies the same visit for
 * SummariseDay, which picks a day's visits by their start, counts them and takes medians.
 * WallTimeText is tested by switching the process's time zone and putting it back.
 */
#include "core/visit_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/visit_summary.h"

namespace {

// Scenes and machines are bit sets: bits 1 and 2 of scenes are written as [1,2]. The gate is left
// unset, so the expected line also shows a false flag.
VisitRecord FullVisit() {
  VisitRecord visit;
  visit.start = "2026-12-18T21:03:04+01:00";
  visit.end = "2026-12-18T21:05:10+01:00";
  visit.scenes = (1u << 1) | (1u << 2);
  visit.machines = (1u << kMachineLift1) | (1u << kMachineArm);
  visit.pieces = 3;
  visit.hits = 2;
  visit.rocket = true;
  visit.autopilot = true;
  visit.level1Ms = 80250;
  visit.level2Ms = 45000;
  visit.ended = "idle";
  return visit;
}

// Records are compared by writing them out again, which covers the fields a line holds. For the
// unknown fields, substr(1) drops the old opening brace so that they join the same object; the
// nested array must be skipped as a whole.
TEST(VisitRecordTest, ALineReadsBackAsTheVisitItWasWrittenFrom) {
  const VisitRecord visit = FullVisit();
  const std::string line = VisitLine(visit);
  EXPECT_EQ(line,
            "{\"start\":\"2026-12-18T21:03:04+01:00\",\"end\":\"2026-12-18T21:05:10+01:00\",\"scenes\":[1,2],"
            "\"machines\":[\"lift1\",\"arm\"],\"pieces\":3,\"hits\":2,\"rocket\":true,\"gate\":false,"
            "\"autopilot\":true,\"level1Ms\":80250,\"level2Ms\":45000,\"ended\":\"idle\"}");
  VisitRecord read;
  ASSERT_TRUE(ReadVisitLine(line, &read));
  EXPECT_EQ(VisitLine(read), line);
  // A later game may add fields: a reader skips what it does not know.
  ASSERT_TRUE(ReadVisitLine("{\"version\":2,\"tags\":[\"a\",[1]]," + line.substr(1), &read));
  EXPECT_EQ(VisitLine(read), line);
}

TEST(VisitRecordTest, AnythingButAWholeVisitLineIsRefused) {
  const std::string good = VisitLine(FullVisit());
  // Changes the first match in a copy of the good line, so a time found in both start and end is
  // changed in start alone. The text must occur in the line: otherwise find returns npos and
  // replace throws.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string line = good;
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  // The NUL case gives its length, 5, because a string made from the bare literal would end at the
  // NUL.
  const struct Case {
    const char* why;
    std::string line;
  } cases[] = {
      {"empty", ""},
      {"cut short, as a full disk leaves it", good.substr(0, good.size() / 2)},
      {"two lines run together", good.substr(0, 40) + good},
      {"something after the object", good + " x"},
      {"not an object", "[1,2]"},
      {"a field missing", replaced(",\"hits\":2", "")},
      {"a time without its zone", replaced("21:03:04+01:00", "21:03:04")},
      {"a time of another shape", replaced("2026-12-18T21:03:04", "18.12.2026 21:03")},
      {"a count that is text", replaced("\"pieces\":3", "\"pieces\":\"3\"")},
      {"a negative count", replaced("\"hits\":2", "\"hits\":-2")},
      {"a number with a fraction", replaced("80250", "80.25")},
      {"a machine nobody built", replaced("\"arm\"", "\"crane\"")},
      {"a scene past the table", replaced("[1,2]", "[1,9]")},
      {"a flag that is a number", replaced("\"rocket\":true", "\"rocket\":1")},
      {"an unclosed array", replaced("[1,2]", "[1,2")},
      {"a control character in a text", replaced("idle", std::string("id\x01le"))},
      {"a NUL byte", replaced("idle", std::string("id\0le", 5))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitRecord read;
    // 77 differs from the good line's 2 hits, so a reader that stores fields before it has checked
    // the whole line is noticed.
    read.hits = 77;
    EXPECT_FALSE(ReadVisitLine(c.line, &read));
    EXPECT_EQ(read.hits, 77) << "a refused line leaves the record as it was";
  }
}

// In a POSIX TZ text the sign counts westward: "CET-1" is an hour ahead of UTC, and "NST+3:30"
// turns 20:00 UTC into 16:30-03:30.
TEST(VisitRecordTest, WallTimesNameTheirZone) {
  const std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
  const char* saved = std::getenv("TZ");
  // Copied now because the setenv calls below may invalidate the text that getenv returned; saved
  // is afterwards only compared with null.
  const std::string before = saved != nullptr ? saved : "";
  const struct {
    const char* zone;
    const char* text;
  } cases[] = {
      {"UTC0", "2026-12-18T20:00:00+00:00"},
      {"CET-1", "2026-12-18T21:00:00+01:00"},
      {"NST+3:30", "2026-12-18T16:30:00-03:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    // Makes the C library read the changed TZ before the time is formatted.
    tzset();
    const std::string text = WallTimeText(1797624000);  // 2026-12-18 20:00 UTC
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
    EXPECT_EQ(text, c.text);
  }
  // An unset TZ is not the same as an empty one, so it is removed again and not set to "". The
  // checks above are EXPECTs, so a failed one still gets here and later tests keep their zone.
  if (saved != nullptr)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// Fields not among the parameters keep FullVisit's values, the end time included, so the end may
// lie before the start. Autopilot is switched off for the caller to set where it matters.
VisitRecord VisitAt(const char* start, uint32_t scenes, bool rocket, bool gate, int64_t level1Ms, int64_t level2Ms) {
  VisitRecord visit = FullVisit();
  visit.start = start;
  visit.scenes = scenes;
  visit.rocket = rocket;
  visit.gate = gate;
  visit.autopilot = false;
  visit.level1Ms = level1Ms;
  visit.level2Ms = level2Ms;
  return visit;
}

TEST(VisitSummaryTest, ADayCountsItsOwnVisitsByTheHourTheyStarted) {
  constexpr uint32_t kOne = 1u << 1, kBoth = (1u << 1) | (1u << 2);
  // Four visits fall on the 18th, two in hour 9 and two in hour 23. The last one starts at
  // midnight exactly and belongs to the 19th.
  std::vector<VisitRecord> visits = {
      VisitAt("2026-12-18T09:10:00+01:00", kOne, false, false, 30000, 0),
      VisitAt("2026-12-18T09:59:59+01:00", kBoth, true, false, 90000, 20000),
      VisitAt("2026-12-18T23:00:00+01:00", kBoth, true, true, 60000, 40000),
      VisitAt("2026-12-18T23:30:00+01:00", kBoth, false, true, 45000, 10000),
      VisitAt("2026-12-17T09:00:00+01:00", kBoth, true, true, 1000, 1000),  // the day before
      VisitAt("2026-12-19T00:00:00+01:00", kOne, false, false, 1000, 0),    // the day after
  };
  visits[1].autopilot = true;
  const DaySummary day = SummariseDay("2026-12-18", visits);
  EXPECT_EQ(day.day, "2026-12-18");
  EXPECT_EQ(day.visits, 4);
  for (int hour = 0; hour < 24; ++hour) {
    SCOPED_TRACE(hour);
    EXPECT_EQ(day.visitsPerHour[hour], hour == 9 || hour == 23 ? 2 : 0);
  }
  EXPECT_EQ(day.reachedLevel1, 4);
  // Counts the visits with scene bit 2 set, which the first of the four lacks.
  EXPECT_EQ(day.reachedLevel2, 3);
  EXPECT_EQ(day.rockets, 2);
  EXPECT_EQ(day.gates, 2);
  EXPECT_EQ(day.autopilot, 1);
  EXPECT_EQ(day.medianLevel1Ms, 52500) << "of 30, 45, 60 and 90 s: the mean of the middle two";
  EXPECT_EQ(day.medianLevel2Ms, 20000) << "of 10, 20 and 40 s; the visit that never played level 2 is left out";

  const DaySummary empty = SummariseDay("2026-12-20", visits);
  EXPECT_EQ(empty.visits, 0);
  // A day without visits has no median, and -1 cannot be mistaken for a time of 0 ms.
  EXPECT_EQ(empty.medianLevel1Ms, -1);
  EXPECT_EQ(empty.medianLevel2Ms, -1);
}

TEST(VisitSummaryTest, RatesAreWholePerCentAndNoneForNobody) {
  // 200 / 3 is 66.67 and is cut to 66, not rounded up.
  EXPECT_EQ(PercentOf(2, 3), 66);
  EXPECT_EQ(PercentOf(3, 3), 100);
  EXPECT_EQ(PercentOf(0, 5), 0);
  // None out of nobody gives -1, unlike 0 of 5, which is a real rate of 0.
  EXPECT_EQ(PercentOf(0, 0), -1);
}

}  // namespace
