#pragma once
// Joysticks through SDL. Platform ids are SDL device indices.

#include <vector>

#include "platform/joystick_driver.h"

struct _SDL_Joystick;

class TSDLJoystickDriver : public TJoystickDriver {
 public:
  TSDLJoystickDriver();
  ~TSDLJoystickDriver() override;
  TSDLJoystickDriver(const TSDLJoystickDriver&) = delete;
  TSDLJoystickDriver& operator=(const TSDLJoystickDriver&) = delete;

  int32_t DeviceCount() override;
  bool Present(int32_t id) override;
  bool Read(int32_t id, TJoystickReading& out) override;

 private:
  _SDL_Joystick* Open(int32_t id);

  bool ready_ = false;
  std::vector<_SDL_Joystick*> opened_;
};
