#pragma once
// The program's text is UTF-8. Names come from the command line, the login
// and files written by anyone, so any bytes must decode to something sound.

#include <string>
#include <string_view>

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Takes one character off the front of a non-empty `text`. Bytes that are
// not UTF-8 (a stray continuation, a sequence cut short, an overlong form, a
// surrogate, past U+10FFFF) give kReplacementChar once for the longest start
// of a sequence they make, so the bytes after it decode as themselves.
char32_t NextUtf8Char(std::string_view& text);

void AppendUtf8(std::string& out, char32_t c);

// Marks drawn onto the character before them (accents, variation selectors):
// one character with it to a reader.
bool IsCombiningMark(char32_t c);
