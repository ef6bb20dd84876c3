#include "shell/sloppy_player.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"

namespace {

// Further than this from the centre a direction counts as pressed: the
// smallest push level 2's steering reads, well inside level 1's dead zone.
constexpr float kPressed = 8.0f;
// The size of a wrong step: the man walks or jumps with it, the ship turns hard.
constexpr float kSlipPush = 100.0f;
// The wishes he remembers: a second at the fastest pass rate, more than any
// reaction needs.
constexpr int32_t kWishes = 1024;

struct Wish {
  uint32_t clock = 0;
  float push[2] = {0.0f, 0.0f};  // x and y from the centre
};

// One direction's hand: left and right, or up and down.
struct AxisHand {
  float lastWanted = 0.0f;  // the autopilot's wish, the pass before
  float lastSeen = 0.0f;    // the wish his hands followed, the pass before
  bool early = false;       // letting go ahead of his reaction
  uint32_t earlyFrom = 0, earlyEnd = 0;
  bool late = false;  // holding on past the wish
  uint32_t lateUntil = 0;
  float lateValue = 0.0f;
  bool lift = false;  // a lift of the hand planned in this hold
  uint32_t liftAt = 0, liftUntil = 0;
};

// A habit that comes back now and then: from `at` until `until`, then again
// after a gap.
struct Spell {
  uint32_t at = 0, until = 0;
  bool on = false;
};

struct SloppyState {
  SloppyHabits habits;
  uint32_t stream = 1;
  bool started = false;
  Wish wishes[kWishes];
  int32_t newest = -1, count = 0;
  int32_t reaction = 200;
  uint32_t reactionUntil = 0;
  bool anySeen = false;  // the wish his hands follow, which never goes back in time
  Wish seen;
  AxisHand hand[2];
  Spell pause, slip;
  int32_t slipAxis = 0;
  float slipPush = 0.0f;
};

SloppyState gSloppy;

// Wrapping clock arithmetic: true once `now` has come to `t`.
bool Reached(uint32_t now, uint32_t t) { return static_cast<int32_t>(now - t) >= 0; }

int32_t Between(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  return lo + NextRandomOf(&gSloppy.stream) % (hi - lo + 1);
}

bool Chance(int32_t percent) { return percent > 0 && NextRandomOf(&gSloppy.stream) % 100 < percent; }

bool Pressed(float push) { return std::fabs(push) > kPressed; }

void Schedule(Spell* spell, uint32_t from, int32_t gapMin, int32_t gapMax, int32_t lengthMin, int32_t lengthMax) {
  spell->on = gapMax > 0;
  if (!spell->on) return;
  spell->at = from + static_cast<uint32_t>(Between(gapMin, gapMax));
  spell->until = spell->at + static_cast<uint32_t>(Between(lengthMin, lengthMax));
}

// True while the spell is on; schedules the next one when it is over.
bool During(Spell* spell, uint32_t now, int32_t gapMin, int32_t gapMax, int32_t lengthMin, int32_t lengthMax) {
  if (!spell->on) return false;
  if (Reached(now, spell->until)) {
    Schedule(spell, now, gapMin, gapMax, lengthMin, lengthMax);
    return false;
  }
  return Reached(now, spell->at);
}

// The newest wish at least `age` ms old: what his hands are doing now.
const Wish* Seen(uint32_t now, int32_t age) {
  const uint32_t before = now - static_cast<uint32_t>(age);
  for (int32_t i = 0, at = gSloppy.newest; i < gSloppy.count; ++i, at = (at + kWishes - 1) % kWishes)
    if (Reached(before, gSloppy.wishes[at].clock)) return &gSloppy.wishes[at];
  return nullptr;
}

float AxisPass(AxisHand* h, uint32_t now, float wanted, float seen) {
  const SloppyHabits& habits = gSloppy.habits;
  const bool seenPressed = Pressed(seen), wasSeenPressed = Pressed(h->lastSeen);
  const bool sameWay = seenPressed && wasSeenPressed && (seen > 0) == (h->lastSeen > 0);

  // The autopilot lets go while his hands still push: now and then he sees
  // it at once and lets go too, and the man stops short of the late press.
  if (Pressed(h->lastWanted) && !Pressed(wanted) && seenPressed && !h->early && Chance(habits.earlyChance)) {
    h->early = true;
    h->earlyFrom = now + static_cast<uint32_t>(Between(0, habits.earlyMax));
    h->earlyEnd = h->earlyFrom + static_cast<uint32_t>(habits.reactionMax + habits.lateMax);
  }
  // His hands come to the wish to let go: often a little later than that.
  if (wasSeenPressed && !seenPressed) {
    if (h->early)
      h->early = false;
    else if (!h->late && Chance(habits.lateChance)) {
      h->late = true;
      h->lateUntil = now + static_cast<uint32_t>(Between(habits.lateMin, habits.lateMax));
      h->lateValue = h->lastSeen;
    }
  }
  // A new hold: sometimes his hand comes off in the middle of it.
  if (seenPressed && !sameWay) {
    h->late = false;
    h->lift = Chance(habits.liftChance);
    if (h->lift) {
      h->liftAt = now + static_cast<uint32_t>(Between(habits.liftAfterMin, habits.liftAfterMax));
      h->liftUntil = h->liftAt + static_cast<uint32_t>(Between(habits.liftMin, habits.liftMax));
    }
  }
  if (!seenPressed) h->lift = false;
  if (h->early && Reached(now, h->earlyEnd)) h->early = false;
  if (h->late && Reached(now, h->lateUntil)) h->late = false;
  if (h->lift && Reached(now, h->liftUntil)) h->lift = false;
  h->lastWanted = wanted;
  h->lastSeen = seen;

  if (h->late) return h->lateValue;
  if (h->early && Reached(now, h->earlyFrom)) return 0.0f;
  if (h->lift && Reached(now, h->liftAt)) return 0.0f;
  return seen;
}

}  // namespace

