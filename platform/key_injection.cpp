/*
 * Builds SDL keyboard and mouse events by hand and appends them to SDL's event queue with
 * SDL_PushEvent, where the normal event polling sees them.
 */
#include "platform/key_injection.h"

#include <SDL.h>

namespace {

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  // Fills sym from the scancode under the current keyboard layout, so the event carries both, as a
  // real key event does.
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  SDL_PushEvent(&e);
}

}  // namespace

void InjectEscapePress() {
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
}

bool InjectKey(const std::string& name, bool down) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  PushKey(code, down);
  return true;
}

void InjectClick(int x, int y) {
  SDL_Event e{};
  // The motion is pushed first, so the pointer is already at (x, y) when the press and release
  // that follow are handled.
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event b{};
    b.type = type;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.x = x;
    b.button.y = y;
    SDL_PushEvent(&b);
  }
}
