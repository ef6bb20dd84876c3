// Signals that would end the game. A supervisor, a closing terminal or an
// operator ends the game with one; whatever it is, the air jets must not be
// left blowing. A signal that asks it to stop (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT, SIGUSR1 ... any whose default is to end the process) ends the run
// after the pass as a closed window does: jets off, files completed, and the
// exit status 128 + the signal's number. SIGPIPE is ignored: a socket's
// trouble is no reason to stop. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT), or a second stop signal while the first is being served, sends
// the prepared jets-off datagrams and dies by the signal as it would have.
#pragma once

// Installs the handlers; again after a run, it forgets the signal taken.
void CatchEndingSignals();
// The number of the stop signal taken, 0 while none came.
int StopSignalTaken();
