#pragma once
// Puts synthetic key presses and mouse clicks into the window event queue,
// where the input module picks them up like real ones. For end-to-end tests.

#include <string>

// An Escape press followed by its release.
void InjectEscapePress();

// A key by its SDL name ("Left Ctrl", "Up", "Space"); false for a name SDL
// does not know.
bool InjectKey(const std::string& name, bool down);

// The pointer moved to (x, y) in window pixels, then a left click there.
void InjectClick(int x, int y);
