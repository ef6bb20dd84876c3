// The scene changes in the exhibitor's log (--log-file): a technician reading
// it later wants to see the show go round, not thousands of lines from a
// visitor at the scene keys. A change is logged at once when the last scene
// line is a minute old; quicker changes are held and told in one line once
// that minute is up, with how often each scene was started meanwhile.
#pragma once

#include <cstdint>

// At the control block's reset: no scene line has been written yet.
void ResetSceneChangeLog();
// A restart started scene `name` in place of another, at the frame clock.
void LogSceneChange(const char* name, uint32_t clock);
// Every pass: held changes are told once their minute is up.
void TickSceneChangeLog(uint32_t clock);
// At shutdown: held changes are told now.
void FlushSceneChangeLog();
