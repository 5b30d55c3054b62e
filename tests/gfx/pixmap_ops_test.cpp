/*
 * Tests TPixmap basics. These cover pitch, capacity and alignment from Create; per-format byte and
 * alpha tables; and the byte layout used by WritePixel and ReadPixel. Convert and ConvertPixelRun
 * are checked against pixel-by-pixel access. Window shares its parent's memory and keeps the
 * parent alive through _source. Copy is deep, Paste converts formats, and ClearPixels writes only
 * each row's pixel bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gfx/pixmap.h"

namespace {

// These six formats are swept pair by pair in the conversion test; other format numbers are
// checked only through the tables.
constexpr int kFormats[] = {PIX_I8, PIX_A8, PIX_BGR888, PIX_RGB888, PIX_BGRA8888, PIX_RGBA8888};

}  // namespace

// Pitch is width * bytes per pixel rounded up to the alignment: 31 * 3 = 93 becomes 96 at align 4,
// and 5 * 3 = 15 becomes 16 at align 8.
TEST(PixmapOps, PitchCapacityAndAlignment) {
  const struct {
    int width, height, format, align, pitch;
  } cases[] = {
      {31, 1, PIX_RGB888, 4, 96}, {31, 1, PIX_RGBA8888, 4, 124}, {31, 2, PIX_I8, 4, 32},
      {31, 2, PIX_I8, 1, 31},     {5, 3, PIX_BGR888, 8, 16},     {0, 4, PIX_A8, 4, 0},
  };
  for (const auto& c : cases) {
    auto p = TPixmap::Create(c.width, c.height, c.format, c.align);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pitch, c.pitch) << c.width << " fmt " << c.format << " align " << c.align;
    EXPECT_EQ(p->capacity, c.pitch * c.height);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p->pixels) % 16, 0u);
    // PixelPtr(x, y) is pixels + y * pitch + x * bytes per pixel.
    EXPECT_EQ(p->PixelPtr(2, 1), p->pixels + c.pitch + 2 * BytesPerPixel(c.format));
  }
  // Format 0 has zero bytes per pixel, so it is refused, as is a negative width.
  EXPECT_EQ(TPixmap::Create(4, 4, 0, 4), nullptr);
  EXPECT_EQ(TPixmap::Create(-1, 4, PIX_I8, 4), nullptr);
}

TEST(PixmapOps, FormatTables) {
  // Indexed by format number 0..12; alpha gives the alpha bits per pixel.
  const int bpp[] = {0, 1, 1, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};
  const int alpha[] = {0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 8, 0, 0};
  for (int f = 0; f <= 12; ++f) {
    EXPECT_EQ(BytesPerPixel(f), bpp[f]) << f;
    EXPECT_EQ(AlphaBits(f), alpha[f]) << f;
  }
  EXPECT_EQ(BytesPerPixel(13), 0);
  EXPECT_FALSE(FormatHasAlpha(PIX_RGB888));
  EXPECT_TRUE(FormatHasAlpha(PIX_A8));
}

TEST(PixmapOps, PixelsInEachFormat) {
  // A = 0x80, R = 0xC0, G = 0x80, B = 0x40.
  const uint32_t argb = 0x80C08040;
  // I8 stores the mean of R, G and B, (0xC0 + 0x80 + 0x40) / 3 = 0x80, and reads back opaque grey.
  // A8 stores only alpha and reads back white. The three-byte formats drop alpha and read back
  // 0xFF.
  const struct {
    int format;
    uint8_t memory[4];
    uint32_t read_back;
  } cases[] = {
      {PIX_I8, {0x80}, 0xFF808080},
      {PIX_A8, {0x80}, 0x80FFFFFF},
      {PIX_BGR888, {0x40, 0x80, 0xC0}, 0xFFC08040},
      {PIX_RGB888, {0xC0, 0x80, 0x40}, 0xFFC08040},
      {PIX_BGRA8888, {0x40, 0x80, 0xC0, 0x80}, 0x80C08040},
      {PIX_RGBA8888, {0xC0, 0x80, 0x40, 0x80}, 0x80C08040},
  };
  for (const auto& c : cases) {
    auto p = TPixmap::Create(3, 2, c.format, 4);
    p->ClearPixels(0);
    p->WritePixel(1, 1, argb);
    EXPECT_EQ(std::memcmp(p->PixelPtr(1, 1), c.memory, BytesPerPixel(c.format)), 0) << c.format;
    EXPECT_EQ(p->ReadPixel(1, 1), c.read_back) << c.format;
    // Pixel (0, 1) was cleared to 0, so its colour bits are 0 in every format except A8, which
    // always reads as white.
    EXPECT_EQ(p->ReadPixel(0, 1) & 0x00FFFFFF, c.format == PIX_A8 ? 0xFFFFFFu : 0u);
  }
}

// Converting must agree with reading a pixel and writing it in the other
// format, for every pair; rows longer than one scratch chunk included.
TEST(PixmapOps, ConvertAgreesWithPixelAccessForEveryPair) {
  const int w = 700;
  for (int from : kFormats) {
    auto src = TPixmap::Create(w, 2, from, 4);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < w; ++x) {
        // The multiplier wraps in unsigned arithmetic, giving each pixel scattered ARGB values,
        // alpha included.
        src->WritePixel(x, y, static_cast<uint32_t>(x * 2654435761u + y * 40503u));
      }
    }
    for (int to : kFormats) {
      auto dst = src->Convert(to);
      ASSERT_NE(dst, nullptr);
      ASSERT_EQ(dst->format, to);
      // A 1 x 1 pixmap in the target format is the reference: write the source pixel, read it
      // back, compare.
      auto expect = TPixmap::Create(1, 1, to, 4);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < w; ++x) {
          expect->WritePixel(0, 0, src->ReadPixel(x, y));
          ASSERT_EQ(dst->ReadPixel(x, y), expect->ReadPixel(0, 0))
              << from << " -> " << to << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PixmapOps, ConvertPixelRunThroughRgba) {
  const uint8_t bgr[] = {10, 20, 30, 40, 50, 60};
  uint8_t out[8] = {};
  // BGR bytes 10, 20, 30 become R 30, G 20, B 10, with alpha 255 added.
  ConvertPixelRun(bgr, PIX_BGR888, out, PIX_RGBA8888, 2);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
            (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
  uint8_t grey[2] = {};
  ConvertPixelRun(bgr, PIX_BGR888, grey, PIX_I8, 2);
  EXPECT_EQ(grey[0], 20);  // (30 + 20 + 10) / 3
  EXPECT_EQ(grey[1], 50);
  const uint8_t a8[] = {0x33};
  // A8 converts to white carrying the stored alpha.
  ConvertPixelRun(a8, PIX_A8, out, PIX_BGRA8888, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 255, 255, 0x33}));
}

TEST(PixmapOps, WindowSharesMemoryAndKeepsItsParentAlive) {
  auto parent = TPixmap::Create(8, 6, PIX_RGBA8888, 4);
  parent->ClearPixels(0xFF000000);
  // A 4 x 2 window at (2, 3) of the 8 x 6 parent; capacity -1 and the shared pitch mark it as not
  // owning its rows.
  auto win = parent->Window(2, 3, 4, 2);
  EXPECT_EQ(win->capacity, -1);
  EXPECT_EQ(win->pitch, parent->pitch);
  EXPECT_EQ(win->_source, parent);
  win->WritePixel(0, 0, 0xFF112233);
  EXPECT_EQ(parent->ReadPixel(2, 3), 0xFF112233u);

  // Clearing a window touches only the window.
  win->ClearPixels(0);
  EXPECT_EQ(parent->ReadPixel(2, 3), 0u);
  EXPECT_EQ(parent->ReadPixel(5, 4), 0u);
  EXPECT_EQ(parent->ReadPixel(1, 3), 0xFF000000u);
  EXPECT_EQ(parent->ReadPixel(6, 4), 0xFF000000u);
  EXPECT_EQ(parent->ReadPixel(2, 5), 0xFF000000u);

  // The window's _source reference alone keeps the parent alive until the window is released.
  std::weak_ptr<TPixmap> weak = parent;
  parent.reset();
  EXPECT_FALSE(weak.expired());
  win->WritePixel(3, 1, 0x01020304);
  EXPECT_EQ(win->ReadPixel(3, 1), 0x01020304u);
  win.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(PixmapOps, CopyIsDeepAndPasteConverts) {
  // Align 1 gives this source a pitch of 9; Copy still lays rows out with pitch 12.
  auto src = TPixmap::Create(3, 2, PIX_RGB888, 1);
  src->ClearPixels(0xFF0A0B0C);
  auto copy = src->Copy();
  EXPECT_EQ(copy->pitch, 12) << "copies use align 4";
  src->WritePixel(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(copy->ReadPixel(0, 0), 0xFF0A0B0Cu);

  auto dst = TPixmap::Create(5, 4, PIX_BGRA8888, 4);
  dst->ClearPixels(0);
  // The 3 x 2 source lands on x 2..4, y 1..2, converted to BGRA with alpha 255; pixels outside
  // stay 0.
  dst->Paste(*src, 2, 1);
  EXPECT_EQ(dst->ReadPixel(2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(dst->ReadPixel(4, 2), 0xFF0A0B0Cu);
  EXPECT_EQ(dst->ReadPixel(1, 1), 0u);
  EXPECT_EQ(dst->ReadPixel(2, 3), 0u);
}

TEST(PixmapOps, ClearPixels) {
  auto grey = TPixmap::Create(3, 3, PIX_I8, 4);
  grey->ClearPixels(0xFF1E3C5A);  // (30 + 60 + 90) / 3
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(grey->PixelPtr(x, y)[0], 60);
  }
  auto rgb = TPixmap::Create(2, 2, PIX_RGB888, 4);
  // Formats without alpha store no alpha, so they read back 0xFF whatever was cleared in.
  rgb->ClearPixels(0x00FF8000);
  EXPECT_EQ(rgb->ReadPixel(1, 1), 0xFFFF8000u);
  rgb->ClearPixels(0);
  EXPECT_EQ(rgb->ReadPixel(1, 1), 0xFF000000u);

  uint8_t memory[2 * 6];
  std::memset(memory, 0xEE, sizeof memory);
  // A static pixmap over caller memory with pitch 6 but rows of 2 bytes; clearing writes bytes 0,
  // 1, 6 and 7 only.
  auto stat = TPixmap::CreateStatic(memory, 2, 2, 6, PIX_A8);
  stat->ClearPixels(0);
  EXPECT_EQ(memory[0], 0);
  EXPECT_EQ(memory[7], 0);
  EXPECT_EQ(memory[2], 0xEE) << "bytes past the row stay";
}
