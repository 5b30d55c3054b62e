/*
 * Builds events, names their kinds, and hands each emitted event to the hook chain whose id
 * EmitEventHook allocates once.
 */
#include "platform/event.h"

#include "platform/hook.h"

std::shared_ptr<TEvent> TEvent::Create(int32_t id, std::shared_ptr<void> source, int32_t data,
                                       int32_t mods, int32_t x, int32_t y,
                                       std::shared_ptr<void> extra) {
  auto event = std::make_shared<TEvent>();
  event->id = id;
  event->source = std::move(source);
  event->data = data;
  event->mods = mods;
  event->x = x;
  event->y = y;
  event->extra = std::move(extra);
  return event;
}

void TEvent::Emit() {
  // shared_from_this needs the event already owned by a shared_ptr, as Create makes it; the hooks
  // receive that same pointer.
  RunHooks(EmitEventHook(), shared_from_this());
}

std::string TEvent::ToString() const {
  switch (id) {
    case EVENT_APPSUSPEND:
      return "AppSuspend";
    case EVENT_APPRESUME:
      return "AppResume";
    case EVENT_APPTERMINATE:
      return "AppTerminate";
    case EVENT_KEYDOWN:
      return "KeyDown";
    case EVENT_KEYUP:
      return "KeyUp";
    case EVENT_KEYCHAR:
      return "KeyChar";
    case EVENT_KEYREPEAT:
      return "KeyRepeat";
    case EVENT_MOUSEDOWN:
      return "MouseDown";
    case EVENT_MOUSEUP:
      return "MouseUp";
    case EVENT_MOUSEMOVE:
      return "MouseMove";
    case EVENT_MOUSEWHEEL:
      return "MouseWheel";
    case EVENT_MOUSEENTER:
      return "MouseEnter";
    case EVENT_MOUSELEAVE:
      return "MouseLeave";
  }
  // Ids outside the list, such as 1031, give "Unknown Event, id=1031".
  return "Unknown Event, id=" + std::to_string(id);
}

int32_t EmitEventHook() {
  // Allocated on the first call as a function-local static; every later call returns the same id.
  static const int32_t id = AllocHookId();
  return id;
}
