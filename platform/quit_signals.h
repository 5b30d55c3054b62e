#pragma once
// SIGINT, SIGTERM and SIGHUP as close requests: a logout, Ctrl+C or a
// service stop ends the game through its normal exit path, which saves,
// even while the window is in the background.

// Installs the handlers (once) and ignores SIGPIPE, so a dead display or a
// closed pipe shows up as a failed write rather than a silent death.
void CatchQuitSignals();

// True when a caught signal arrived since the last call. The system driver
// turns it into a close request on its next poll.
bool TakeQuitSignal();
