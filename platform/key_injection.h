#pragma once
// Puts synthetic key presses into the window event queue, where the input
// module picks them up like real ones. For end-to-end tests.

// An Escape press followed by its release.
void InjectEscapePress();
