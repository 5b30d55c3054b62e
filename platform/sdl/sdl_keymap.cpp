/*
 * Builds, on first use, a table from scancode to virtual-key code and answers lookups from it
 * after two earlier checks: letters come from the layout's key symbol, and keypad keys give
 * navigation codes while Num Lock is off. Modifier state maps separately onto the event's modifier
 * bits.
 */
#include "platform/sdl/sdl_keymap.h"

#include <array>

#include "platform/event.h"

namespace {

struct Entry {
  SDL_Scancode scancode;
  uint8_t vk;
};

// Applied after the loops in BuildTable. Several scancodes share one code, such as RETURN and
// KP_ENTER.
constexpr Entry kTable[] = {
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_EQUALS, 146},
    {SDL_SCANCODE_EXECUTE, 43},
    {SDL_SCANCODE_HELP, 47},
    {SDL_SCANCODE_MENU, 93},
    {SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_MUTE, 173},
    {SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_KP_COMMA, 194},
    {SDL_SCANCODE_INTERNATIONAL1, 193},
    {SDL_SCANCODE_INTERNATIONAL2, 21},
    {SDL_SCANCODE_INTERNATIONAL4, 28},
    {SDL_SCANCODE_INTERNATIONAL5, 29},
    {SDL_SCANCODE_LANG1, 21},
    {SDL_SCANCODE_LANG2, 25},
    {SDL_SCANCODE_SYSREQ, 44},
    {SDL_SCANCODE_CANCEL, 3},
    {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_SEPARATOR, 108},
    {SDL_SCANCODE_CRSEL, 247},
    {SDL_SCANCODE_EXSEL, 248},
    {SDL_SCANCODE_KP_CLEAR, 12},
    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_AUDIONEXT, 176},
    {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},
    {SDL_SCANCODE_AUDIOPLAY, 179},
    {SDL_SCANCODE_AUDIOMUTE, 173},
    {SDL_SCANCODE_MEDIASELECT, 181},
    {SDL_SCANCODE_MAIL, 180},
    {SDL_SCANCODE_CALCULATOR, 183},
    {SDL_SCANCODE_COMPUTER, 182},
    {SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_AC_BACK, 166},
    {SDL_SCANCODE_AC_FORWARD, 167},
    {SDL_SCANCODE_AC_STOP, 169},
    {SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_BOOKMARKS, 171},
    {SDL_SCANCODE_SLEEP, 95},
};

std::array<uint8_t, SDL_NUM_SCANCODES> BuildTable() {
  // Scancodes that neither the loops nor kTable set keep 0.
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // Still reached for letter keys whose symbol is not a-z, such as on a non-Latin layout.
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
  // SDL orders the digit row 1-9 and then 0, so 0 gets its own line.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
  t[SDL_SCANCODE_0] = '0';
  // F1-F12 become 112-123 and F13-F24 become 124-135. Keypad 1-9 become 97-105 below, and keypad 0
  // comes from kTable.
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(112 + i);
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(124 + i);
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(97 + i);
  for (const Entry& e : kTable) t[e.scancode] = e.vk;
  return t;
}

// Keypad 0-9 and the decimal point with Num Lock off.
int32_t KeypadNavigation(SDL_Scancode sc) {
  // Any other key gives 0, so the caller falls through to the table.
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return 45;  // Insert
    case SDL_SCANCODE_KP_1:
      return 35;  // End
    case SDL_SCANCODE_KP_2:
      return 40;
    case SDL_SCANCODE_KP_3:
      return 34;
    case SDL_SCANCODE_KP_4:
      return 37;
    case SDL_SCANCODE_KP_5:
      return 12;  // Clear
    case SDL_SCANCODE_KP_6:
      return 39;
    case SDL_SCANCODE_KP_7:
      return 36;
    case SDL_SCANCODE_KP_8:
      return 38;
    case SDL_SCANCODE_KP_9:
      return 33;
    case SDL_SCANCODE_KP_PERIOD:
      return 46;  // Delete
    default:
      return 0;
  }
}

}  // namespace

int32_t VirtualKeyFromSDL(const SDL_Keysym& key) {
  // Letters move with the layout (the A key of an AZERTY board is Q).
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);

  const int sc = key.scancode;
  // Guards the table index. Scancode 0 is SDL_SCANCODE_UNKNOWN, so it reads 0 as well.
  if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return 0;
  // Only the keys that KeypadNavigation knows are replaced; the keypad operators and Enter still
  // go through the table.
  if (!(key.mod & KMOD_NUM)) {
    if (int32_t nav = KeypadNavigation(key.scancode)) return nav;
  }
  // Built once, on the first call that gets past the letter and keypad checks.
  static const std::array<uint8_t, SDL_NUM_SCANCODES> table = BuildTable();
  return table[sc];
}

// KMOD_SHIFT and the other masks cover both the left and the right key, so either side sets the
// bit.
int32_t ModifierMaskFromSDL(Uint16 mod) {
  int32_t mask = 0;
  if (mod & KMOD_SHIFT) mask |= MODIFIER_SHIFT;
  if (mod & KMOD_CTRL) mask |= MODIFIER_CONTROL;
  if (mod & KMOD_ALT) mask |= MODIFIER_ALT;
  if (mod & KMOD_GUI) mask |= MODIFIER_SYSTEM;
  return mask;
}
