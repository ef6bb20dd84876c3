// Level 1's autopilot: with --autoplay the shell calls it once a pass, just
// before Level1Step. It steps the player position away from the centre the
// way a tracked visitor would, choosing where to go from where the man is and
// which machines have done their work, so a knock by the hook, a missed
// jump or a fall only changes the next step, never the plan.
#pragma once

void Level1Autoplay();
