/*
 * Turns SIGINT, SIGTERM and SIGHUP into one flag that the handler sets and TakeQuitSignal reads
 * and clears, so the request is seen on the next poll; SIGPIPE is set to be ignored.
 */
#include "platform/quit_signals.h"

#include <SDL_hints.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t quit_signal = 0;

void OnQuitSignal(int) {
  quit_signal = 1;
}

}  // namespace

void CatchQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SDL would turn only two of the three into its quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

bool TakeQuitSignal() {
  if (!quit_signal) return false;
  // Several signals before one take are reported as one.
  quit_signal = 0;
  return true;
}
