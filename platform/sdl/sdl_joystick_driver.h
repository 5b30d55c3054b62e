#pragma once
// Joysticks through SDL. Platform ids are slots that outlive the devices in
// them: a device plugged in takes the lowest free slot, one that comes back
// takes its old slot again while that is still free, and the slot of a device
// that went away reads centred with no buttons held.
//
// A pad SDL knows as a game controller (its own database, or a player's
// mapping in SDL_GAMECONTROLLERCONFIG) is read through that mapping, laid out
// as the game expects a pad: left stick and d-pad on X and Y, the stick on
// its end stops once past three quarters of its travel; right stick on Z and
// R; A button 0, B button 1, Start and X button 2; the d-pad also as the
// hat. Any other device is read raw.

#include <string>
#include <vector>

#include "platform/joystick_driver.h"

struct _SDL_Joystick;
struct _SDL_GameController;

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
  struct Slot {
    _SDL_Joystick* joystick = nullptr;          // null while nothing is plugged in here
    _SDL_GameController* controller = nullptr;  // set when read through a mapping
    std::string identity;  // of the device last here, to know it when it returns
  };

  // Catches up with devices plugged in or pulled out since the last call.
  void Refresh();
  void Close(Slot& slot);
  void Adopt(int device_index);

  bool ready_ = false;
  std::vector<Slot> slots_;
  std::vector<int32_t> unopenable_;  // instance ids SDL could not open; not retried
};
