/*
 * Drives the whole level through its start, update, render and stop calls and checks what comes
 * out: air-jet messages, sounds, pixels and the state log. Most tests start without pictures,
 * write a hit or gate stage into Level2 and render a frame. Jet messages go out from Level2Render
 * and Level2Stop through the current cue sink, and a loopback socket catches them.
 */
#include <string>

#include "audio/local_cues.h"
#include "core/data_path.h"
#include "level2_fixture.h"
#include "osc/osc_options.h"
#include "osc/osc_test_support.h"
#include "osc/outgoing.h"
#include "osc/peers.h"
#include "scenes/level2/level2.h"
#include "scenes/level2/level2_gate.h"
#include "scenes/level2/level2_rocks.h"

namespace {

class SceneTest : public Level2Test {
 protected:
  // The cue sink, the peers and the OSC options are globals that the base fixture does not reset,
  // so they would carry over into the next test.
  void TearDown() override {
    SetCueSink(nullptr);
    ClosePeers();
    OscSettings = OscOptions{};
    Level2Test::TearDown();
  }
  // The air-jet peer moved to a loopback socket of the test's own.
  void Installation() {
    ASSERT_TRUE(airJets_.ok());
    // The port must be set before OpenPeers, and peers that are already open are closed first so
    // that the new port takes effect.
    OscSettings.airJetPort = airJets_.port();
    SetCueSink(&NetworkCueSink());
    ClosePeers();
    OpenPeers();
  }
  void StartWithoutPictures() {
    Level2Start();
    for (Rock& rock : Level2.rocks) rock.x = 5000;  // no hits or arcs unless a test makes them
  }
  LoopbackSocket airJets_;
};

Bytes Jet(int jet, int value) { return Str("/mezrin/player1/pneu" + std::to_string(jet)) + Int(value); }

TEST_F(SceneTest, AHitBlowsTheJetFromWhereTheRockCame) {
  Installation();
  StartWithoutPictures();
  struct Case {
    float pushX, pushY;
    int jet;
  } cases[] = {{-0.5f, -0.5f, 1}, {0.5f, -0.5f, 2}, {0.0f, 0.0f, 3}, {0.5f, 0.5f, 3}, {-0.5f, 0.5f, 4}};
  // A push up and left gives jet 1, then the numbers run clockwise; a push of 0 counts as
  // positive, so (0, 0) gives jet 3. Two cases in a row use jet 3 and both expect a message, so a
  // render sends even when the jet is unchanged.
  for (const Case& c : cases) {
    Level2.hit = true;
    Level2.hitTimer = 400;
    Level2.pushX = c.pushX;
    Level2.pushY = c.pushY;
    Level2Render();
    std::vector<Bytes> got = airJets_.ReceiveAll(100);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Jet(c.jet, 1)) << c.pushX << "," << c.pushY;
  }
  // The hit ends: the next frame switches all four off, once.
  Level2Update(400);
  // The update used up the 400 ms and only marked the switch-off as pending; this render sends it
  // and clears the mark, which is why the next one is silent.
  Level2Render();
  EXPECT_EQ(airJets_.ReceiveAll(100).size(), 4u);
  Level2Render();
  EXPECT_TRUE(airJets_.ReceiveAll(50).empty());
}

TEST_F(SceneTest, OutsideTheInstallationAHitSendsNothingAndLeavesTheSwitchOffPending) {
  ASSERT_TRUE(airJets_.ok());
  OscSettings.airJetPort = airJets_.port();
  OpenPeers();  // open, so that a jet sent by mistake would show
  SetCueSink(&LocalCueSink());
  StartWithoutPictures();
  Level2.hit = true;
  Level2.hitTimer = 10;
  Level2Render();
  Level2Update(10);
  Level2Render();
  // With the local sink nothing is sent, so the mark stays set through the render.
  EXPECT_TRUE(Level2.jetsOffPending);
  Level2Stop();
  EXPECT_TRUE(airJets_.ReceiveAll(50).empty());
}

TEST_F(SceneTest, StoppingDuringAHitSwitchesTheJetsOff) {
  Installation();
  StartWithoutPictures();
  Level2.hit = true;
  Level2.hitTimer = 200;
  Level2Render();
  ASSERT_EQ(airJets_.ReceiveAll(100).size(), 1u);
  // No update has run, so the hit is still on with 200 ms left; stopping must not wait for it to
  // end.
  Level2Stop();
  std::vector<Bytes> got = airJets_.ReceiveAll(100);
  ASSERT_EQ(got.size(), 4u);
  for (int jet = 1; jet <= 4; ++jet) EXPECT_EQ(got[jet - 1], Jet(jet, 0));
  // A restart into the level keeps the hit running until its time is up.
  Level2Start();
  EXPECT_TRUE(Level2.hit);
  EXPECT_EQ(Level2.hitTimer, 200);
  // A stop with nothing blowing sends nothing.
  Level2.hit = false;
  // The start kept the hit, so both flags are cleared by hand to get a level with nothing blowing.
  Level2.jetsOffPending = false;
  Level2Stop();
  EXPECT_TRUE(airJets_.ReceiveAll(50).empty());
}

