// The gallery's visitor statistics: which visits there were, how far each
// got and how long it stayed. The shell watches the scenes' own state lines
// and the visitors' input; nothing in the scenes knows of it. With `--stats
// FILE` every visit is appended there as one JSON line when it ends, and
// today's figures are kept in memory for a status page.
#pragma once

#include <cstdint>

#include "core/visit_summary.h"

// Registers `--stats` and `--stats-idle`.
void RegisterVisitStatsSettings();

// Collecting without --stats: today's figures are kept all the same (a
// status page asks for them). Call before the game runs.
void KeepVisitFigures();

// At start-up, after the settings: today's figures start from the visits of
// today the statistics file holds already, and the file is opened. A file that cannot be written is said once and
// the game plays on; it is tried again at every visit's end.
void StartVisitStats();
// At the control block's reset: a new run starts with no visit open.
void ResetVisitCollector();
// The scene a restart has just started (the running one may restart).
void NoteVisitScene(int32_t sceneId);
// At the end of every pass, with the frame clock.
void NoteVisitPass(uint32_t frameClock);
// At shutdown: a visit still open is written as ended by the game's stop,
// and the file is closed.
void FinishVisitStats();

// Today's figures (the local day of the wall clock): the visits that have
// ended, counted by the day and hour they started. Safe from any thread; the
// one in progress is not in them yet.
DaySummary TodaysVisitFigures();
// True while a visit is open (a visitor is playing a level).
bool VisitInProgress();

// Tests: the wall clock in seconds since 1970 (none: the machine's).
void SetVisitWallClock(int64_t (*now)());