void StartSloppyPlayer(uint32_t seed, const SloppyHabits& habits) {
  gSloppy = SloppyState{};
  gSloppy.habits = habits;
  // Apart from the game's stream, which starts at the seed itself.
  gSloppy.stream = seed * 2654435761u + 0x5107u;
}

void ForgetSloppyWishes() {
  gSloppy.newest = -1;
  gSloppy.count = 0;
  gSloppy.anySeen = false;
  for (AxisHand& h : gSloppy.hand) h = AxisHand{};
}

PlayerPoint SloppyPlayerPass(uint32_t now, PlayerPoint wanted, CentrePoint centre) {
  const SloppyHabits& habits = gSloppy.habits;
  if (!gSloppy.started) {
    gSloppy.started = true;
    gSloppy.reactionUntil = now;
    Schedule(&gSloppy.pause, now, habits.pauseGapMin, habits.pauseGapMax, habits.pauseMin, habits.pauseMax);
    Schedule(&gSloppy.slip, now, habits.slipGapMin, habits.slipGapMax, habits.slipMin, habits.slipMax);
  }
  gSloppy.newest = (gSloppy.newest + 1) % kWishes;
  gSloppy.count = std::min(gSloppy.count + 1, kWishes);
  Wish& wish = gSloppy.wishes[gSloppy.newest];
  wish.clock = now;
  wish.push[0] = wanted.x - centre.cx;
  wish.push[1] = wanted.y - centre.cy;

  if (Reached(now, gSloppy.reactionUntil)) {
    gSloppy.reaction = Between(habits.reactionMin, habits.reactionMax);
    gSloppy.reactionUntil = now + static_cast<uint32_t>(Between(habits.reactionHold / 2, habits.reactionHold * 3 / 2));
  }
  // A longer reaction than the last one holds what his hands do, never undoes it.
  const Wish* seen = Seen(now, gSloppy.reaction);
  if (seen != nullptr && (!gSloppy.anySeen || static_cast<int32_t>(seen->clock - gSloppy.seen.clock) > 0)) {
    gSloppy.seen = *seen;
    gSloppy.anySeen = true;
  }
  float push[2];
  for (int a = 0; a < 2; ++a)
    push[a] = AxisPass(&gSloppy.hand[a], now, wish.push[a], gSloppy.anySeen ? gSloppy.seen.push[a] : 0.0f);

  const bool slipping =
      During(&gSloppy.slip, now, habits.slipGapMin, habits.slipGapMax, habits.slipMin, habits.slipMax);
  if (!slipping) gSloppy.slipPush = 0.0f;
  if (slipping && gSloppy.slipPush == 0.0f) {
    // The wrong way: back against a walk, or a push up or down out of nowhere.
    gSloppy.slipAxis = Chance(50) ? 0 : 1;
    const float going = push[gSloppy.slipAxis];
    const bool back = gSloppy.slipAxis == 0 && Pressed(going);
    gSloppy.slipPush = (back ? going < 0 : Chance(50)) ? kSlipPush : -kSlipPush;
  }
  if (slipping) push[gSloppy.slipAxis] = gSloppy.slipPush;
  if (During(&gSloppy.pause, now, habits.pauseGapMin, habits.pauseGapMax, habits.pauseMin, habits.pauseMax))
    push[0] = push[1] = 0.0f;

  return {std::clamp(centre.cx + push[0], 0.0f, 255.0f), std::clamp(centre.cy + push[1], 0.0f, 255.0f)};
}
