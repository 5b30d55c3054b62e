// The polled key, mouse and application state, fed by a hook on the
// emit-event chain.

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/input.h"
#include "platform/system_driver.h"

namespace {

// When input_source is set, the hook counts only events whose source is that same pointer; when it
// is empty, events from every source count.
struct PolledInput : TInputSnapshot {
  std::shared_ptr<void> input_source;
};

// A function-local static built on first use, so the hook and every getter share one state without
// depending on static initialisation order.
PolledInput& State() {
  static PolledInput state;
  return state;
}

// True while the driver polls or waits. The hook's suspend and resume cases call ClearKeyState,
// which calls PollSystem again; this flag makes that inner call a no-op instead of re-entering the
// driver.
bool polling = false;

bool ValidKey(int32_t key) {
  return key >= 0 && key < 256;
}
bool ValidButton(int32_t button) {
  return button >= 1 && button <= 3;
}

// A hit counts only on the change from up to down, so two downs without an up between them add one
// hit, not two.
void Press(int32_t* down, int32_t* hits, int32_t index) {
  if (down[index] == 0) {
    down[index] = 1;
    ++hits[index];
  }
}

THookData PolledInputHook(int32_t, const THookData& data, const THookData&) {
  auto* event = static_cast<TEvent*>(data.get());
  PolledInput& s = State();
  // Returning data unchanged passes the event on along the hook chain.
  if (!event || (s.input_source && s.input_source != event->source)) return data;

  // Events may come from anyone with any data: never index with it unchecked.
  switch (event->id) {
    case EVENT_APPSUSPEND:
      ClearKeyState();
      ClearMouseState();
      s.app_suspended = 1;
      break;
    case EVENT_APPRESUME:
      ClearKeyState();
      ClearMouseState();
      s.app_suspended = 0;
      break;
    case EVENT_APPTERMINATE:
      s.quit_requested = 1;
      break;
    case EVENT_KEYDOWN:
      if (ValidKey(event->data)) Press(s.key_down.data(), s.key_hits.data(), event->data);
      break;
    case EVENT_KEYUP:
      if (ValidKey(event->data)) s.key_down[event->data] = 0;
      break;
    case EVENT_MOUSEDOWN:
      if (ValidButton(event->data)) Press(s.mouse_down.data(), s.mouse_hits.data(), event->data);
      break;
    case EVENT_MOUSEUP:
      if (ValidButton(event->data)) s.mouse_down[event->data] = 0;
      break;
    case EVENT_MOUSEMOVE:
      s.mouse_x = ClampEventValue(event->x);
      s.mouse_y = ClampEventValue(event->y);
      break;
    case EVENT_MOUSEWHEEL: {
      // The total saturates instead of wrapping.
      const int64_t z = static_cast<int64_t>(s.mouse_z) + ClampEventValue(event->data);
      s.mouse_z = static_cast<int32_t>(std::clamp<int64_t>(z, INT32_MIN, INT32_MAX));
      break;
    }
    default:
      break;  // KeyRepeat too: a held key counts once
  }
  return data;
}

}  // namespace

void PollSystem() {
  if (polling) return;
  // The destructor resets the flag on every exit from this function, including an exception thrown
  // by Poll.
  struct Flag {
    Flag() { polling = true; }
    ~Flag() { polling = false; }
  } flag;
  SystemDriver().Poll();
}

void WaitSystem() {
  if (polling) return;
  struct Flag {
    Flag() { polling = true; }
    ~Flag() { polling = false; }
  } flag;
  SystemDriver().Wait();
}

// Reads and resets, so each call returns the presses since the previous call: press, release,
// press gives 2, and an immediate second call gives 0.
int32_t KeyHitCount(int32_t key) {
  PollSystem();
  if (!ValidKey(key)) return 0;
  int32_t n = State().key_hits[key];
  State().key_hits[key] = 0;
  return n;
}

int32_t IsKeyDown(int32_t key) {
  PollSystem();
  return ValidKey(key) ? State().key_down[key] : 0;
}

void ClearKeyState() {
  PollSystem();
  State().key_down.fill(0);
  State().key_hits.fill(0);
}

int32_t MouseHitCount(int32_t button) {
  PollSystem();
  if (!ValidButton(button)) return 0;
  int32_t n = State().mouse_hits[button];
  State().mouse_hits[button] = 0;
  return n;
}

int32_t IsMouseDown(int32_t button) {
  PollSystem();
  return ValidButton(button) ? State().mouse_down[button] : 0;
}

void ClearMouseState() {
  PollSystem();
  State().mouse_down.fill(0);
  State().mouse_hits.fill(0);
  State().mouse_z = 0;
}

int32_t MouseX() {
  PollSystem();
  return State().mouse_x;
}

int32_t MouseY() {
  PollSystem();
  return State().mouse_y;
}

int32_t MouseZ() {
  PollSystem();
  return State().mouse_z;
}

void MoveMouse(int32_t x, int32_t y) {
  SystemDriver().MoveMouse(x, y);
}

void SetMouseVisible(int32_t visible) {
  SystemDriver().SetMouseVisible(visible);
}

int32_t IsAppSuspended() {
  PollSystem();
  return State().app_suspended;
}

int32_t TakeQuitRequest() {
  PollSystem();
  int32_t q = State().quit_requested;
  State().quit_requested = 0;
  return q;
}

int32_t IsQuitRequested() {
  PollSystem();
  return State().quit_requested;
}

// Copies the base part of the state, then resets hit counters and the quit flag as the Take
// functions would; held keys and buttons, position, wheel and suspension carry over.
TInputSnapshot TakeInputSnapshot() {
  PollSystem();
  PolledInput& s = State();
  const TInputSnapshot out = s;
  s.key_hits.fill(0);
  s.mouse_hits.fill(0);
  s.quit_requested = 0;
  return out;
}

void EnablePolledInput(std::shared_ptr<void> source) {
  State().input_source = std::move(source);
  ClearKeyState();
  ClearMouseState();
  // A new window starts active, whatever became of the one before.
  State().app_suspended = 0;
  // Installed only once, so enabling again for a new window does not count each event twice.
  if (!Hooks().HasHook(EmitEventHook(), PolledInputHook)) {
    AddHook(EmitEventHook(), PolledInputHook, {}, 0);
  }
}

void DisablePolledInput() {
  // The hook comes off before the clear, so no later event refills the state.
  RemoveHook(EmitEventHook(), PolledInputHook);
  ClearKeyState();
  ClearMouseState();
  State().input_source.reset();
}
