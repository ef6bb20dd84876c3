#include "core/held_lines.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/trace.h"
#include "core/warnings.h"

namespace {

// A loading thread says nothing itself; the main thread tells its lines in
// their order, with the warnings' once-per-cause rule applied then.
TEST(HeldLines, ALoadingThreadsLinesAreToldByTheMainThreadInTheirOrder) {
  TraceCapture trace;
  WarningCapture warnings;
  WarnUser("told-before", "the main thread's own");
  std::vector<HeldLine> lines;
  std::thread loader([&] {
    HeldLines held;
    TraceLog("loading %s", "level 1");
    WarnUser("level1/static.tga", "data file %s: cut short", "level1/static.tga");
    TellUser("a note");
    WarnUser("level1/static.tga", "again");
    WarnUser("told-before", "not again");
    TraceDetail("a detail");
    lines = held.Take();
  });
  loader.join();
  EXPECT_TRUE(trace.Lines().empty());
  ASSERT_EQ(warnings.Lines().size(), 1u);

  TellHeldLines(lines);
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"loading level 1", "a detail"}));
  EXPECT_EQ(warnings.Lines(),
            (std::vector<std::string>{"the main thread's own", "data file level1/static.tga: cut short", "a note"}));
  // The holder is the thread's alone: the main thread tells at once.
  TraceLog("at once");
  EXPECT_TRUE(trace.Contains("at once"));
}

}  // namespace
