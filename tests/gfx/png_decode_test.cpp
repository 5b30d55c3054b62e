/*
 * Tests ReadPixmap decoding PNG bytes from a memory stream. These cover the pixmap format picked
 * for each colour type and bit depth, with interlaced files decoding to the same pixels. They also
 * check 4-byte row alignment, and that truncated, corrupt or oversized files yield null. Test
 * files come from MakePng, and some are then patched by hand with their checksums recomputed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "gfx/pixmap_loader.h"
#include "platform/memory_stream.h"
#include "tests/gfx/png_fixture.h"

namespace {

// Wraps the bytes in a TRamStream and decodes them.
std::shared_ptr<TPixmap> Decode(const std::vector<uint8_t>& bytes) {
  return ReadPixmap(TRamStream::Create(bytes.data(), static_cast<int>(bytes.size()), 1, 0));
}

// 3 x 2 8-bit RGB, with nine bytes per row.
PngSpec Rgb3x2(bool interlaced) {
  PngSpec s;
  s.width = 3;
  s.height = 2;
  s.interlaced = interlaced;
  s.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
  return s;
}

}  // namespace

// Rows of 9 bytes round up to a pitch of 12. Pixel (2, 1) is bytes 70, 80, 90, that is 0x46, 0x50,
// 0x5A.
TEST(PngDecode, RgbArrivesAsRgb888WithAlignedRows) {
  for (bool interlaced : {false, true}) {
    auto p = Decode(MakePng(Rgb3x2(interlaced)));
    ASSERT_NE(p, nullptr) << interlaced;
    EXPECT_EQ(p->format, PIX_RGB888);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    EXPECT_EQ(p->pitch, 12);
    EXPECT_EQ(p->ReadPixel(0, 0), 0xFF010203u);
    EXPECT_EQ(p->ReadPixel(2, 1), 0xFF46505Au);
  }
}

TEST(PngDecode, ColourTypesAndDepths) {
  // Palette entries past the tRNS list stay opaque: index 2 reads 0xFF. 16-bit samples keep their
  // high byte, so 0x1234 becomes 0x12. 2-bit grey scales by 0x55. A grey tRNS key makes matching
  // greys transparent and switches the output to RGBA.
  const struct {
    const char* what;
    PngSpec spec;
    int format;
    std::vector<uint32_t> pixels;  // ReadPixel along row 0
  } cases[] = {
      {"palette with tRNS",
       {4,
        1,
        8,
        PNG_COLOR_TYPE_PALETTE,
        false,
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {0, 128},
        {{0, 1, 2, 1}}},
       PIX_RGBA8888,
       {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x8000FF00}},
      {"2-bit palette without tRNS",
       {3,
        1,
        2,
        PNG_COLOR_TYPE_PALETTE,
        false,
        {{9, 8, 7}, {1, 2, 3}, {4, 5, 6}},
        {},
        {{0b00011000}}},
       PIX_RGB888,
       {0xFF090807, 0xFF010203, 0xFF040506}},
      {"16-bit RGB",
       {2,
        1,
        16,
        PNG_COLOR_TYPE_RGB,
        false,
        {},
        {},
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x7F}}},
       PIX_RGB888,
       {0xFF12569A, 0xFFFF0080}},
      {"16-bit RGBA",
       {1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, {}, {}, {{1, 0, 2, 0, 3, 0, 4, 0}}},
       PIX_RGBA8888,
       {0x04010203}},
      {"grey with alpha",
       {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {}, {}, {{0x40, 0xFF, 0xC0, 0x20}}},
       PIX_RGBA8888,
       {0xFF404040, 0x20C0C0C0}},
      {"grey",
       {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {}, {}, {{0x00, 0x99}}},
       PIX_I8,
       {0xFF000000, 0xFF999999}},
      {"2-bit grey scales up",
       {4, 1, 2, PNG_COLOR_TYPE_GRAY, false, {}, {}, {{0b00011011}}},
       PIX_I8,
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grey with a tRNS key",
       {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {}, {0x00, 0x10}, {{0x10, 0x11}}},
       PIX_RGBA8888,
       {0x00101010, 0xFF111111}},
  };
  for (const auto& c : cases) {
    auto bytes = MakePng(c.spec);
    ASSERT_FALSE(bytes.empty()) << c.what;
    auto p = Decode(bytes);
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(p->format, c.format) << c.what;
    // The expected pixel count doubles as the width check, so a wrong width fails before any pixel
    // is read.
    ASSERT_EQ(p->width, static_cast<int>(c.pixels.size())) << c.what;
    for (size_t x = 0; x < c.pixels.size(); ++x) {
      EXPECT_EQ(p->ReadPixel(static_cast<int>(x), 0), c.pixels[x]) << c.what << " pixel " << x;
    }
  }
}

// Every cut of a valid file, and damaged data, give null: no crash, no
// exception, nothing left behind.
TEST(PngDecode, TruncatedAndCorruptDataGiveNull) {
  // The sound file decodes first, so every failure below comes from the cut or damage alone.
  const auto good = MakePng(Rgb3x2(false));
  ASSERT_NE(Decode(good), nullptr);
  // Every strict prefix, the empty one included, must fail.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(Decode(cut), nullptr) << "cut at " << n << " of " << good.size();
  }

  std::vector<uint8_t> damaged = good;
  damaged[damaged.size() - 20] ^= 0x5A;  // inside IDAT: checksum no longer matches
  EXPECT_EQ(Decode(damaged), nullptr);

  const std::string text = "This is plainly not a PNG file at all.";
  EXPECT_EQ(Decode(std::vector<uint8_t>(text.begin(), text.end())), nullptr);
}

TEST(PngDecode, AbsurdDimensionsGiveNull) {
  const auto good = MakePng(Rgb3x2(false));
  // IHDR data starts at byte 16: width, height (big-endian); its CRC at 29.
  auto with_size = [&](uint32_t w, uint32_t h) {
    auto bytes = good;
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
      bytes[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    // The CRC covers the 4 type bytes plus 13 data bytes, starting at byte 12, so the rewritten
    // header stays valid apart from its size.
    uLong crc = crc32(0, &bytes[12], 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return bytes;
  };
  ASSERT_NE(Decode(with_size(3, 2)), nullptr) << "header rewriting itself is sound";
  // 30000 x 30000 RGB would need about 2.7e9 bytes of rows.
  EXPECT_EQ(Decode(with_size(30000, 30000)), nullptr);
  EXPECT_EQ(Decode(with_size(0x7FFFFFFF, 1)), nullptr);
}
