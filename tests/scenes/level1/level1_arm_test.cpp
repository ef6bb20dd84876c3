// The crane arm: its swing, the hook's knock and the switch-off.
#include "scenes/level1/level1_arm.h"

#include <cmath>

#include "core/random.h"
#include "level1_fixture.h"

namespace {

class Level1Arm : public Level1Test {
 protected:
  void SetUp() override {
    Level1Test::SetUp();
    MakeFullWorld();
    Level1.camX = 0;
    Level1.camY = 0;
    for (int j = 0; j < kArmJointCount; ++j) Level1.armJoints[j] = kArmStartJoints[j];
  }
  // The hook's point on the screen for the arm as it hangs now: drawn with
  // the man far away, the knock cannot happen.
  void HookPoint(int32_t* x, int32_t* y) {
    // Lines and blits draw into the frame only; the end point is what matters here.
    double px = 554 - Level1.camX, py = 360 - Level1.camY;
    for (int j = 0; j < kArmJointCount; ++j) {
      const double a = Level1.armJoints[j].angle;
      const int32_t x1 = static_cast<int32_t>(px + 110 * std::sin(a)),
                    y1 = static_cast<int32_t>(py + 110 * std::cos(a));
      if (j < 4) {
        px = static_cast<int32_t>(x1 + 50 * std::sin(a + 1.5707963265));
        py = static_cast<int32_t>(y1 + 50 * std::cos(a + 1.5707963265));
      } else {
        px = x1;
        py = y1 + 50;
      }
    }
    *x = static_cast<int32_t>(px);
    *y = static_cast<int32_t>(py);
  }
};

TEST_F(Level1Arm, JointsSwingBetweenTheirLimitsAndTurnThere) {
  StepArm(1);
  EXPECT_FLOAT_EQ(Level1.armJoints[0].angle, 0.7853982f) << "joint 0 starts below its minimum";
  EXPECT_FLOAT_EQ(Level1.armJoints[0].dir, 1.0f);
  // A long update overshoots: clamped to the limit and turned, not bounced back.
  StepArm(100000);
  for (int j = 0; j < kArmJointCount; ++j) {
    SCOPED_TRACE(j);
    const ArmJoint& joint = Level1.armJoints[j];
    EXPECT_FLOAT_EQ(joint.angle, joint.dir < 0 ? joint.max : joint.min);
  }
  EXPECT_FLOAT_EQ(Level1.armJoints[0].angle, 2.3561945f);
  EXPECT_FLOAT_EQ(Level1.armJoints[0].dir, -1.0f);
  const ArmJoint before = Level1.armJoints[4];
  StepArm(100);
  EXPECT_FLOAT_EQ(Level1.armJoints[4].angle, before.angle + 100 * 0.001f * before.dir);
  StepArm(0);
  EXPECT_FLOAT_EQ(Level1.armJoints[4].angle, before.angle + 100 * 0.001f * before.dir);
}

TEST_F(Level1Arm, TheHookKnocksHimUpAndAsideInOpenAirOncePerFrame) {
  int32_t hx, hy;
  HookPoint(&hx, &hy);
  PlaceMan(hx + 10.5f, hy - 20.0f);
  SeedRandom(77);
  const int up = NextRandom() % 12 + 10, side = NextRandom() % 11 - 5;
  SeedRandom(77);
  DrawArm(554, 360);
  EXPECT_FLOAT_EQ(ManX(), hx + 10.5f + side);
  EXPECT_FLOAT_EQ(ManY(), hy - 20.0f - up);
  // Out of reach: no draw, no move.
  PlaceMan(hx + 40.0f, hy);
  const uint32_t state = RandomState();
  DrawArm(554, 360);
  EXPECT_EQ(RandomState(), state);
  EXPECT_FLOAT_EQ(ManX(), hx + 40.0f);
  // After the switch-off the hook hangs harmless.
  Level1.armOff = 1;
  PlaceMan(hx, hy);
  DrawArm(554, 360);
  EXPECT_EQ(RandomState(), state);
  EXPECT_FLOAT_EQ(ManY(), static_cast<float>(hy));
}

TEST_F(Level1Arm, TheKnockNeverLeavesHimInSolid) {
  int32_t hx, hy;
  HookPoint(&hx, &hy);
  struct Case {
    const char* name;
    int ceilingGap;  // free rows between his head and a ceiling; -1 for none
    int wallGap;     // free columns between his body and a wall on each side; -1 for none
  };
  const Case cases[] = {{"a ceiling right above", 0, -1},
                        {"a ceiling 5 rows up", 5, -1},
                        {"walls on both sides", -1, 0},
                        {"a tight box", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      mask_.Fill(0, 0, mask_.image.width - 1, mask_.image.height - 1, 0);
      const int manX = hx + 5, manY = hy - 10;
      if (c.ceilingGap >= 0)
        mask_.Fill(manX - 30, manY - c.ceilingGap - 20, manX + 50, manY - c.ceilingGap - 1, kMaskSolid);
      if (c.wallGap >= 0) {
        mask_.Fill(manX - c.wallGap - 10, manY - 40, manX - c.wallGap - 1, manY + 44, kMaskSolid);
        mask_.Fill(manX + 16 + c.wallGap, manY - 40, manX + 16 + c.wallGap + 9, manY + 44, kMaskSolid);
      }
      PlaceMan(static_cast<float>(manX), static_cast<float>(manY));
      SeedRandom(seed);
      DrawArm(554, 360);
      ASSERT_NE(RandomState(), seed) << "the hook reached him";
      for (int row = 0; row < 45; ++row)
        ASSERT_EQ(CountWhiteRow(static_cast<int32_t>(ManX()), static_cast<int32_t>(ManY()) + row, 16), 0)
            << "seed " << seed << ", body row " << row;
      if (c.ceilingGap >= 0) {
        EXPECT_GE(ManY(), manY - c.ceilingGap);
      }
      if (c.wallGap >= 0) {
        EXPECT_LE(std::abs(ManX() - manX), c.wallGap);
      }
    }
  }
}

TEST_F(Level1Arm, TheSwitchOffJumpsTheViewAndTurnsTheArmToRest) {
  Level1.camX = 0;
  Level1.camY = 0;
  StepArm(1234);
  float saved[kArmJointCount];
  for (int j = 0; j < kArmJointCount; ++j) saved[j] = Level1.armJoints[j].angle;
  PlaceMan(400, 250);
  ArmOffTrigger();
  EXPECT_EQ(Level1.armOff, 1);
  EXPECT_EQ(Level1.armOffTimer, kArmOffTime);
  EXPECT_EQ(Level1.maskEnabled[kMaskArmSteps], 1) << "the steps are solid at once";
  EXPECT_EQ(SingleSoundCodes(), std::vector<int>{kCueArmOff});
  EXPECT_EQ(Level1.camX, 300);
  EXPECT_FLOAT_EQ(ManX(), 100);
  EXPECT_FLOAT_EQ(ManWorldX(), 400);
  EXPECT_EQ(Level1.cameraLocked, 1);
  for (int j = 0; j < kArmJointCount; ++j) EXPECT_FLOAT_EQ(Level1.armSaved[j], saved[j]);
  // Pushes wait while the view is held.
  PlaceMan(700, 250);
  UpdateCamera(100);
  EXPECT_EQ(Level1.hScrollTimer, 0);
  EXPECT_EQ(Level1.camX, 300);
  PlaceMan(100, 250);
  StepArm(1500);  // 2500 left: half way
  StepArm(10);
  for (int j = 0; j < kArmJointCount; ++j)
    EXPECT_NEAR(Level1.armJoints[j].angle, 1.5707963 + (saved[j] - 1.5707963) * 0.5, 1e-5) << j;
  StepArm(1490);  // 1000 left
  StepArm(10);    // holds the angles of the last turning update
  const float held = Level1.armJoints[2].angle;
  StepArm(500);
  EXPECT_FLOAT_EQ(Level1.armJoints[2].angle, held);
  EXPECT_EQ(Level1.cameraLocked, 1);
  StepArm(490);
  EXPECT_EQ(Level1.armOffTimer, 0);
  EXPECT_EQ(Level1.cameraLocked, 0);
  EXPECT_EQ(Level1.camX, 0);
  EXPECT_FLOAT_EQ(ManWorldX(), 400);
  // From now on the arm hangs still.
  StepArm(5000);
  EXPECT_FLOAT_EQ(Level1.armJoints[2].angle, held);
  SentCues().clear();
  ArmOffTrigger();
  EXPECT_TRUE(SentCues().empty());
}

TEST_F(Level1Arm, TheSwitchOffViewStaysInsideANarrowWorld) {
  MakeWorld(950, 1536);  // the camera reaches x 150 at most
  Level1.camX = 50;
  Level1.camY = 0;
  PlaceManInWorld(400, 250);
  ArmOffTrigger();
  EXPECT_EQ(Level1.camX, 150);
  EXPECT_FLOAT_EQ(ManWorldX(), 400);
  StepArm(4000);
  EXPECT_EQ(Level1.camX, 50) << "back where it was";
  EXPECT_FLOAT_EQ(ManWorldX(), 400);
}

TEST_F(Level1Arm, TheSwitchOffZoneIsTheBox) {
  struct Case {
    float wx, wy;
    bool off;
  };
  const Case cases[] = {{318, 226, true},     {456, 279, true},     {317.9f, 250, false},
                        {456.1f, 250, false}, {400, 225.9f, false}, {400, 279.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wy);
    Level1.armOff = 0;
    Level1.cameraLocked = 0;
    Level1.camX = 0;
    PlaceManInWorld(c.wx, c.wy);
    ArmOffTrigger();
    EXPECT_EQ(Level1.armOff, c.off ? 1 : 0);
  }
}

}  // namespace
