#pragma once
// Losing the display: the X server ends or the session logs out while the
// program runs. No call into the window system can succeed after that, and
// the usual teardown (destroying windows, restoring the display mode) spins
// on the dead connection, so the process must not go through it.

// Runs, once, when the display is lost; it should save what must outlive the
// program and may print a line. Null: nothing but the end.
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

// For the window-system back end: the display is gone. Runs the handler and
// ends the process with status 1 at once, without exit handlers.
[[noreturn]] void DisplayLost();

// For the back end, once the X11 video driver is up: Xlib reports a dead
// connection through its fatal I/O error hook, which then calls DisplayLost.
void WatchX11Connection();
