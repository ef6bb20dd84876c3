#include "core/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Errors and warnings leave by one way, in the order they were said: a
// warning once per cause, an error every time it is said.
TEST(UserLines, WarningsAndErrorsKeepTheirOrderAndOnlyWarningsAreToldOnce) {
  WarningCapture lines;
  WarnUser("audio-device", "no audio device");
  TellUser("cannot write screenshot %s", "a.png");
  WarnUser("audio-device", "no audio device");
  TellUser("cannot write screenshot %s", "a.png");
  WarnUser("data-file", "data file missing: %s", "x.tga");
  const std::vector<std::string> want = {"no audio device", "cannot write screenshot a.png",
                                         "cannot write screenshot a.png", "data file missing: x.tga"};
  EXPECT_EQ(lines.Lines(), want);
}

// Without a capture each is one line on standard error, whole however long
// the path in it.
TEST(UserLines, StandardErrorGetsOneWholeLineEach) {
  const std::string path(3000, 'p');
  testing::internal::CaptureStderr();
  TellUser("cannot write state log %s", path.c_str());
  WarnUser("user-lines-test", "%d x %d", 800, 600);
  const std::string said = testing::internal::GetCapturedStderr();
  ForgetWarnings();
  EXPECT_EQ(said, "mezrin: cannot write state log " + path + "\nmezrin: 800 x 600\n");
}

}  // namespace
