#pragma once
// Losing the display: the X server ends or the session logs out while the
// program runs. No call into the window system can succeed after that, and
// the usual teardown (destroying windows, restoring the display mode) spins
// on the dead connection, so the process must not go through it. Windows
// ends a session the same way: once the window has been told it ends, the
// process may be stopped at any moment.

// Runs, once, when the display is lost; it should save what must outlive the
// program and may print a line. Null: nothing but the end.
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

// For the window-system back end: the display is gone. Runs the handler and
// ends the process with status 1 at once, without exit handlers.
[[noreturn]] void DisplayLost();

// For the back end, once SDL's video driver `driver` is up. With X11, Xlib
// reports a dead connection through its fatal I/O error hook; on Windows the
// end of the session comes as a window message. Either then calls
// DisplayLost.
void WatchDisplayConnection(const char* driver);
