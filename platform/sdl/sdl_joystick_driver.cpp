#include "platform/sdl/sdl_joystick_driver.h"

#include <SDL.h>

#include <algorithm>

namespace {

// SDL's hat bits as an angle in hundredths of a degree, 65535 centred.
uint32_t HatAngle(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return 65535;
  }
}

}  // namespace

TSDLJoystickDriver::TSDLJoystickDriver() {
  ready_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

TSDLJoystickDriver::~TSDLJoystickDriver() {
  // After SDL_Quit the handles are gone already.
  if (!ready_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int32_t TSDLJoystickDriver::DeviceCount() {
  if (!ready_) return 0;
  SDL_JoystickUpdate();  // picks up devices plugged in since
  return std::max(SDL_NumJoysticks(), 0);
}

SDL_Joystick* TSDLJoystickDriver::Open(int32_t id) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(id);
  if (instance < 0) return nullptr;
  if (SDL_Joystick* j = SDL_JoystickFromInstanceID(instance)) return j;

  // Drop handles of devices that went away before holding a new one.
  auto gone = std::remove_if(opened_.begin(), opened_.end(), [](SDL_Joystick* j) {
    if (SDL_JoystickGetAttached(j)) return false;
    SDL_JoystickClose(j);
    return true;
  });
  opened_.erase(gone, opened_.end());

  SDL_Joystick* j = SDL_JoystickOpen(id);
  if (j) opened_.push_back(j);
  return j;
}

bool TSDLJoystickDriver::Present(int32_t id) {
  return ready_ && Open(id) != nullptr;
}

bool TSDLJoystickDriver::Read(int32_t id, TJoystickReading& out) {
  if (!ready_) return false;
  SDL_JoystickUpdate();
  SDL_Joystick* j = Open(id);
  if (!j || !SDL_JoystickGetAttached(j)) return false;

  out = TJoystickReading{};
  const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
  for (int b = 0; b < buttons; ++b) {
    if (SDL_JoystickGetButton(j, b)) out.buttons |= 1u << b;
  }
  // Shifted to 0..65535 so the end stops give exactly -1.0 and +1.0.
  const int axes = std::min(SDL_JoystickNumAxes(j), 6);
  for (int a = 0; a < axes; ++a) {
    out.axis_pos[a] = static_cast<uint32_t>(SDL_JoystickGetAxis(j, a) + 32768);
    out.axis_max[a] = 65535;
  }
  if (SDL_JoystickNumHats(j) > 0) out.hat = HatAngle(SDL_JoystickGetHat(j, 0));
  return true;
}
