#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "core/control_block.h"
#include "core/data_path.h"
#include "core/warnings.h"
#include "shell/shell_options.h"
#include "shell/status_http_answer.h"
#include "shell/status_json.h"
#include "shell/status_page_settings.h"
#include "shell/status_report.h"
#include "shell/status_snapshot.h"

namespace {

class StatusPageTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffers());
    Control = ControlBlock{};
    Options = ShellOptions{};
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
    std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
    // A run of the main loop before this one found no pack beside the tests, and the
    // files it or another case warned about would be counted here.
    ForgetDataFileWarnings();
    StartStatusPublishing("9.9.9");
  }

  // Passes every 10 ms of frame clock from `from` up to (not including) `to`.
  static void Passes(uint32_t from, uint32_t to) {
    for (uint32_t clock = from; clock < to; clock += 10) PublishStatusPass(clock / 10, clock);
  }

  static std::string Json() {
    std::vector<std::string> warnings;
    const StatusSnapshot snapshot = TakeStatusSnapshot(&warnings);
    return StatusJson(snapshot, warnings, std::chrono::steady_clock::now());
  }
};

// Only GET and HEAD of the three paths are answered; every other path,
// however it is spelt, is 404 and every other method 405.
TEST_F(StatusPageTest, AnswersItsOwnPathsAndRefusesEverythingElse) {
  PublishStatusPass(0, 0);
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* type;
  };
  const Case cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8"},
      {"HEAD", "/", 200, "text/html; charset=utf-8"},
      {"GET", "/status.json", 200, "application/json"},
      {"GET", "/screenshot.png", 200, "image/png"},
      {"HEAD", "/screenshot.png", 200, "image/png"},
      {"GET", "/index.html", 404, "text/plain; charset=utf-8"},
      {"GET", "", 404, "text/plain; charset=utf-8"},
      {"GET", "/status.json/", 404, "text/plain; charset=utf-8"},
      {"GET", "//status.json", 404, "text/plain; charset=utf-8"},
      {"GET", "/../status.json", 404, "text/plain; charset=utf-8"},
      {"GET", "/../../etc/passwd", 404, "text/plain; charset=utf-8"},
      {"GET", "/intro/title.tga", 404, "text/plain; charset=utf-8"},
      {"GET", "/STATUS.JSON", 404, "text/plain; charset=utf-8"},
      {"POST", "/", 405, "text/plain; charset=utf-8"},
      {"PUT", "/status.json", 405, "text/plain; charset=utf-8"},
      {"DELETE", "/screenshot.png", 405, "text/plain; charset=utf-8"},
      {"OPTIONS", "/", 405, "text/plain; charset=utf-8"},
      {"get", "/", 405, "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " '" << c.path << "'");
    const StatusHttpReply reply = AnswerStatusRequest(c.method, c.path);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.contentType, c.type);
    std::map<std::string, std::string> headers(reply.headers.begin(), reply.headers.end());
    EXPECT_EQ(headers["Cache-Control"], "no-store");
    if (c.status == 405) {
      EXPECT_EQ(headers["Allow"], "GET, HEAD");
    }
    if (c.status == 404) {
      EXPECT_EQ(reply.body, "not found\n");
    }
  }
  // The page stands alone: nothing it shows is fetched from elsewhere.
  const std::string page = StatusPageHtml();
  EXPECT_EQ(page.find("http:"), std::string::npos);
  EXPECT_EQ(page.find("https:"), std::string::npos);
  EXPECT_EQ(page.find("src=\"//"), std::string::npos);
  EXPECT_NE(page.find("/status.json"), std::string::npos);
  EXPECT_NE(page.find("no statistics (--stats not set)"), std::string::npos);
}

