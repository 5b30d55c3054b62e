#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/display_loss.h"

namespace {

// Seen before SDL handles the message. After WM_ENDSESSION the session is
// over and Windows may stop the process at any moment: save and end now.
void SDLCALL OnWindowMessage(void*, void*, unsigned int message, Uint64 wparam, Sint64) {
  if (message == WM_ENDSESSION && wparam) DisplayLost();
}

}  // namespace

void WatchDisplayConnection(const char* driver) {
  if (!driver || SDL_strcmp(driver, "windows") != 0) return;
  SDL_SetWindowsMessageHook(OnWindowMessage, nullptr);
}
