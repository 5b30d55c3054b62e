#pragma once
// Input and application events, emitted through the emit-event hook chain.

#include <cstdint>
#include <memory>
#include <string>

enum : int32_t {
  EVENT_APPSUSPEND = 257,
  EVENT_APPRESUME = 258,
  EVENT_APPTERMINATE = 259,
  EVENT_KEYDOWN = 513,
  EVENT_KEYUP = 514,
  EVENT_KEYCHAR = 515,
  EVENT_KEYREPEAT = 516,
  EVENT_MOUSEDOWN = 1025,
  EVENT_MOUSEUP = 1026,
  EVENT_MOUSEMOVE = 1027,
  EVENT_MOUSEWHEEL = 1028,
  EVENT_MOUSEENTER = 1029,
  EVENT_MOUSELEAVE = 1030,
};

// Pointer positions and wheel steps come from the platform as signed 16-bit
// values; anything outside that range (a corrupt recording, a confused
// driver) is clamped where it enters, so sums made with it cannot overflow.
inline constexpr int32_t kEventValueMin = -32768;
inline constexpr int32_t kEventValueMax = 32767;
constexpr int32_t ClampEventValue(int32_t value) {
  return value < kEventValueMin ? kEventValueMin : value > kEventValueMax ? kEventValueMax : value;
}

// TEvent.mods
enum : int32_t {
  MODIFIER_SHIFT = 1,
  MODIFIER_CONTROL = 2,
  MODIFIER_ALT = 4,
  MODIFIER_SYSTEM = 8,  // Windows / Super key
};

class TEvent : public std::enable_shared_from_this<TEvent> {
 public:
  int32_t id = 0;
  std::shared_ptr<void> source;  // null for events of the drawing window
  int32_t data = 0;              // key code, mouse button, wheel notches or character
  int32_t mods = 0;
  int32_t x = 0, y = 0;  // pointer position in surface coordinates
  std::shared_ptr<void> extra;

  static std::shared_ptr<TEvent> Create(int32_t id, std::shared_ptr<void> source = {},
                                        int32_t data = 0, int32_t mods = 0, int32_t x = 0,
                                        int32_t y = 0, std::shared_ptr<void> extra = {});

  // Runs the emit-event hook chain with this event. Only for events held by
  // a shared_ptr (made by Create).
  void Emit();

  // The kind's name ("KeyDown"), or "Unknown Event, id=N".
  std::string ToString() const;
};

// The hook id of the emit-event chain.
int32_t EmitEventHook();
