#pragma once
// SDL keys as Windows virtual-key codes.

#include <SDL_keyboard.h>

#include <cstdint>

// 1-255, or 0 for a key without a code. Letters follow the keyboard layout,
// everything else the key's position; modifiers are always their left/right
// codes 160-165. With Num Lock off the keypad gives the navigation codes.
int32_t VirtualKeyFromSDL(const SDL_Keysym& key);

// SDL modifier state as TEvent.mods.
int32_t ModifierMaskFromSDL(Uint16 mod);
