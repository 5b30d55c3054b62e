#pragma once
// An SDL virtual joystick standing in for a pad in the player's hands. As a
// game controller it gets SDL's plain mapping: buttons in SDL's controller
// button order (A, B, X, Y, Back, Guide, Start, ..., d-pad up, down, left,
// right) and the left stick on axes 0 and 1.

#include <SDL.h>

#include <cmath>
#include <string>

class VirtualPad {
 public:
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { Unplug(); }

  // False with SDL's reason in `error` when it cannot be made.
  bool Plug(std::string& error, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
            Uint16 product = 0x0101, int hats = 0) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = 6;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = 0x5151;
    desc.product_id = product;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    handle_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!handle_) error = SDL_GetError();
    return handle_ != nullptr;
  }

  // Device indices shift as others come and go; the instance stays.
  void Unplug() {
    if (!handle_) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(handle_);
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    }
  }

  bool Plugged() const { return handle_ != nullptr; }
  SDL_JoystickGUID Guid() const { return SDL_JoystickGetGUID(handle_); }

  void Button(int button, bool down) {
    SDL_JoystickSetVirtualButton(handle_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void Hat(Uint8 bits) { SDL_JoystickSetVirtualHat(handle_, 0, bits); }
  // A fraction of the stick's travel, -1 .. 1.
  void Axis(int axis, double travel) {
    SDL_JoystickSetVirtualAxis(handle_, axis, static_cast<Sint16>(std::lround(travel * 32767)));
  }
  void RawAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handle_, axis, value); }
  void Stick(double x, double y) {
    Axis(0, x);
    Axis(1, y);
  }

 private:
  SDL_Joystick* handle_ = nullptr;
};
