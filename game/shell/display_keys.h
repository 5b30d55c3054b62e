#pragma once
// F11, and Enter pressed while Alt is held, switch between full screen and a
// window at any time. The choice is kept in a small settings file beside the
// saves and used at the next start unless the command line says otherwise.

#include <optional>
#include <string>

#include "game/shell/options.h"

inline constexpr const char* kSettingsFile = "settings.dat";

// The settings file's text for a choice, and the choice read back from such
// a text: nothing when it holds none.
std::string display_settings_text(bool full_screen);
std::optional<bool> parse_display_settings(const std::string& text);

// Full screen or a window at start-up: --window and --headless open a
// window, --smooth full screen; without either, the remembered choice, else
// full screen.
bool opens_full_screen(const GameOptions& options);

// From now on the two keys ask for a switch; with `remember`, each switch is
// saved at once (a replay leaves the files alone).
void enable_display_keys(bool remember);
void disable_display_keys();

// After a present: switches if asked to since the last one. A switch in the
// middle of a frame would show half of it on the old surface.
void apply_display_switch();
