#include "game/shell/attract_mode.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/shell/backdrop.h"
#include "game/shell/controls_card.h"
#include "game/shell/demo.h"
#include "game/shell/game_records.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/event.h"
#include "platform/hook.h"
#include "platform/input.h"
#include "platform/utf8.h"

namespace {

constexpr const char* kHint = "F1 controls · F11 full screen";

bool enabled = false;
long idle_wait = kAttractIdleFrames;
long show_time = kHallOfFameShowFrames;
long idle_frames = 0;
long shown_frames = 0;
bool showing = false;
int inputs_seen = 0;
HallOfFame shown_table;

// Counted as the events arrive, so that the menu reads no more input than
// it always has.
THookData watch_input(int32_t, const THookData& data, const THookData&) {
  const auto* event = static_cast<const TEvent*>(data.get());
  if (!event || frame_input().held()) return data;
  switch (event->id) {
    case EVENT_KEYDOWN:
    case EVENT_MOUSEDOWN:
    case EVENT_MOUSEMOVE:
    case EVENT_MOUSEWHEEL:
      ++inputs_seen;
      break;
    default:
      break;
  }
  return data;
}

// A key or button pressed, the pointer or the wheel moved: in the frame's
// reading, or among the events as they came (older recordings).
bool input_came() {
  if (HeldInput* held = frame_input().held()) {
    return held->any_press() || held->pointer_moved() || held->wheel_moved();
  }
  return inputs_seen > 0;
}

// A pad counts as touched while a button is down or the stick (or the d-pad,
// which moves it) is pushed; a stick at rest drifts a little, so only a real
// push counts.
bool pad_touched() {
  for (int button = 0; button < kJoystickButtons; ++button) {
    if (frame_input().pad_down(button)) return true;
  }
  return std::fabs(frame_input().pad_axis(0)) > 0.5f || std::fabs(frame_input().pad_axis(1)) > 0.5f;
}

void draw_shadowed(const std::string& text, float x, float y) {
  SetColor(60, 60, 100);
  DrawString(text, x + 2, y);
  SetColor(230, 230, 250);
  DrawString(text, x, y);
}

// A name as written where the font has its letters. A long one is drawn
// narrower, down to where it still reads; past that its end gives way to an
// ellipsis, letters and their accents taken off whole.
void draw_name(const std::string& name, float x, float y, float scale) {
  constexpr float kRightEdge = 628, kNarrowest = 0.7f;
  const float room = (kRightEdge - x) / scale;
  const std::string showable = ShowableText(name);
  std::u32string chars;
  for (std::string_view rest = showable; !rest.empty();) chars += NextUtf8Char(rest);
  const auto text = [&chars](size_t count, bool cut) {
    std::string utf8;
    for (size_t i = 0; i < count; ++i) AppendUtf8(utf8, chars[i]);
    if (!cut) return utf8;
    const std::string ellipsis = "\u2026";
    return utf8 + (ShowableText(ellipsis) == ellipsis ? ellipsis : "...");
  };
  std::string shown = text(chars.size(), false);
  for (size_t keep = chars.size(); keep > 0 && MeasureTextWidth(shown) * kNarrowest > room;) {
    do --keep;
    while (keep > 0 && IsCombiningMark(chars[keep]));
    shown = text(keep, true);
  }
  const auto width = static_cast<float>(MeasureTextWidth(shown));
  SetDrawScale(width > room ? scale * room / width : scale, scale);
  draw_shadowed(shown, x, y);
  SetDrawScale(scale, scale);
}

void draw_centred(const std::string& text, float scale, float y) {
  SetDrawScale(scale, scale);
  DrawString(text, 320 - MeasureTextWidth(text) * scale / 2, y);
}

void draw_hint() {
  constexpr float kScale = 0.8f;
  SetColor(60, 60, 100);
  SetDrawScale(kScale, kScale);
  DrawString(kHint, 322 - MeasureTextWidth(kHint) * kScale / 2, 436);
  SetColor(250, 250, 60);
  draw_centred(kHint, kScale, 436);
}

// The next demo in turn, started and its first frame drawn; false when
// there is none to show.
bool next_demo() {
  static size_t turn = 0;
  const std::vector<std::string> paths = demo_paths();
  for (size_t tried = 0; tried < paths.size(); ++tried) {
    if (!begin_demo(paths[turn++ % paths.size()])) continue;
    demo_frame();
    return true;
  }
  return false;
}

void draw_demo_caption() {
  SetBlend(BLEND_MASK);
  SetAlpha(1);
  SetColor(250, 250, 60);
  draw_centred("DEMO", 1, 412);
  draw_hint();
}

void leave_menu_state() {
  // As the menu's pointer leaves it, so the heads-up display looks the same.
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetAlpha(1);
  SetBlend(BLEND_MASK);
}

AttractStep demo_shown() {
  draw_demo_caption();
  leave_menu_state();
  return AttractStep::kShowing;
}

}  // namespace