// The screenshot is the frame buffer halved, taken again only once a second
// of frame clock has gone by; none before the first pass.
TEST_F(StatusPageTest, ScreenshotIsTheFrameHalvedOnceASecond) {
  EXPECT_EQ(AnswerStatusRequest("GET", "/screenshot.png").status, 503);
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = 0x102030;
  PublishStatusPass(0, 0);
  std::vector<uint32_t> words;
  uint64_t serial = 0;
  ASSERT_TRUE(TakeStatusFrame(&words, &serial));
  ASSERT_EQ(words.size(), static_cast<size_t>(kStatusFrameWidth) * kStatusFrameHeight);
  EXPECT_EQ(words[0], 0x102030u);
  const StatusHttpReply png = AnswerStatusRequest("GET", "/screenshot.png");
  ASSERT_EQ(png.status, 200);
  ASSERT_GT(png.body.size(), 8u);
  EXPECT_EQ(png.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = 0xFFFFFF;
  Passes(10, 1000);
  ASSERT_TRUE(TakeStatusFrame(&words, &serial));
  EXPECT_EQ(words[0], 0x102030u) << "retaken within the second";
  EXPECT_EQ(serial, 1u);
  PublishStatusPass(100, 1000);
  ASSERT_TRUE(TakeStatusFrame(&words, &serial));
  EXPECT_EQ(words.back(), 0xFFFFFFu);
  EXPECT_EQ(serial, 2u);
  // The page's PNG follows the new frame, not the one it encoded first.
  EXPECT_NE(AnswerStatusRequest("GET", "/screenshot.png").body, png.body);
}

// Each pixel of the half frame is the rounded mean of its four, channel by
// channel, with no carry from one channel into the next.
TEST(StatusFrame, HalvingAveragesEachChannelOfFourPixels) {
  struct Case {
    uint32_t a, b, c, d, half;
  };
  const Case cases[] = {
      {0xFF0000, 0, 0, 0, 0x400000},
      {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FE, 0x0000FF},
      {0x000001, 0, 0, 0, 0},
      {0x000002, 0, 0, 0, 0x000001},
      {0x00FF00, 0x0000FF, 0xFF0000, 0x000000, 0x404040},
  };
  std::vector<uint32_t> frame(kScreenPixels, 0);
  std::vector<uint32_t> half(static_cast<size_t>(kStatusFrameWidth) * kStatusFrameHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << c.c << " " << c.d);
    // The bottom right corner: the last row and column of both frames.
    const size_t top = static_cast<size_t>(kScreenHeight - 2) * kScreenWidth + kScreenWidth - 2;
    frame[top] = c.a;
    frame[top + 1] = c.b;
    frame[top + kScreenWidth] = c.c;
    frame[top + kScreenWidth + 1] = c.d;
    HalveFrame(frame.data(), half.data());
    EXPECT_EQ(half.back(), c.half);
    EXPECT_EQ(half[0], 0u);
  }
}

// One entry per second of frame clock, a stall leaving empty seconds, the
// oldest dropped after ten minutes; the trail keeps its last 50 points.
TEST_F(StatusPageTest, RateHistoryAndTrailFollowTheFrameClock) {
  Control.controlMode = kControlKeyboard;
  Passes(0, 2000);
  StatusSnapshot snapshot = TakeStatusSnapshot(nullptr);
  ASSERT_EQ(snapshot.seconds.count, 1);
  EXPECT_EQ(snapshot.seconds.FromOldest(0).passes, 100u);
  // A 5 s stall: the seconds it swallowed are there with no passes.
  PublishStatusPass(300, 7000);
  snapshot = TakeStatusSnapshot(nullptr);
  ASSERT_EQ(snapshot.seconds.count, 7);
  EXPECT_EQ(snapshot.seconds.FromOldest(1).passes, 100u);
  for (int i = 2; i < 7; ++i) EXPECT_EQ(snapshot.seconds.FromOldest(i).passes, 0u) << i;
  EXPECT_EQ(snapshot.uptimeMs, 7000u);

  for (uint32_t second = 7; second < 7 + 650; ++second) {
    PlayerPosition.x = static_cast<float>(second % 256);
    PublishStatusPass(second, second * 1000);
  }
  snapshot = TakeStatusSnapshot(nullptr);
  EXPECT_EQ(snapshot.seconds.count, kStatusRateSeconds);
  EXPECT_EQ(snapshot.trail.count, kStatusTrailPoints);
  // The newest point is the last position, the oldest the one 49 points before.
  EXPECT_EQ(snapshot.trail.FromOldest(kStatusTrailPoints - 1).x, static_cast<float>(656 % 256));
  EXPECT_EQ(snapshot.trail.FromOldest(0).x, static_cast<float>((656 - 49) % 256));
  EXPECT_FALSE(snapshot.fromTracker);
}

