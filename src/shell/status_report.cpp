/*
 * Measures how many passes the main loop makes in a second, and gathers that rate with the scene,
 * the link's state, the stalls and the pack warnings. The rate is built up by a call on each pass
 * and stays at its last value between measurements. The gathered figures serve as a plain struct,
 * and the text report is made from the same struct, so the two agree on what each figure means.
 */
#include "shell/status_report.h"

#include <cstdio>

#include "core/control_block.h"
#include "core/data_path.h"
#include "osc/installation_link.h"
#include "shell/pass_clock.h"
#include "shell/shell_options.h"

namespace {

bool gCounting = false;
uint32_t gSecondStart = 0;
uint32_t gPassesInSecond = 0;
int32_t gMeasuredRate = -1;  // -1 until a whole second has run

}  // namespace

// Call it once a pass with the frame clock in milliseconds. The first call only starts the window
// and is not counted, because it is the gaps between passes that are measured: calls at 0, 20, 40
// and so on to 1000 count 50 passes in 1000 ms, a rate of 50.
void NoteStatusPass(uint32_t frameClock) {
  if (!gCounting) {
    gCounting = true;
    gSecondStart = frameClock;
    gPassesInSecond = 0;
    return;
  }
  ++gPassesInSecond;
  // Unsigned subtraction gives the right span even when the clock has wrapped past its 32 bits
  // since the window began.
  const uint32_t spent = frameClock - gSecondStart;
  if (spent < 1000) return;
  // Scaled by the time really spent, since a window closes on the first pass at or after 1000 ms:
  // 51 passes in 1020 ms still give 50. The product is taken in 64 bits so it cannot overflow, and
  // the fraction is dropped, so one pass after a gap of 2500 ms gives 0.
  gMeasuredRate = static_cast<int32_t>(uint64_t{gPassesInSecond} * 1000 / spent);
  gSecondStart = frameClock;
  gPassesInSecond = 0;
}

StatusFigures CurrentStatusFigures() {
  StatusFigures figures;
  figures.scene = Control.sceneId;
  // Still -1 until the first window has closed; the page shows a dash for it.
  figures.rate = gMeasuredRate;
  figures.rateSet = Options.rate;
  figures.link = CurrentLinkStatus();
  figures.stalls = CountedClockHitches().stalls;
  figures.packWarnings = DataFileWarningCount();
  return figures;
}

// One line of name=value pairs, with the link's own pairs in the middle. The spaces around those
// come from the end of `head` and the start of `tail`, so they must stay there or two pairs would
// run together. Both buffers have room for the longest numbers their formats can print.
std::string StatusReport() {
  const StatusFigures figures = CurrentStatusFigures();
  char head[96];
  std::snprintf(head, sizeof head, "scene=%d rate=%d rate_set=%d ", figures.scene, figures.rate, figures.rateSet);
  char tail[96];
  std::snprintf(tail, sizeof tail, " stalls=%llu pack_warnings=%d", static_cast<unsigned long long>(figures.stalls),
                figures.packWarnings);
  return head + LinkStatusFields() + tail;
}
