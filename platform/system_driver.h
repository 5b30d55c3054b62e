#pragma once
// The platform's window-event pump and pointer control behind the input
// front end (platform/input.h). Only the input module talks to it.

#include <cstdint>

class TSystemDriver {
 public:
  virtual ~TSystemDriver() = default;
  // Translates and emits every pending event; never waits.
  virtual void Poll() = 0;
  // Waits for an event, then polls.
  virtual void Wait() = 0;
  // Surface coordinates.
  virtual void MoveMouse(int32_t x, int32_t y) = 0;
  virtual void SetMouseVisible(int32_t visible) = 0;
};

// The process's driver: the one set by SetSystemDriver, else the platform's.
TSystemDriver& SystemDriver();
// The platform's own driver (SDL), whatever SetSystemDriver says.
TSystemDriver& PlatformSystemDriver();
// Puts `driver` in front of the platform's (null: back to the platform's).
// Input recording and replay wrap the platform driver this way.
void SetSystemDriver(TSystemDriver* driver);
