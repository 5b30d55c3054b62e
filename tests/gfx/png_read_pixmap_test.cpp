/*
 * Checks that ReadPixmap decodes one small PNG from a file path, an embedded resource and a
 * caller's stream, and that it returns null for missing inputs and for stream errors raised during
 * a decode. SmallPng builds the 2x2 image every test uses. TagLoader is registered ahead of the
 * PNG loader and reads five bytes from any data it is given, so the PNG decode only succeeds if
 * the chain rewinds before each loader. ThrowingStream hands out its first 40 bytes and then
 * throws, which cuts a decode off partway.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "gfx/pixmap_loader.h"
#include "platform/embedded_resources.h"
#include "platform/memory_stream.h"
#include "tests/gfx/png_fixture.h"
#include "tests/platform/stream_test_dir.h"

namespace {

std::vector<uint8_t> SmallPng() {
  PngSpec s;
  s.width = 2;
  s.height = 2;
  // Three bytes per pixel: the top row is red then green, the bottom row is blue then grey 9. The
  // assertions read them back as 0xAARRGGBB with alpha 0xFF, so pixel (0,1), which is blue, reads
  // 0xFF0000FF.
  s.rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 9, 9}};
  return MakePng(s);
}

// Answers only for data that starts with "QKPIX"; throws a stream error for
// "QKBAD". Either way it has read ahead, so later loaders depend on the
// chain seeking back.
class TagLoader : public TPixmapLoader {
 public:
  std::shared_ptr<TPixmap> LoadPixmap(TStream& stream) override {
    char tag[5] = {};
    // Five bytes are read whatever the data is, so the stream has moved on even when this loader
    // declines.
    stream.ReadBytes(tag, 5);
    // Counted before the QKBAD throw, so a refused stream still adds to calls.
    ++calls;
    if (std::memcmp(tag, "QKBAD", 5) == 0) throw TStreamReadException();
    if (std::memcmp(tag, "QKPIX", 5) != 0) return nullptr;
    return TPixmap::Create(1, 1, PIX_A8, 4);
  }
  int calls = 0;
};

class ThrowingStream : public TStream {
 public:
  explicit ThrowingStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int Pos() override { return pos_; }
  int Size() override { return static_cast<int>(bytes_.size()); }
  int Seek(int p) override { return pos_ = p; }
  int Read(void* buf, int count) override {
    // Reads succeed until the position reaches 40. After that every call throws, so a decoder that
    // needs more than 40 bytes sees a failure in the middle of its work.
    if (pos_ >= 40) throw TStreamReadException();
    // Clamps the read so that it stops at byte 40. A read at position 33 asking for 20 bytes
    // returns 7.
    int n = std::min(count, 40 - pos_);
    std::memcpy(buf, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  int Close() override {
    closed = true;
    return 0;
  }
  bool closed = false;

 private:
  std::vector<uint8_t> bytes_;
  int pos_ = 0;
};

}  // namespace

TEST(PngReadPixmap, FromFilesResourcesAndStreams) {
  const auto png = SmallPng();
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Images");
  dir.Write("Images/small.png", png);

  // The file was written as "Images/small.png", so this lookup only succeeds if letter case and
  // backslash separators are folded.
  auto from_file = ReadPixmap(dir / "images\\SMALL.png");
  ASSERT_NE(from_file, nullptr);
  EXPECT_EQ(from_file->ReadPixel(1, 1), 0xFF090909u);

  static const std::vector<uint8_t> blob = png;  // resources live as long as the program
  // Registration stores the blob's pointer rather than a copy, which is why blob is static.
  RegisterEmbeddedResource("png_read_pixmap_small.png", blob.data(), static_cast<int>(blob.size()));
  auto from_resource = ReadPixmap("incbin::png_read_pixmap_small.png");
  ASSERT_NE(from_resource, nullptr);
  EXPECT_EQ(from_resource->ReadPixel(0, 1), 0xFF0000FFu);

  // A stream handed in is read from where it stands and left open.
  std::vector<uint8_t> prefixed = {0xAA, 0xBB};
  prefixed.insert(prefixed.end(), png.begin(), png.end());
  auto stream = TBankStream::Create(prefixed);
  // Skips the two prefix bytes, so the PNG signature is the next thing the decoder reads.
  stream->Seek(2);
  auto from_stream = ReadPixmap(stream);
  ASSERT_NE(from_stream, nullptr);
  EXPECT_EQ(from_stream->ReadPixel(0, 0), 0xFFFF0000u);
  stream->Seek(0);
  EXPECT_EQ(stream->ReadByte(), 0xAA) << "still open";

  EXPECT_EQ(ReadPixmap(dir / "missing.png"), nullptr);
  // A path that exists but is a directory also yields null rather than an error.
  EXPECT_EQ(ReadPixmap(dir.path()), nullptr) << "a directory";
  EXPECT_EQ(ReadPixmap("incbin::no_such_resource.png"), nullptr);
  EXPECT_EQ(ReadPixmap(std::shared_ptr<TStream>()), nullptr);
}

TEST(PngReadPixmap, StreamErrorsInsideADecodeAreARefusal) {
  auto stream = std::make_shared<ThrowingStream>(SmallPng());
  std::shared_ptr<TPixmap> result;
  // The exception from ThrowingStream must not escape ReadPixmap; it is reported as a null result.
  EXPECT_NO_THROW(result = ReadPixmap(std::shared_ptr<TStream>(stream)));
  EXPECT_EQ(result, nullptr);
}

TEST(PngReadPixmap, LoadersAreTriedNewestFirstFromTheSamePosition) {
  auto tag = std::make_shared<TagLoader>();
  RegisterPixmapLoader(tag);
  // The newest registration becomes the head of the chain that PixmapLoaders returns.
  EXPECT_EQ(PixmapLoaders(), tag);

  auto png = SmallPng();
  auto p = ReadPixmap(TRamStream::Create(png.data(), static_cast<int>(png.size()), 1, 0));
  ASSERT_NE(p, nullptr) << "PNG loader saw the data from its start";
  EXPECT_EQ(p->format, PIX_RGB888);
  // TagLoader consumed five bytes, yet the PNG loader decoded the image, so the stream was rewound
  // between loaders.
  EXPECT_EQ(tag->calls, 1);

  const char mine[] = "QKPIX";
  auto own = ReadPixmap(TRamStream::Create(mine, 5, 1, 0));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->format, PIX_A8);

  const char bad[] = "QKBAD";
  EXPECT_EQ(ReadPixmap(TRamStream::Create(bad, 5, 1, 0)), nullptr);
  // The count covers three reads: PNG, QKPIX and QKBAD. The QKBAD throw ends that read with null
  // and not an exception.
  EXPECT_EQ(tag->calls, 3);
}
