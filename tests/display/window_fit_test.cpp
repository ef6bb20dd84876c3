#include "display/window_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, ScaleIsTheLargestThatFitsTheUsableDesktop) {
  struct Case {
    int32_t wanted, roomWidth, roomHeight, expected;
  } cases[] = {
      {1, 1280, 1024, 1},  // fits as asked
      {4, 1280, 1024, 1},  // 1600 x 1200 is already too big
      {4, 2560, 1400, 2},  // the height decides
      {3, 3840, 2160, 3},  // room to spare: never larger than asked
      {2, 1600, 1200, 2},  // exactly the room
      {2, 640, 480, 1},    // even the frame is too big: 1 is the least
      {3, 0, 0, 3},        // desktop size unknown: as asked
      {0, 1280, 1024, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingWindowScale(c.wanted, 800, 600, c.roomWidth, c.roomHeight), c.expected)
        << c.wanted << " in " << c.roomWidth << " x " << c.roomHeight;
}

TEST(WindowFit, IntegerScalingOnlyOnOutputsThatHoldTheFrame) {
  EXPECT_TRUE(IntegerScalingFits(800, 600, 800, 600));
  EXPECT_TRUE(IntegerScalingFits(1280, 1024, 800, 600));
  EXPECT_FALSE(IntegerScalingFits(640, 480, 800, 600));
  EXPECT_FALSE(IntegerScalingFits(1024, 576, 800, 600));
}

TEST(WindowFit, TheChosenDisplayIsTakenOnlyWhenTheMachineHasIt) {
  struct Case {
    int32_t choice, count, listed, taken;
  } const cases[] = {
      {-1, 2, 0, 0},                // no choice: the device list's
      {1, 2, 0, 1},                 // the projector on the second output
      {0, 2, 1, 0},  {2, 2, 0, 0},  // unplugged: the list's default
      {1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " of " << c.count);
    EXPECT_EQ(ChosenDisplay(c.choice, c.count, c.listed), c.taken);
  }
}

TEST(WindowFit, CentredWindowStaysOnScreen) {
  int32_t x = -1, y = -1;
  CentreInRoom(800, 600, 0, 0, 1280, 1024, &x, &y);
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 212);
  CentreInRoom(800, 600, 1920, 30, 1280, 994, &x, &y);  // a second display, a panel on top
  EXPECT_EQ(x, 2160);
  EXPECT_EQ(y, 227);
  CentreInRoom(1600, 1200, 0, 0, 1280, 1024, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
