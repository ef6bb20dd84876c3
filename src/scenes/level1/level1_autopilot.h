// Level 1's autopilot: with --autoplay the shell calls it once a pass, just
// before Level1Step. It steps the player position away from the centre the
// way a tracked visitor would. Each pass it plans afresh from the level as it
// is: the man's place, the next thing the machines ask for, and the shortest
// way there through the ways they leave open, so a knock by the hook, a
// missed jump, a fall or a visitor who wandered off only changes its next
// step.
#pragma once

void Level1Autoplay();
