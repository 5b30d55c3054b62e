#pragma once
// Raw joystick readings behind the joystick queries of platform/input.h.

#include <cstdint>
#include <memory>

struct TJoystickReading {
  uint32_t buttons = 0;  // bit b set while button b is held
  // X, Y, Z, R, U, V. An axis whose max is 0 does not exist and reads 0.0.
  uint32_t axis_pos[6] = {};
  uint32_t axis_min[6] = {};
  uint32_t axis_max[6] = {};
  uint32_t hat = 65535;  // hundredths of a degree clockwise from up; >36000 centred
};

// More devices than any machine has; a driver's count is cut to this.
inline constexpr int32_t kJoystickMaxDevices = 256;

class TJoystickDriver {
 public:
  virtual ~TJoystickDriver() = default;
  // Platform ids run 0 .. DeviceCount() - 1.
  virtual int32_t DeviceCount() = 0;
  virtual bool Present(int32_t id) = 0;
  // False when the device cannot be read; `out` is then undefined.
  virtual bool Read(int32_t id, TJoystickReading& out) = 0;
};

// Replaces the driver (null: back to SDL) and forgets all ports, axes and hits.
void SetJoystickDriver(std::shared_ptr<TJoystickDriver> driver);

// (pos - min) * 2 / max - 1, the difference unsigned: exactly -1.0 at min and
// +1.0 at max when min is 0.
float JoystickAxisValue(uint32_t pos, uint32_t min, uint32_t max);
float JoystickHatValue(uint32_t hat);