void enable_attract_mode(bool on) {
  end_demo();
  enabled = on;
  idle_wait = kAttractIdleFrames;
  show_time = kHallOfFameShowFrames;
  idle_frames = shown_frames = 0;
  showing = false;
  inputs_seen = 0;
  if (on && !Hooks().HasHook(EmitEventHook(), watch_input)) {
    AddHook(EmitEventHook(), watch_input);
  } else if (!on) {
    RemoveHook(EmitEventHook(), watch_input);
  }
}

bool attract_mode_enabled() {
  return enabled;
}

bool attract_showing() {
  return showing;
}

void set_attract_timing(long idle, long show) {
  idle_wait = idle;
  show_time = show;
}

AttractStep attract_frame() {
  if (!enabled) return AttractStep::kOff;
  if (GameState != kStateMenu || game_paused != 0 || controls_card_open()) {
    idle_frames = 0;
    showing = false;
    inputs_seen = 0;
    return AttractStep::kOff;
  }
  const bool touched = input_came() || pad_touched();
  inputs_seen = 0;
  if (showing) {
    if (touched) {
      // Back to the menu this very frame; the input that ended the cycle
      // does nothing there.
      end_demo();
      showing = false;
      idle_frames = 0;
      FrameInput& in = frame_input();
      in.clear_keys();
      in.clear_mouse();
      for (int button = 0; button < kJoystickButtons; ++button) in.take_pad_presses(button);
      return AttractStep::kEnded;
    }
    if (demo_playing()) {
      if (demo_frame()) return demo_shown();
      // Between demos the hall of fame.
      end_demo();
      shown_frames = 0;
      shown_table = load_hall_of_fame();
    } else if (++shown_frames >= show_time) {
      if (next_demo()) return demo_shown();
      showing = false;
      idle_frames = 0;
      return AttractStep::kOff;
    }
  } else {
    idle_frames = touched ? 0 : idle_frames + 1;
    if (idle_frames < idle_wait) return AttractStep::kOff;
    showing = true;
    if (next_demo()) return demo_shown();
    shown_frames = 0;
    shown_table = load_hall_of_fame();
  }
  draw_backdrop(0);
  draw_hall_of_fame(shown_table);
  leave_menu_state();
  return AttractStep::kShowing;
}

void draw_hall_of_fame(const HallOfFame& table) {
  SetBlend(BLEND_MASK);
  SetAlpha(1);
  // Below the flat title banner, which the frame draws over the top.
  SetColor(250, 250, 60);
  draw_centred("Hall of Fame", 1.3f, 190);
  constexpr float kScale = 0.8f;
  constexpr float kFirstRow = 230, kPitch = 18.5f;
  SetDrawScale(kScale, kScale);
  if (table.empty()) {
    SetColor(230, 230, 250);
    draw_centred("No games yet: be the first", kScale, kFirstRow + 3 * kPitch);
  }
  char number[32];
  for (size_t i = 0; i < table.size(); ++i) {
    const HallOfFameEntry& e = table[i];
    const float y = kFirstRow + kPitch * static_cast<float>(i);
    std::snprintf(number, sizeof number, "%zu.", i + 1);
    draw_shadowed(number, 72 - MeasureTextWidth(number) * kScale, y);
    std::snprintf(number, sizeof number, "%d", e.score);
    draw_shadowed(number, 172 - MeasureTextWidth(number) * kScale, y);
    draw_shadowed("level " + std::to_string(e.level), 190, y);
    draw_shadowed(e.date, 282, y);
    draw_name(e.name, 420, y, kScale);
  }
  // Above the moon, which would swallow it.
  draw_hint();
}
