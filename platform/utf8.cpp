/*
 * Decodes and encodes UTF-8 one code point at a time, replacing malformed input with the
 * replacement character, and tells whether a code point falls in certain combining-mark blocks.
 */
#include "platform/utf8.h"

// Consumes one code point from the front of text, which must not be empty because byte(0) is read
// before any size check.
char32_t NextUtf8Char(std::string_view& text) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  }
  size_t more = 0;
  char32_t c = 0;
  // The second byte's range also rules out overlong forms, surrogates and
  // anything past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
    // A lead byte of E0 needs A0..BF next, so E0 80 80, an overlong U+0000, is rejected; ED stops
    // at 9F to leave out the surrogates D800..DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    // A lead byte of F0 needs 90 or more next, since lower values would be overlong; F4 stops at
    // 8F, so nothing decodes past U+10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    text.remove_prefix(1);
    return kReplacementChar;
  }
  for (size_t i = 1; i <= more; ++i) {
    if (i >= text.size() || byte(i) < low || byte(i) > high) {
      // Only the bytes before the bad one are consumed, so the bad byte starts the next decode.
      text.remove_prefix(i);
      return kReplacementChar;
    }
    c = (c << 6) | (byte(i) & 0x3F);
    // Only the first continuation byte has the narrowed range.
    low = 0x80;
    high = 0xBF;
  }
  text.remove_prefix(more + 1);
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF are written as the replacement character.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}
