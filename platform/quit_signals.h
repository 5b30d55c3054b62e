#pragma once
// Quit requests from outside the window as close requests: a logout,
// Ctrl+C or a service stop (SIGINT, SIGTERM and SIGHUP on Linux; Ctrl+C,
// Ctrl+Break, closing the console, log-off and shut-down on Windows) end the
// game through its normal exit path, which saves, even while the window is
// in the background.

// Installs the handlers (once). On Linux it also ignores SIGPIPE, so a dead
// display or a closed pipe shows up as a failed write rather than a silent
// death.
void CatchQuitSignals();

// True when a caught request arrived since the last call. The system driver
// turns it into a close request on its next poll.
bool TakeQuitSignal();
