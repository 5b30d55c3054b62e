#include "platform/sdl/sdl_joystick_driver.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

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

void ReadRaw(SDL_Joystick* j, TJoystickReading& out) {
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
}

// Mapped sticks span 0 .. 2 * kHalfTravel, so the centre reads exactly 0.0
// and the ends exactly -1.0 and +1.0.
constexpr int32_t kHalfTravel = 32767;

int32_t Travel(Sint16 raw) {
  return std::max<int32_t>(raw, -kHalfTravel);
}

void SetAxis(TJoystickReading& out, int axis, int32_t travel) {
  out.axis_pos[axis] = static_cast<uint32_t>(kHalfTravel + travel);
  out.axis_max[axis] = 2 * kHalfTravel;
}

// Past three quarters of its travel the left stick reads as an eight-way
// pad: each axis it leans toward sits on its end stop. So a firm push that
// stops short of the rim counts as full, and so does a diagonal on a round
// gate, whose two axes never get past 0.71 each.
void SetLeftStick(TJoystickReading& out, Sint16 raw_x, Sint16 raw_y) {
  int32_t x = Travel(raw_x), y = Travel(raw_y);
  const double fx = x / double{kHalfTravel}, fy = y / double{kHalfTravel};
  if (fx * fx + fy * fy > 0.75 * 0.75) {
    constexpr double kLean = 0.41421356;  // tan 22.5 degrees: half a sector
    const int32_t sx = x < 0 ? -kHalfTravel : kHalfTravel;
    const int32_t sy = y < 0 ? -kHalfTravel : kHalfTravel;
    if (std::abs(fx) >= kLean * std::abs(fy)) x = sx;
    if (std::abs(fy) >= kLean * std::abs(fx)) y = sy;
  }
  SetAxis(out, 0, x);
  SetAxis(out, 1, y);
}

void ReadMapped(SDL_GameController* pad, TJoystickReading& out) {
  auto held = [pad](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
  };
  if (held(SDL_CONTROLLER_BUTTON_A)) out.buttons |= 1u;
  if (held(SDL_CONTROLLER_BUTTON_B)) out.buttons |= 2u;
  if (held(SDL_CONTROLLER_BUTTON_START) || held(SDL_CONTROLLER_BUTTON_X)) out.buttons |= 4u;

  SetLeftStick(out, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  SetAxis(out, 2, Travel(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)));
  SetAxis(out, 3, Travel(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)));

  // The d-pad wins over the stick on its axis; both ways at once say nothing.
  const bool left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  const bool right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  const bool up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
  const bool down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  if (left != right) out.axis_pos[0] = left ? 0 : 2 * kHalfTravel;
  if (up != down) out.axis_pos[1] = up ? 0 : 2 * kHalfTravel;
  Uint8 hat = SDL_HAT_CENTERED;
  if (left != right) hat |= left ? SDL_HAT_LEFT : SDL_HAT_RIGHT;
  if (up != down) hat |= up ? SDL_HAT_UP : SDL_HAT_DOWN;
  out.hat = HatAngle(hat);
}

// Two pads of one make tell apart only by serial, when they have one.
std::string Identity(int device_index, SDL_Joystick* j) {
  char guid[40] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
  const char* serial = SDL_JoystickGetSerial(j);
  return std::string(guid) + "/" + (serial ? serial : "");
}

}  // namespace

TSDLJoystickDriver::TSDLJoystickDriver() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (ready_) Refresh();  // the pads already there take the first slots in order
}

TSDLJoystickDriver::~TSDLJoystickDriver() {
  // After SDL_Quit the handles are gone already.
  if (!ready_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (Slot& slot : slots_) Close(slot);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TSDLJoystickDriver::Close(Slot& slot) {
  if (slot.controller) {
    SDL_GameControllerClose(slot.controller);
  } else if (slot.joystick) {
    SDL_JoystickClose(slot.joystick);
  }
  slot.controller = nullptr;
  slot.joystick = nullptr;
}

void TSDLJoystickDriver::Adopt(int device_index) {
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;
  if (SDL_IsGameController(device_index)) {
    controller = SDL_GameControllerOpen(device_index);
    if (controller) joystick = SDL_GameControllerGetJoystick(controller);
  }
  if (!joystick) joystick = SDL_JoystickOpen(device_index);
  if (!joystick) {
    unopenable_.push_back(SDL_JoystickGetDeviceInstanceID(device_index));
    return;
  }

  const std::string identity = Identity(device_index, joystick);
  auto is_free = [](const Slot& s) { return s.joystick == nullptr; };
  auto slot = std::find_if(slots_.begin(), slots_.end(),
                           [&](const Slot& s) { return is_free(s) && s.identity == identity; });
  if (slot == slots_.end()) slot = std::find_if(slots_.begin(), slots_.end(), is_free);
  if (slot == slots_.end()) slot = slots_.insert(slots_.end(), Slot{});
  *slot = Slot{joystick, controller, identity};
}

void TSDLJoystickDriver::Refresh() {
  SDL_JoystickUpdate();
  for (Slot& slot : slots_) {
    if (slot.joystick && !SDL_JoystickGetAttached(slot.joystick)) Close(slot);
  }
  const int devices = SDL_NumJoysticks();
  for (int index = 0; index < devices; ++index) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    if (instance < 0) continue;
    const bool known = std::any_of(slots_.begin(), slots_.end(), [instance](const Slot& s) {
      return s.joystick && SDL_JoystickInstanceID(s.joystick) == instance;
    });
    if (known || std::count(unopenable_.begin(), unopenable_.end(), instance)) continue;
    Adopt(index);
  }
}

int32_t TSDLJoystickDriver::DeviceCount() {
  if (!ready_) return 0;
  Refresh();
  return static_cast<int32_t>(slots_.size());
}

bool TSDLJoystickDriver::Present(int32_t id) {
  if (!ready_) return false;
  Refresh();
  return id >= 0 && id < static_cast<int32_t>(slots_.size()) && slots_[id].joystick;
}

bool TSDLJoystickDriver::Read(int32_t id, TJoystickReading& out) {
  if (!ready_) return false;
  Refresh();
  if (id < 0 || id >= static_cast<int32_t>(slots_.size())) return false;
  const Slot& slot = slots_[id];
  // A pad pulled out lets go of everything, rather than holding its last
  // stick and buttons for ever.
  out = TJoystickReading{};
  if (slot.controller) {
    ReadMapped(slot.controller, out);
  } else if (slot.joystick) {
    ReadRaw(slot.joystick, out);
  }
  return true;
}