// /status.json holds every pair of the status answer under the same name
// and with the same value, and strings come out as valid JSON.
TEST_F(StatusPageTest, JsonCarriesTheStatusAnswerPairs) {
  Options.rate = 50;
  Control.sceneId = kSceneLevel2;
  {
    WarningCapture quiet;
    WarnBadDataFile("level2/rock \"a\".tga", "64 x 64, not 128 x 128\n");
  }
  Passes(0, 1200);
  const std::string json = Json();
  std::istringstream pairs(StatusReport());
  std::string pair;
  int seen = 0;
  while (pairs >> pair) {
    const size_t equals = pair.find('=');
    ASSERT_NE(equals, std::string::npos) << pair;
    const std::string name = pair.substr(0, equals), value = pair.substr(equals + 1);
    const bool word = value == "up" || value == "down";
    const std::string field = "\"" + name + "\":" + (word ? "\"" + value + "\"" : value) + ",";
    EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
    ++seen;
  }
  EXPECT_EQ(seen, 12);
  EXPECT_NE(json.find("\"rate_set\":50,"), std::string::npos);
  EXPECT_NE(json.find("\"scene_name\":\"level 2\","), std::string::npos);
  EXPECT_NE(json.find("\"version\":\"9.9.9\","), std::string::npos);
  EXPECT_NE(json.find("\"warnings\":[\"data file level2/rock \\\"a\\\".tga: 64 x 64, not 128 x 128\\u000a\"]"),
            std::string::npos)
      << json;
  EXPECT_EQ(JsonString("a\\b\x01"), "\"a\\\\b\\u0001\"");
  EXPECT_NE(json.find(",\"stats\":null}"), std::string::npos);
}

// Today's visits: by the hour, and the completion rates as whole per cent of
// the visits that reached the level, -1 where nobody did.
TEST_F(StatusPageTest, JsonCarriesTodaysVisits) {
  PublishStatusPass(0, 0);
  DaySummary day;
  day.day = "2026-12-18";
  day.visits = 7;
  day.visitsPerHour[0] = 1;
  day.visitsPerHour[14] = 4;
  day.visitsPerHour[23] = 2;
  day.reachedLevel1 = 6;
  day.rockets = 4;
  day.medianLevel1Ms = 95500;
  std::vector<std::string> warnings;
  const std::string json =
      StatusJson(TakeStatusSnapshot(&warnings), warnings, std::chrono::steady_clock::now(), &day, true);
  const char* expected =
      ",\"stats\":{\"day\":\"2026-12-18\",\"visits\":7,\"in_progress\":true,\"visits_per_hour\":[1,0,0,0,0,0,0,0,0,0,0,"
      "0,0,0,4,0,0,0,0,0,0,0,0,2],\"reached_level1\":6,\"reached_level2\":0,\"rockets\":4,\"gates\":0,\"autopilot\":0,"
      "\"level1_completed_percent\":66,\"level2_completed_percent\":-1,\"median_level1_s\":95,\"median_level2_s\":-1}}";
  EXPECT_NE(json.find(expected), std::string::npos) << json;
}

TEST(StatusPageSettings, AddressIsADottedIPv4AddressAndAPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
    int32_t port;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080},
      {"0.0.0.0:1", true, "0.0.0.0", 1},
      {"192.168.1.10:65535", true, "192.168.1.10", 65535},
      {"localhost:8080", false, "", 0},
      {"127.0.0.1", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"127.0.0.1:0", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:+80", false, "", 0},
      {"127.0.0.1:80 ", false, "", 0},
      {"1.2.3:80", false, "", 0},
      {"1.2.3.4.5:80", false, "", 0},
      {"1.2.3.256:80", false, "", 0},
      {"1..3.4:80", false, "", 0},
      {"+1.2.3.4:80", false, "", 0},
      {":80", false, "", 0},
      {"[::1]:80", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StatusPageAddress where;
    std::string error;
    EXPECT_EQ(ParseStatusPageAddress(c.text, &where, &error), c.ok);
    if (c.ok) {
      EXPECT_EQ(where.address, c.address);
      EXPECT_EQ(where.port, c.port);
    } else {
      EXPECT_NE(error.find("--status-http takes ADDR:PORT"), std::string::npos) << error;
    }
  }
}

}  // namespace
