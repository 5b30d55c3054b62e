/*
 * Counts requests to switch between full screen and a window, then acts on them once per frame.
 * While input is not read whole, an event hook counts F11 and Alt+Enter key-downs. Otherwise
 * apply_display_switch rebuilds the count from the frame's reading. After a present, an odd count
 * toggles the display and can save the new choice as "fullscreen 0" or "fullscreen 1".
 */
#include "game/shell/display_keys.h"

#include <sstream>

#include "game/shell/file_locations.h"
#include "game/shell/player_input.h"
#include "game/shell/saved_files.h"
#include "gfx/graphics.h"
#include "platform/event.h"
#include "platform/hook.h"
#include "platform/input.h"

namespace {

constexpr int32_t kKeyF11 = KEY_F1 + 10;

int switches_asked = 0;
bool remember_switches = false;

// The event is returned unchanged, so the hook only observes and never swallows the keypress.
THookData watch_display_keys(int32_t, const THookData& data, const THookData&) {
  const auto* event = static_cast<const TEvent*>(data.get());
  if (event && !frame_input().held() && event->id == EVENT_KEYDOWN &&
      (event->data == kKeyF11 || (event->data == KEY_ENTER && (event->mods & MODIFIER_ALT)))) {
    ++switches_asked;
  }
  return data;
}

}  // namespace

std::string display_settings_text(bool full_screen) {
  return std::string("fullscreen ") + (full_screen ? "1" : "0") + "\n";
}

std::optional<bool> parse_display_settings(const std::string& text) {
  std::istringstream lines(text);
  std::string key;
  int value = -1;
  std::optional<bool> full_screen;
  while (lines >> key) {
    // The last valid line wins; a value other than 0 or 1 (say "fullscreen 2") is skipped.
    if (key == "fullscreen" && lines >> value && (value == 0 || value == 1)) {
      full_screen = value == 1;
    }
    // Clearing the failed extraction and skipping the rest of the line keeps one bad line from
    // ending the loop.
    lines.clear();
    lines.ignore(1 << 20, '\n');
  }
  return full_screen;
}

bool opens_full_screen(const GameOptions& options) {
  if (options.windowed || options.headless) return false;
  if (options.smooth) return true;
  const auto text = read_saved_file(saved_file_to_read(kSettingsFile));
  return text ? parse_display_settings(*text).value_or(true) : true;
}

void enable_display_keys(bool remember) {
  switches_asked = 0;
  remember_switches = remember;
  // Enabling again must not add a second hook, which would count each press twice.
  if (!Hooks().HasHook(EmitEventHook(), watch_display_keys)) {
    AddHook(EmitEventHook(), watch_display_keys);
  }
}

void disable_display_keys() {
  RemoveHook(EmitEventHook(), watch_display_keys);
  switches_asked = 0;
}

void apply_display_switch() {
  if (HeldInput* held = frame_input().held()) {
    // The frame's reading says what came.
    const InputReading& read = held->fresh();
    const auto held_or_pressed = [&](int key) {
      return read.key_down[key] || read.key_presses[key] > 0;
    };
    const bool alt = held_or_pressed(KEY_LALT) || held_or_pressed(KEY_RALT);
    // Three F11 presses and two Alt+Enter presses give 1 + 0, so the display flips once.
    switches_asked = read.key_presses[kKeyF11] % 2 + (alt ? read.key_presses[KEY_ENTER] % 2 : 0);
  }
  if (switches_asked == 0) return;
  // Two presses between frames cancel out.
  const bool flip = switches_asked % 2 != 0;
  switches_asked = 0;
  // Start-up opens a window with depth 0, so depth 0 here means the target is full screen.
  const bool full_screen = GraphicsDepth() == 0;
  // The choice is written only when the switch succeeded.
  if (!flip || !SetGraphicsFullScreen(full_screen)) return;
  if (remember_switches) {
    write_saved_file(saved_file_to_write(kSettingsFile), display_settings_text(full_screen));
  }
}
