// UTF-8 decoding of any bytes: what is UTF-8 reads as itself, what is not
// becomes one replacement per broken sequence and never swallows what follows.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u32string Decode(std::string_view bytes) {
  std::u32string chars;
  while (!bytes.empty()) chars += NextUtf8Char(bytes);
  return chars;
}

}  // namespace

TEST(Utf8, DecodesCharactersAndReplacesEachBrokenSequenceOnce) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string chars;
  } cases[] = {
      {"ASCII", "Ada 1", U"Ada 1"},
      {"two-byte letters", "Zo\xC3\xAB J\xC3\xBCrgen \xC5\x81ukasz", U"Zoë Jürgen Łukasz"},
      {"three-byte letters", "\xE5\xB0\x8F\xE6\x98\x8E", U"小明"},
      {"four-byte", "\xF0\x9F\x9A\x80!", U"\U0001F680!"},
      {"the ends of each length", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       U"\u0080\u07FF\u0800\uFFFF\U0010FFFF"},
      {"a Latin-1 byte among ASCII", "J\xFCrgen", U"J\uFFFDrgen"},
      {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
      {"a sequence cut short by ASCII", "\xE5\xB0z", U"\uFFFDz"},
      {"a sequence cut short by the end", "ok\xF0\x9F\x9A", U"ok\uFFFD"},
      {"a lead byte after a cut sequence", "\xC3\xC3\xAB", U"\uFFFDë"},
      {"overlong forms", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes no UTF-8 ever has", "\xF5\xFE\xFF", U"\uFFFD\uFFFD\uFFFD"},
      {"a nul byte is a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.chars) << c.what;
}

TEST(Utf8, EncodesWhatItDecodes) {
  std::string text;
  for (const char32_t c : std::u32string(U"a\u00EB\u0141\u5C0F\U0001F680\U0010FFFF"))
    AppendUtf8(text, c);
  EXPECT_EQ(text, "a\xC3\xAB\xC5\x81\xE5\xB0\x8F\xF0\x9F\x9A\x80\xF4\x8F\xBF\xBF");
  // What cannot be UTF-8 is written as the replacement, never as bytes that
  // would decode to something else.
  for (const char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    AppendUtf8(out, bad);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << static_cast<uint32_t>(bad);
  }
}
