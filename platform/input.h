#pragma once
// Polled input: keys, mouse, joysticks, suspend and close requests.
//
// Every query first drains the pending window events (PollSystem), so the
// state is current when it is read. Hits are consumed by reading them.
// Key codes are Windows virtual-key codes 1-255; Shift, Control and Alt are
// always reported as their left/right codes 160-165, never 16-18.
// Positions are in drawing-surface pixels (see SetInputWindow).
// Out-of-range keys, buttons and ports read as 0.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/event.h"
#include "platform/hook.h"

struct SDL_Window;

// Key codes the game reads, and a few more.
enum : int32_t {
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_ENTER = 13,
  KEY_PAUSE = 19,
  KEY_ESCAPE = 27,
  KEY_SPACE = 32,
  KEY_PAGEUP = 33,
  KEY_PAGEDOWN = 34,
  KEY_END = 35,
  KEY_HOME = 36,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  KEY_INSERT = 45,
  KEY_DELETE = 46,
  KEY_0 = 48,  // ... KEY_0 + 9
  KEY_A = 65,  // ... KEY_A + 25
  KEY_NUM0 = 96,
  KEY_F1 = 112,  // ... F24 = 135
  KEY_LSHIFT = 160,
  KEY_RSHIFT = 161,
  KEY_LCONTROL = 162,
  KEY_RCONTROL = 163,
  KEY_LALT = 164,
  KEY_RALT = 165,
};

// Mouse buttons.
enum : int32_t { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 3 };

// Drains pending window events into the state. A poll started while one is
// running (from inside a hook) does nothing.
void PollSystem();
// Blocks until at least one event arrived, then drains like PollSystem.
void WaitSystem();

int32_t KeyHitCount(int32_t key);
int32_t IsKeyDown(int32_t key);
void ClearKeyState();

int32_t MouseHitCount(int32_t button);
int32_t IsMouseDown(int32_t button);
void ClearMouseState();  // the position stays
int32_t MouseX();
int32_t MouseY();
int32_t MouseZ();  // wheel notches accumulated

// Places the pointer at a surface position; MouseX/MouseY follow once the
// resulting move has been polled.
void MoveMouse(int32_t x, int32_t y);
// The pointer is shown when visible is non-zero or it is outside the window.
void SetMouseVisible(int32_t visible);
inline void HideMouse() {
  SetMouseVisible(0);
}
inline void ShowMouse() {
  SetMouseVisible(1);
}

// 1 between losing and regaining the focus; key and mouse state is cleared
// on both.
int32_t IsAppSuspended();
// 1 once per close request (window close, quit or a quit signal), then 0.
int32_t TakeQuitRequest();
// 1 while a close request waits to be taken; leaves it there.
int32_t IsQuitRequested();

// The whole polled state (the one the queries above read) in one poll, for
// a program that reads its input once a frame: the presses and the close
// request are taken, as reading them one by one would take them.
struct TInputSnapshot {
  std::array<int32_t, 256> key_down{};
  std::array<int32_t, 256> key_hits{};
  std::array<int32_t, 4> mouse_down{};  // 1-3 used
  std::array<int32_t, 4> mouse_hits{};
  int32_t mouse_x = 0, mouse_y = 0, mouse_z = 0;
  int32_t app_suspended = 0;
  int32_t quit_requested = 0;
};
TInputSnapshot TakeInputSnapshot();

// Clears key and mouse state and installs the polled-input hook (priority 0)
// on the emit-event chain, once. Only events whose source is `source` count;
// null accepts all.
void EnablePolledInput(std::shared_ptr<void> source = {});
void DisablePolledInput();

// For the graphics layer: the window holding the 640x480 surface and how it
// is presented, window pixel = offset + surface pixel * scale (window pixels
// are drawable pixels; high-DPI point coordinates are converted). Null
// window: positions pass through unchanged.
void SetInputWindow(SDL_Window* window, float scale, int offset_x, int offset_y);

// Joysticks. Ports 0-15, buttons 0-15.
constexpr int32_t kJoystickPorts = 16;
constexpr int32_t kJoystickButtons = 16;

// Re-enumerates the devices present into ports 0, 1, ...; returns how many.
// The ports after them go to the devices absent or not seen yet, so a pad
// plugged in later is read on the first free port.
int32_t CountJoysticks();
// Every query below first reads the port's device; a failed read keeps the
// last values (all 0 for a port never read).
int32_t JoystickHitCount(int32_t button, int32_t port = 0);
int32_t JoystickDown(int32_t button, int32_t port = 0);
// Axes are -1.0 at the low end stop and exactly +1.0 at the high one.
float JoystickAxisX(int32_t port = 0);
float JoystickAxisY(int32_t port = 0);
float JoystickAxisZ(int32_t port = 0);
float JoystickAxisR(int32_t port = 0);
float JoystickAxisU(int32_t port = 0);
float JoystickAxisV(int32_t port = 0);
// Hat angle as a fraction of a full turn clockwise from up, -1.0 centred.
float JoystickHat(int32_t port = 0);

// One read of a port, its presses taken: what the queries above would answer
// one by one.
struct TJoystickSnapshot {
  uint32_t buttons = 0;  // bit b set while button b is held
  std::array<float, 6> axes{};
  float hat = 0;
  std::array<int32_t, kJoystickButtons> hits{};
};
TJoystickSnapshot TakeJoystickSnapshot(int32_t port = 0);
