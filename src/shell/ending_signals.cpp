#include "shell/ending_signals.h"

#include <csignal>
#include <iterator>

#include "osc/last_jets_off.h"

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
const int kStopSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};

// What each crash signal did before ours (a sanitiser's report, or the
// default): the crash ends there.
struct sigaction gPrevious[NSIG];

void DieBy(int signal) {
  SendLastJetsOff();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);  // delivered once this handler returns, since the signal is blocked in it
}

void OnCrash(int signal, siginfo_t* info, void*) {
  SendLastJetsOff();
  sigaction(signal, &gPrevious[signal], nullptr);
  // A fault comes again when the instruction is retried, to the handler before
  // ours; a signal someone sent has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnStop(int signal) {
  if (gStopSignal != 0) {
    DieBy(signal);
    return;
  }
  gStopSignal = signal;
}

}  // namespace

void CatchEndingSignals() {
  gStopSignal = 0;
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  for (int s : kStopSignals) sigaddset(&stop.sa_mask, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&stop.sa_mask, s);
  for (int s : kStopSignals) sigaction(s, &stop, nullptr);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaction(s, &stop, nullptr);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
  sigemptyset(&crash.sa_mask);
  for (int s : kCrashSignals) {
    struct sigaction previous {};
    sigaction(s, nullptr, &previous);
    const bool ours = (previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction == OnCrash;
    // An ignored fault would come back for ever: the default ends it.
    if (!ours && previous.sa_handler != SIG_IGN) gPrevious[s] = previous;
    sigaction(s, &crash, nullptr);
  }

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignalTaken() { return gStopSignal; }
