#include "osc/last_jets_off.h"

#include <gtest/gtest.h>

#include "osc/osc_test_support.h"

namespace {

// What a crash leaves the controller: the four jets off, in the form it takes,
// and nothing once the link has been stopped.
TEST(LastJetsOff, FourOffDatagramsUntypedOrTypedAndNoneOnceForgotten) {
  LoopbackSocket controller;
  ASSERT_TRUE(controller.ok());
  SendLastJetsOff();  // none prepared: nothing sent, nothing fails
  EXPECT_TRUE(controller.ReceiveAll(100).empty());
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "untyped");
    PrepareLastJetsOff("127.0.0.1", controller.port(), typed);
    SendLastJetsOff();
    const std::vector<Bytes> got = controller.ReceiveAll();
    ASSERT_EQ(got.size(), 4u);
    for (int jet = 0; jet < 4; ++jet)
      EXPECT_EQ(got[jet],
                Str("/mezrin/player1/pneu" + std::to_string(jet + 1)) + (typed ? Str(",i") : Bytes{}) + Int(0));
  }
  ForgetLastJetsOff();
  SendLastJetsOff();
  EXPECT_TRUE(controller.ReceiveAll(100).empty());
}

}  // namespace
