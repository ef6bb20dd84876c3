/*
 * Joins a title line, two fixed blocks of roff and the settings section generated between them
 * into one string, so the options follow the registered settings while the prose in the blocks is
 * kept in step by hand.
 */
#include "shell/manual_page.h"

#include "core/settings.h"

namespace {
// What a technician reads before the options: what the game is, where its
// files are and what its exit codes say to a supervisor.
constexpr const char* kHead = R"(.SH NAME
mezrin \- a game for an interactive installation: a little man in a building of machines, a ship among rocks
.SH SYNOPSIS
.B mezrin
[\fB\-\-setting\fR \fIvalue\fR ...]
.SH DESCRIPTION
Three scenes follow one another in a loop: an intro, level 1 and level 2.
At home the game is steered with the arrow keys, a joystick, a gamepad or the mouse;
in the installation (\fB\-\-control installation\fR) a tracker sends the player's position over OSC,
and the game drives a sound computer and an air-jet controller.
Every setting may also be given in the config file, one \fIname\fR = \fIvalue\fR a line;
the command line wins.
)";

// The exit codes are repeated here as prose; a code added or changed in the program needs this
// text changed with it.
constexpr const char* kTail = R"(.SH FILES
.TP
.I ~/.config/mezrin/mezrin.conf
the user's settings (\fI$XDG_CONFIG_HOME/mezrin/mezrin.conf\fR when that is set)
.TP
.I /usr/share/mezrin/data
the installed data pack, found without \fB\-\-data\fR (under the game's own prefix)
.SH EXIT STATUS
0 a normal end; 1 the window or video could not start; 2, 3, 4 the display could not be
enumerated, opened or given surfaces; 64 a bad setting or unusable file; 65 a demo played
only up to its damage; 66 no data pack at all; 74 an output file could not be written.
.SH SEE ALSO
\fBmezrin\-data build\fR \fIDIR\fR makes a data pack, \fBmezrin\-data check\fR \fIDIR\fR checks one;
the installation guide in the game's documentation (docs/installation.md)
)";
}  // namespace

std::string ManualPage(const char* version) {
  std::string page = ".TH MEZRIN 6 \"\" \"mezrin ";
  page += version;
  // The title line has to end in a newline, because the .SH that opens the next block is a roff
  // request only at the start of a line.
  page += "\" \"Games\"\n";
  page += kHead;
  page += SettingsManualSection();
  page += kTail;
  return page;
}
