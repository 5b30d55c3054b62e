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
