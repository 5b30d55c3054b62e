#pragma once
// The built-in font's pixels: 16 rows of 96 bytes, byte (row r, glyph g) at
// r * 96 + g for character code 32 + g; bit k is pixel (k, r) of the glyph.

#include <cstddef>
#include <span>

inline constexpr std::size_t kDefaultFontTableSize = 1536;

std::span<const unsigned char, kDefaultFontTableSize> DefaultFontTable();
