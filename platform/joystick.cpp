// Joystick ports over a TJoystickDriver: axes, hat and button presses counted
// on the edges seen between two reads.

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/joystick_driver.h"
#include "platform/sdl/sdl_joystick_driver.h"

namespace {

// The hat is kept in the axes array at slot 9, after the six axes in slots 0-5.
constexpr int kHatSlot = 9;

struct Joysticks {
  Joysticks() {
    // Until CountJoysticks runs, port p reads platform id p.
    for (size_t port = 0; port < ids.size(); ++port) ids[port] = static_cast<int32_t>(port);
  }
  std::shared_ptr<TJoystickDriver> driver;
  std::array<int32_t, kJoystickMaxDevices> ids{};  // port -> platform id
  std::array<uint32_t, kJoystickPorts> buttons{};
  std::array<std::array<float, 16>, kJoystickPorts> axes{};
  std::array<std::array<int32_t, kJoystickPorts>, kJoystickButtons> hits{};  // [button][port]
};

Joysticks& State() {
  static Joysticks state;
  return state;
}

TJoystickDriver& Driver() {
  Joysticks& s = State();
  // The SDL driver is made on the first query, and made again after SetJoystickDriver(null).
  if (!s.driver) s.driver = std::make_shared<TSDLJoystickDriver>();
  return *s.driver;
}

bool ValidPort(int32_t port) {
  return port >= 0 && port < kJoystickPorts;
}
bool ValidButton(int32_t button) {
  return button >= 0 && button < kJoystickButtons;
}

// Each query does one driver read. A press counts only on a released-to-held edge between two
// reads, so a press and release that both fall between two queries is not counted.
void PollPort(int32_t port) {
  Joysticks& s = State();
  const uint32_t old_buttons = s.buttons[port];
  TJoystickReading r;
  // On a failed read the stored buttons, axes and hits stay as they were.
  if (!Driver().Read(s.ids[port], r)) return;

  s.buttons[port] = r.buttons;
  for (int a = 0; a < 6; ++a) {
    s.axes[port][a] = JoystickAxisValue(r.axis_pos[a], r.axis_min[a], r.axis_max[a]);
  }
  s.axes[port][kHatSlot] = JoystickHatValue(r.hat);
  for (int b = 0; b < kJoystickButtons; ++b) {
    const uint32_t bit = 1u << b;
    // Example: old buttons 0b01 and new 0b11 add a hit to button 1 only.
    if (!(old_buttons & bit) && (r.buttons & bit)) ++s.hits[b][port];
  }
}

float Axis(int32_t port, int slot) {
  if (!ValidPort(port)) return 0.0f;
  PollPort(port);
  return State().axes[port][slot];
}

}  // namespace

// Example: min 0 and max 65535 give -1.0 for pos 0 and +1.0 for pos 65535.
float JoystickAxisValue(uint32_t pos, uint32_t min, uint32_t max) {
  if (max == 0) return 0.0f;  // no such axis; avoid an infinite or NaN reading
  // The difference is taken in uint32_t, modulo 2^32, before it is widened to double.
  const double span = static_cast<uint32_t>(pos - min);
  return static_cast<float>(span * 2.0 / max - 1.0);
}

float JoystickHatValue(uint32_t hat) {
  // 0 to 36000 hundredths map to 0.0 to 1.0 of a turn, so 9000 gives 0.25. Anything larger, such
  // as the default 65535, reads as centred, -1.0.
  return hat <= 36000 ? static_cast<float>(hat / 36000.0) : -1.0f;
}

void SetJoystickDriver(std::shared_ptr<TJoystickDriver> driver) {
  // Resets the port-to-id map to identity and clears buttons, axes and hits before the new driver
  // goes in.
  State() = Joysticks{};
  State().driver = std::move(driver);
}

int32_t CountJoysticks() {
  Joysticks& s = State();
  TJoystickDriver& driver = Driver();
  int32_t found = 0;
  // A driver (or a recording of one) claiming more devices than a machine
  // has must not cost a slot and a question for each.
  const int32_t devices = std::clamp(driver.DeviceCount(), 0, kJoystickMaxDevices);
  std::vector<int32_t> absent;
  for (int32_t id = 0; id < devices; ++id) {
    if (!driver.Present(id)) {
      absent.push_back(id);
    } else if (found < static_cast<int32_t>(s.ids.size())) {
      s.ids[found++] = id;
    }
  }
  // The ports left over wait for the devices not plugged in yet, in the
  // order the driver will hand them out.
  int32_t next = devices;
  for (size_t port = found, a = 0; port < s.ids.size(); ++port) {
    // Example: 3 devices where id 1 is absent give ports 0 and 1 the ids 0 and 2, port 2 the id 1,
    // and ports 3 onward the ids 3, 4, and so on.
    s.ids[port] = a < absent.size() ? absent[a++] : next++;
  }
  return found;
}

int32_t JoystickHitCount(int32_t button, int32_t port) {
  if (!ValidPort(port) || !ValidButton(button)) return 0;
  PollPort(port);
  int32_t n = State().hits[button][port];
  // Reading the count resets it, so each press is reported once.
  State().hits[button][port] = 0;
  return n;
}

int32_t JoystickDown(int32_t button, int32_t port) {
  if (!ValidPort(port) || !ValidButton(button)) return 0;
  PollPort(port);
  return (State().buttons[port] >> button) & 1;
}

float JoystickAxisX(int32_t port) {
  return Axis(port, 0);
}
float JoystickAxisY(int32_t port) {
  return Axis(port, 1);
}
float JoystickAxisZ(int32_t port) {
  return Axis(port, 2);
}
float JoystickAxisR(int32_t port) {
  return Axis(port, 3);
}
float JoystickAxisU(int32_t port) {
  return Axis(port, 4);
}
float JoystickAxisV(int32_t port) {
  return Axis(port, 5);
}
float JoystickHat(int32_t port) {
  return Axis(port, kHatSlot);
}

TJoystickSnapshot TakeJoystickSnapshot(int32_t port) {
  TJoystickSnapshot out;
  if (!ValidPort(port)) return out;
  PollPort(port);
  Joysticks& s = State();
  out.buttons = s.buttons[port];
  for (size_t a = 0; a < out.axes.size(); ++a) out.axes[a] = s.axes[port][a];
  out.hat = s.axes[port][kHatSlot];
  // Each button's count is read and cleared in one step.
  for (int b = 0; b < kJoystickButtons; ++b) out.hits[b] = std::exchange(s.hits[b][port], 0);
  return out;
}
