#include "core/trace.h"

#include <gtest/gtest.h>

#include "core/trace_repeats.h"

namespace {

TEST(TraceRepeats, AnIdenticalLineIsShownOnceASecondWithItsCount) {
  RepeatLimiter limiter;
  // The listener's wait at 100 passes a second, with another line between.
  std::vector<std::string> shown;
  for (int64_t t = 0; t < 2500; t += 10) {
    std::string text = limiter.Pass("UDPListener->listen: Waiting for message...", t);
    if (!text.empty()) shown.push_back(std::to_string(t) + " " + text);
    if (t == 500) {
      text = limiter.Pass("display: lost", t);
      if (!text.empty()) shown.push_back(std::to_string(t) + " " + text);
    }
  }
  const std::vector<std::string> expected = {
      "0 UDPListener->listen: Waiting for message...",
      "500 display: lost",
      "1000 UDPListener->listen: Waiting for message... (99 more since last shown)",
      "2000 UDPListener->listen: Waiting for message... (99 more since last shown)",
  };
  EXPECT_EQ(shown, expected);
  // What was held back since is said at the end, once.
  EXPECT_EQ(limiter.Flush(),
            std::vector<std::string>{"UDPListener->listen: Waiting for message... (49 more since last shown)"});
  EXPECT_TRUE(limiter.Flush().empty());
}

TEST(TraceRepeats, DifferentLinesAndSlowRepeatsAreAllShown) {
  RepeatLimiter limiter;
  EXPECT_EQ(limiter.Pass("recvfrom() failed (11)\n", 0), "recvfrom() failed (11)\n");
  EXPECT_EQ(limiter.Pass("recvfrom() failed (90)\n", 1), "recvfrom() failed (90)\n");
  EXPECT_EQ(limiter.Pass("recvfrom() failed (11)\n", 1000), "recvfrom() failed (11)\n");
  EXPECT_EQ(limiter.Pass("recvfrom() failed (11)\n", 1999), "");
  // The count goes before the text's own line end.
  EXPECT_EQ(limiter.Pass("recvfrom() failed (11)\n", 2000), "recvfrom() failed (11) (1 more since last shown)");
  // Many one-off lines do not make it forget a line it is holding back.
  EXPECT_EQ(limiter.Pass("recvfrom() failed (11)\n", 2001), "");
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(limiter.Pass("line " + std::to_string(i), 5000 + i).empty());
  EXPECT_EQ(limiter.Flush(), std::vector<std::string>{"recvfrom() failed (11) (1 more since last shown)"});
}

TEST(Trace, DetailsReachTestSinksButNotTheDiscardingDefault) {
  {
    TraceCapture capture;
    TraceLog("a %d", 1);
    TraceDetail("b %d", 2);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"a 1", "b 2"}));
  }
  TraceDetail("nobody listens");  // must not reach a sink that is gone
}

}  // namespace
