/*
 * Works on the growth of two running totals since the previous call. A single new refusal marks
 * the peer down at once, while recovery needs enough sends and enough time together. All state
 * lives in the caller's PeerHealth, one for each peer.
 */
#include "osc/peer_health.h"

#include "core/trace.h"
#include "core/warnings.h"

namespace {

constexpr int32_t kReminderMs = 60000;
constexpr int32_t kBackAfterMs = 2000;
constexpr uint64_t kBackAfterSends = 3;

unsigned long long Count(uint64_t n) { return static_cast<unsigned long long>(n); }

// Milliseconds from `then` to `now` by the frame clock; a clock that stepped
// back counts as no time.
int32_t Since(uint32_t then, uint32_t now) {
  // Unsigned subtraction carries over a wrap of the clock: from 0xfffffff0 to 0x10 is 32 ms.
  const int32_t ms = static_cast<int32_t>(now - then);
  return ms > 0 ? ms : 0;
}

}  // namespace

void UpdatePeerHealth(PeerHealth* h, uint64_t sent, uint64_t refused, uint32_t now) {
  // Totals must not fall between calls, or the unsigned difference becomes huge.
  const uint64_t newSent = sent - h->sent;
  const uint64_t newRefused = refused - h->refused;
  h->sent = sent;
  h->refused = refused;
  if (newRefused > 0) {
    h->lastRefusalAt = now;
    h->sentWhileQuiet = 0;
    if (!h->down) {
      h->down = true;
      h->refusedWhileDown = 0;
      h->toldAt = now;
      TraceLog("PeerHealth: %s at %s refuses its messages", h->name.c_str(), h->where.c_str());
      TellUser("%s at %s does not take its messages (port unreachable): is it running and listening there?",
               h->name.c_str(), h->where.c_str());
    }
    h->refusedWhileDown += newRefused;
    // Just after the first notice toldAt equals now, so no reminder follows in the same call.
    if (Since(h->toldAt, now) >= kReminderMs) {
      h->toldAt = now;
      TellUser("%s at %s still refuses: %llu messages refused since it stopped answering", h->name.c_str(),
               h->where.c_str(), Count(h->refusedWhileDown));
    }
    return;
  }
  if (!h->down || newSent == 0) return;
  // Zero marks a quiet spell not yet begun, so this test must precede the addition.
  if (h->sentWhileQuiet == 0) h->quietSince = now;
  h->sentWhileQuiet += newSent;
  if (h->sentWhileQuiet < kBackAfterSends || Since(h->quietSince, now) < kBackAfterMs) return;
  h->down = false;
  TraceLog("PeerHealth: %s at %s answers again", h->name.c_str(), h->where.c_str());
  TellUser("%s at %s takes its messages again (%llu were refused)", h->name.c_str(), h->where.c_str(),
           Count(h->refusedWhileDown));
}
