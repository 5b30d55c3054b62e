/*
 * Runs an F1 help card over the menu. An event hook counts F1 presses, and presses made while the
 * card is up. controls_card_frame opens or closes the card from those counts, and
 * draw_controls_card paints it late in the frame. When the frame's input is held whole,
 * count_read_presses takes its counts from the held reading and the hook ignores events. Opening
 * and closing both clear keys and mouse and take pending pad presses, so the press that changed
 * the card reaches nothing else.
 */
#include "game/shell/controls_card.h"

#include <string>

#include "game/shell/attract_mode.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/event.h"
#include "platform/hook.h"
#include "platform/input.h"

namespace {

// Counted as the events arrive, so that a menu without a card reads no more
// input than it always has (recorded games replay poll by poll).
int f1_presses = 0;
// Any key or mouse-button press while card_up; a non-zero count closes the card at the next
// controls_card_frame.
int presses_on_card = 0;
bool card_up = false;

THookData watch_card_keys(int32_t, const THookData& data, const THookData&) {
  const auto* event = static_cast<const TEvent*>(data.get());
  // With held input, count_read_presses counts from the reading, so events pass through uncounted
  // to avoid counting twice.
  if (!event || frame_input().held()) return data;
  // Key-ups, pointer and wheel moves never open or close the card.
  if (event->id == EVENT_KEYDOWN || event->id == EVENT_MOUSEDOWN) {
    if (card_up) {
      ++presses_on_card;
    } else if (event->id == EVENT_KEYDOWN && event->data == KEY_F1 && GameState == kStateMenu &&
               !attract_showing()) {  // there, F1 only ends the attract cycle
      ++f1_presses;
    }
  }
  return data;
}

struct CardRow {
  const char* action;
  const char* keyboard;
  const char* gamepad;
};

// Drawn kRowPitch apart from kFirstRowY: the eighth row sits at 168 + 7 * 26 = 350, above the
// closing line at kTop + kHeight - 34 = 380.
constexpr CardRow kRows[] = {
    {"turn", "left / right arrow", "d-pad or left stick"},
    {"thrust", "up arrow", "d-pad or stick up"},
    {"fire", "left Ctrl", "A (button 0)"},
    {"cloak", "left Alt", "B (button 1)"},
    {"pause", "space or Escape", "Start or X (button 2)"},
    {"resume", "space", "Start or X"},
    {"menu", "mouse", "stick moves, A clicks"},
    {"full screen", "F11 or Alt+Enter", ""},
};

constexpr float kLeft = 40, kTop = 84, kWidth = 560, kHeight = 330;
constexpr float kActionX = 62, kKeyboardX = 182, kGamepadX = 372;
constexpr float kFirstRowY = 168, kRowPitch = 26, kTextScale = 0.8f;

// Puts back the drawing state the menu leaves for the heads-up display.
struct KeptDrawState {
  // Snapshots scale, colour, alpha and blend; the destructor restores all four.
  KeptDrawState() {
    GetDrawScale(scale_x, scale_y);
    GetColor(red, green, blue);
    alpha = GetAlpha();
    blend = GetBlend();
  }
  ~KeptDrawState() {
    SetDrawScale(scale_x, scale_y);
    SetColor(red, green, blue);
    SetAlpha(alpha);
    SetBlend(blend);
  }
  float scale_x = 1, scale_y = 1, alpha = 1;
  int red = 255, green = 255, blue = 255, blend = 0;
};

void draw_centred(const std::string& text, float scale, float y) {
  SetDrawScale(scale, scale);
  DrawString(text, 320 - MeasureTextWidth(text) * scale / 2, y);
}

}  // namespace

void draw_controls_card() {
  if (!card_up) return;
  // Declared before any state change, so every setting the card makes is undone when the function
  // returns.
  KeptDrawState kept;
  SetDrawScale(1, 1);
  SetBlend(BLEND_ALPHA);
  SetAlpha(0.9f);
  SetColor(4, 4, 16);
  // Panel spans 40..600 by 84..414 at 0.9 alpha, so the menu still faintly shows through.
  DrawRect(kLeft, kTop, kWidth, kHeight);
  SetAlpha(1);
  SetBlend(BLEND_MASK);
  SetColor(250, 250, 60);
  draw_centred("Controls", 1.3f, kTop + 14);
  SetDrawScale(kTextScale, kTextScale);
  SetColor(150, 150, 190);
  DrawString("keyboard", kKeyboardX, kFirstRowY - 30);
  DrawString("gamepad", kGamepadX, kFirstRowY - 30);
  float y = kFirstRowY;
  for (const CardRow& row : kRows) {
    SetColor(250, 250, 60);
    DrawString(row.action, kActionX, y);
    SetColor(230, 230, 250);
    DrawString(row.keyboard, kKeyboardX, y);
    DrawString(row.gamepad, kGamepadX, y);
    y += kRowPitch;
  }
  SetColor(150, 150, 190);
  draw_centred("any key or click closes this card", kTextScale, kTop + kHeight - 34);
}

namespace {

// With the frame's input read whole, its reading is what came.
void count_read_presses() {
  HeldInput* held = frame_input().held();
  if (!held) return;
  const InputReading& read = held->fresh();
  // Reset each frame rather than accumulated, so only this frame's reading decides.
  presses_on_card = 0;
  f1_presses = 0;
  if (card_up) {
    // n > 0 counts each key or button pressed at all as one, whatever its press count.
    for (const int32_t n : read.key_presses) presses_on_card += n > 0;
    for (const int32_t n : read.mouse_presses) presses_on_card += n > 0;
  } else if (GameState == kStateMenu && !attract_showing()) {
    // Same conditions as the hook's F1 rule, so held and live input open the card alike.
    f1_presses = read.key_presses[KEY_F1];
  }
}

bool pad_pressed() {
  bool pressed = false;
  for (int button = 0; button < kJoystickButtons; ++button) {
    // No early return: every button's presses are taken, so none is left for the menu to act on.
    if (frame_input().take_pad_presses(button) > 0) pressed = true;
  }
  return pressed;
}

void close_card() {
  card_up = false;
  presses_on_card = 0;
  f1_presses = 0;
  frame_input().clear_keys();
  frame_input().clear_mouse();
}

}  // namespace

void enable_controls_card() {
  card_up = false;
  f1_presses = presses_on_card = 0;
  // The check keeps repeated enable calls from adding the hook twice, which would count each press
  // twice.
  if (!Hooks().HasHook(EmitEventHook(), watch_card_keys)) {
    AddHook(EmitEventHook(), watch_card_keys);
  }
}

void disable_controls_card() {
  RemoveHook(EmitEventHook(), watch_card_keys);
  card_up = false;
  f1_presses = presses_on_card = 0;
}

bool controls_card_frame() {
  // Runs first so that, with held input, this frame's reading sets the counts used below.
  count_read_presses();
  if (!card_up) {
    if (f1_presses == 0) return false;
    // The F1 and whatever came with it do nothing else.
    f1_presses = 0;
    presses_on_card = 0;
    card_up = true;
    frame_input().clear_keys();
    frame_input().clear_mouse();
    // Pad presses that came with the F1 are taken and dropped; the result is unused.
    pad_pressed();
  } else if (pad_pressed() || presses_on_card > 0) {
    close_card();
  }
  // True on the opening frame, each open frame and the closing frame; false only with no card up
  // and no F1.
  return true;
}

bool controls_card_open() {
  return card_up;
}
