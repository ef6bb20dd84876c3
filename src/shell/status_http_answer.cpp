/*
 * Turns a request's method and path into a complete reply for the status page. The method is
 * checked first, then the path is compared with three fixed names: the built-in page, its figures
 * as JSON, and the screenshot. Replies are built through one helper, so they carry the same basic
 * headers whatever their status. The figures are gathered anew for each request, while the encoded
 * screenshot is kept between requests, behind a mutex, and replaced when the frame's serial has
 * changed.
 */
#include "shell/status_http_answer.h"

#include <mutex>

#include "gfxlib/image_writers.h"
#include "shell/status_json.h"
#include "shell/status_snapshot.h"
#include "shell/visit_stats.h"

namespace {

// The page loads nothing from elsewhere, and no other site may frame it.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src 'self'; "
    "connect-src 'self'; frame-ancestors 'none'";

// The body comes by value and is moved on, so a temporary string reaches the reply without a
// second copy. Callers add what only their answer needs, such as Allow or the page's policy, to
// the headers set here.
StatusHttpReply Reply(int status, const char* contentType, std::string body) {
  StatusHttpReply reply;
  reply.status = status;
  reply.contentType = contentType;
  reply.body = std::move(body);
  // Holds the browser to the content type given, instead of guessing one from the bytes.
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // Every answer is of this moment: a phone must not show an old one.
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

// The frame changes once a second: it is encoded once, however many phones ask.
std::mutex gPngMutex;
// Serial of the frame whose PNG is in gPng; 0 means nothing has been encoded yet. The two change
// together, under gPngMutex.
uint64_t gPngSerial = 0;
std::string gPng;

// The lock is held through the encoding, so phones that ask together wait for the first one's PNG
// and then share it. The reply's copy of gPng is also made before the lock is released, so another
// request cannot replace the bytes halfway.
StatusHttpReply ScreenshotReply() {
  std::lock_guard<std::mutex> lock(gPngMutex);
  if (gPngSerial == 0 || StatusFrameSerial() != gPngSerial) {
    std::vector<uint32_t> words;
    uint64_t serial = 0;
    if (!TakeStatusFrame(&words, &serial)) return Reply(503, "text/plain; charset=utf-8", "no frame shown yet\n");
    std::vector<uint8_t> png = EncodePng(words.data(), kStatusFrameWidth, kStatusFrameHeight);
    // Returning here leaves the old PNG and its serial as they were, so the next request tries to
    // encode again.
    if (png.empty()) return Reply(500, "text/plain; charset=utf-8", "the frame could not be encoded\n");
    gPng.assign(png.begin(), png.end());
    // Keeps the serial handed out with the copied words, not the one compared above: a newer frame
    // may have come in between, and noting its serial for these older pixels would hide it from
    // the next request.
    gPngSerial = serial;
  }
  return Reply(200, "image/png", gPng);
}

}  // namespace

// Paths are compared whole, so the query must be cut off beforehand: the page asks for
// "/screenshot.png?" and a number, which would otherwise end in the 404. GET and HEAD get the same
// reply here, body included.
StatusHttpReply AnswerStatusRequest(const std::string& method, const std::string& path) {
  if (method != "GET" && method != "HEAD") {
    StatusHttpReply reply = Reply(405, "text/plain; charset=utf-8", "the status page is read-only\n");
    // HTTP requires a 405 to name the methods that are accepted.
    reply.headers.emplace_back("Allow", "GET, HEAD");
    return reply;
  }
  if (path == "/") {
    StatusHttpReply reply = Reply(200, "text/html; charset=utf-8", StatusPageHtml());
    reply.headers.emplace_back("Content-Security-Policy", kPagePolicy);
    return reply;
  }
  if (path == "/status.json") {
    std::vector<std::string> warnings;
    // One call fills both the snapshot and the warnings, so it has to come before StatusJson reads
    // either. The clock is read afterwards, at the moment of answering, so the age of the figures
    // keeps growing while the loop publishes nothing.
    const StatusSnapshot snapshot = TakeStatusSnapshot(&warnings);
    const DaySummary visits = TodaysVisitFigures();
    return Reply(200, "application/json",
                 StatusJson(snapshot, warnings, std::chrono::steady_clock::now(), &visits, VisitInProgress()) + "\n");
  }
  if (path == "/screenshot.png") return ScreenshotReply();
  return Reply(404, "text/plain; charset=utf-8", "not found\n");
}
