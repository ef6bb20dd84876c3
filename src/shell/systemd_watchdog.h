// The game under systemd: it says when it is ready (after its first
// presented frame) and keeps the unit's watchdog fed from its main loop, so
// a loop that hangs is killed and started again. Outside a unit that asked
// for it (no NOTIFY_SOCKET) every call does nothing.
#pragma once

// After each pass: the first one tells readiness, later ones feed the
// watchdog at a quarter of its interval.
void TellSupervisorPassEnded();
// The game is ending of its own accord: no restart is owed for the silence.
void TellSupervisorStopping();
