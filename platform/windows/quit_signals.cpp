#include "platform/quit_signals.h"

#include <SDL.h>
#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> quit_request{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  quit_request = true;
  // Wakes a main loop that waits for events.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Closing the console, log-off and shut-down end the process as soon as
  // this returns: give the game the time Windows allows (5 s) to save and
  // exit by itself, which ends this thread too.
  Sleep(5000);
  return TRUE;
}

}  // namespace

void CatchQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SDL would turn only Ctrl+C and Ctrl+Break into its quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool TakeQuitSignal() {
  return quit_request.exchange(false);
}
