// PNG files built to cost memory: chunks and headers that claim far more
// than the file holds are refused without allocating what they claim.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "gfx/pixmap_loader.h"
#include "platform/memory_stream.h"
#include "tests/gfx/png_fixture.h"
#include "tests/platform/peak_memory.h"

namespace {

std::shared_ptr<TPixmap> Decode(const std::vector<uint8_t>& bytes) {
  return ReadPixmap(TRamStream::Create(bytes.data(), static_cast<int>(bytes.size()), 1, 0));
}

void PutBig32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A chunk whose length field says `claimed` while `data` follows, with a
// correct checksum over what is there.
std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data,
                           uint32_t claimed) {
  std::vector<uint8_t> out(12 + data.size());
  PutBig32(out.data(), claimed);
  std::copy(type.begin(), type.end(), out.begin() + 4);
  std::copy(data.begin(), data.end(), out.begin() + 8);
  const uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(4 + data.size()));
  PutBig32(out.data() + 8 + data.size(), static_cast<uint32_t>(crc));
  return out;
}

// `chunk` placed right after the header chunk (8 signature + 25 IHDR bytes).
std::vector<uint8_t> WithChunkAfterHeader(std::vector<uint8_t> png,
                                          const std::vector<uint8_t>& chunk) {
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

PngSpec Rgb2x2() {
  PngSpec s;
  s.width = 2;
  s.height = 2;
  s.rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 9, 9}};
  return s;
}

TEST(PngHostile, TextChunkClaimingGigabytesIsRefusedInLittleMemory) {
  const std::string path = std::string(QK_SOURCE_DIR) + "/tests/fixtures/png_text_len_2g.png";
  const int growth = PeakGrowthMiB([&] {
    if (ReadPixmap(path)) _exit(251);  // a pixmap would be a failure too
  });
  EXPECT_GE(growth, 0);
  EXPECT_LT(growth, 32) << "MiB of peak growth for a 44-byte file";
}

TEST(PngHostile, AncillaryChunksAreSkippedAndTheImageStillDecodes) {
  const auto good = MakePng(Rgb2x2());
  const std::vector<uint8_t> big(3 << 20, 'x');  // beyond what any kept chunk may take
  std::vector<uint8_t> text = big;
  text[1] = 0;  // keyword "x", then the text
  for (const auto& chunk : {Chunk("tEXt", text, static_cast<uint32_t>(text.size())),
                            Chunk("zTXt", {'k', 0, 0, 1, 2, 3}, 6),
                            Chunk("iCCP", big, static_cast<uint32_t>(big.size())),
                            Chunk("quAk", big, static_cast<uint32_t>(big.size()))}) {
    const auto pixmap = Decode(WithChunkAfterHeader(good, chunk));
    ASSERT_NE(pixmap, nullptr) << std::string(chunk.begin() + 4, chunk.begin() + 8);
    EXPECT_EQ(pixmap->ReadPixel(0, 0), static_cast<int>(0xFFFF0000));
    EXPECT_EQ(pixmap->ReadPixel(1, 1), static_cast<int>(0xFF090909));
  }
}

TEST(PngHostile, ChunksAndHeadersClaimingMoreThanTheFileHoldsAreRefused) {
  const auto good = MakePng(Rgb2x2());
  // A header of 16384 x 16384 16-bit RGBA pixels (2 GiB of rows) ahead of
  // the few bytes of the small image's data.
  auto huge = good;
  const uint8_t ihdr[13] = {0, 0, 0x40, 0, 0, 0, 0x40, 0, 16, 6, 0, 0, 0};
  std::copy(ihdr, ihdr + 13, huge.begin() + 16);
  PutBig32(&huge[29], static_cast<uint32_t>(crc32(0, &huge[12], 17)));

  const std::vector<std::vector<uint8_t>> cases = {
      huge,
      WithChunkAfterHeader(good, Chunk("tEXt", {'k', 0, 'v'}, 0x7FFFFFFE)),
      WithChunkAfterHeader(good, Chunk("quAk", {1, 2, 3}, 0x7FFFFFFE)),
      WithChunkAfterHeader(good, Chunk("PLTE", {1, 2, 3}, 0x7FFFFFFE)),
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const int growth = PeakGrowthMiB([&] {
      if (Decode(cases[i])) _exit(251);
    });
    EXPECT_GE(growth, 0) << "case " << i;
    EXPECT_LT(growth, 32) << "case " << i;
  }
}

}  // namespace