TEST_F(SceneTest, StartAndStopRunTheLevelsSounds) {
  StartWithoutPictures();
  EXPECT_TRUE(Looping(kSoundBacksnd));
  for (SoundId id : {kSoundElectricity, kSoundBang, kSoundShield, kSoundGateopenbg, kSoundAirfront, kSoundAirback})
    SoundPlay(id, 50, 1);
  Level2Stop();
  for (SoundId id = kSoundElectricity; id <= kSoundEnter; ++id) EXPECT_FALSE(Looping(id)) << id;
}

TEST_F(SceneTest, AHitShakesThePicture) {
  StartWithoutPictures();
  Level2.hit = true;
  Level2.hitTimer = 400;
  Level2.shipX = 5000;  // nothing drawn over the frame
  struct Case {
    int k;
    uint32_t want;
  } cases[] = {{0 + 8 * 3, 0xAB04FEFEu}, {1 + 8 * 5, 0xAB417F3Fu}};
  // The draw modulo 8 picks the effect: 0 doubles each colour byte, so 82 wraps to 04 and FF to
  // FE; 1 halves it, so 82 becomes 41. The top byte AB stays. The seed fixes only the next draw,
  // so nothing in the frame may draw before the shake.
  for (const Case& c : cases) {
    FillFrame(0xAB82FF7Fu);
    SeedForNext(c.k);
    Level2Render();
    // Doubled (wrapping) or halved, then smeared: a uniform frame stays uniform inside.
    EXPECT_EQ(Pixel(400, 300), c.want) << c.k % 8;
  }
  Level2Pictures = Level2Images{};
}

TEST_F(SceneTest, TheEndTextBlinksDuringTheFlyIn) {
  TestPicture text = TestPicture::Words(300, 75, 0);
  // Only the middle 25 rows are white, so the pixel tested below must fall in that band of the
  // drawn text.
  for (int y = 25; y < 50; ++y)
    for (int x = 0; x < 300; ++x) text.words[y * 300 + x] = 0x00FFFFFF;
  Control.textImage = text.image;
  StartWithoutPictures();
  Level2.shipX = 100;
  struct Case {
    float zoom;
    uint32_t clock;
    bool shown;
  } cases[] = {{2.0f, 1051, true}, {2.0f, 1099, true}, {2.0f, 1050, false}, {2.0f, 1000, false}, {1.0f, 1075, false}};
  // In the fly-in the text shows at 51 and 99 within a hundred ms but not at 0 or 50. The last
  // case has a clock that would show it, but a zoom of 1 means no fly-in.
  for (const Case& c : cases) {
    FillFrame(0);
    Level2.gateZoom = c.zoom;
    Level2.gateSpread = 0.0f;
    Level2.gateComplete = true;
    FrameClock = c.clock;
    Level2Render();
    EXPECT_EQ(Pixel(260, 290) == 0x00FFFFFFu, c.shown) << c.zoom << " at " << c.clock;
  }
  // Control outlives the local picture, so its image is cleared before `text` goes away.
  Control.textImage = Image{};
}

TEST_F(SceneTest, ALevelWithoutItsFilesLoadsAndPlays) {
  SetDataDirectory("/nonexistent-mezrin-pack");
  Level2Load();
  EXPECT_NE(Level2Pictures.sphereTable, nullptr);
  // The first frame of a run that starts here comes before any update.
  EXPECT_EQ(Level2.bgCentreX, 400);
  EXPECT_EQ(Level2.bgCentreY, 400);
  Level2Start();
  for (int frame = 0; frame < 300; ++frame) {
    Level2Step();
    Level2Update(10);
    Level2Render();
  }
  // A black sky under the ship.
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_GT(CountPixels(0xFF4000), 0);
  // TearDown clears these pointers without freeing them. Freeing fits only here, where Level2Load
  // filled them; UseSky points them at vectors.
  std::free(Level2Pictures.sphereTable);
  std::free(Level2Pictures.skyPixels);
}

TEST_F(SceneTest, TheStateLogNamesTheShipTheGateAndEachPiece) {
  StartWithoutPictures();
  std::string line;
  Level2LogState(&line);
  // Keys with a number pin the value after a start; those ending in a colon need only be present,
  // as with the randomly placed pieces.
  for (const char* key : {"\"shipX\":400", "\"heading\":0", "\"thrust\":0", "\"turnRate\":0", "\"shipScale\":4",
                          "\"hit\":", "\"shieldOn\":0", "\"bgOrbit\":", "\"bgTwist\":", "\"piece0X\":", "\"piece3VY\":",
                          "\"piece2Collected\":0", "\"gateSpread\":6", "\"gateZoom\":1"})
    EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
}

}  // namespace
