/*
 * Tests image settings and images without GL. These cover the default flags, the mask colour and
 * handles, null images, frames built through a recording driver, and cutting animation cells. The
 * defaults are global, so ImageDefaultsTest restores the flags, the mask colour and auto-centring
 * after each test.
 */
#include <gtest/gtest.h>

#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "recording_driver.h"

namespace {

// Black at both ends, 0xC86432 in the middle.
std::shared_ptr<TPixmap> Rgb3x1() {
  auto p = TPixmap::Create(3, 1, PIX_RGB888, 4);
  p->WritePixel(0, 0, 0xFF000000);
  p->WritePixel(1, 0, 0xFFC86432);
  p->WritePixel(2, 0, 0xFF000000);
  return p;
}

class ImageDefaultsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDefaultImageFlags(IMAGE_MASKED | IMAGE_FILTERED);
    SetImageMaskColour(0, 0, 0);
    SetAutoCentreImages(0);
  }
};

}  // namespace

TEST_F(ImageDefaultsTest, DefaultFlagsMaskAndHandles) {
  // 3 is the IMAGE_MASKED | IMAGE_FILTERED that TearDown restores.
  EXPECT_EQ(GetDefaultImageFlags(), 3);
  SetDefaultImageFlags(11);
  // -1 is ignored and leaves the flags at 11.
  SetDefaultImageFlags(-1);
  EXPECT_EQ(GetDefaultImageFlags(), 11);

  // Flags -1 takes the default flags, 11 here.
  auto image = LoadImageResource(Rgb3x1(), -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->flags, 11);
  EXPECT_EQ(image->handle_x, 0.0f) << "auto-centre is off at first";
  ASSERT_EQ(image->pixmaps[0]->format, PIX_RGBA8888) << "masked on load";
  // The masked black pixel gets alpha 0 and reads back with its neighbour's colour, not black.
  EXPECT_EQ(image->pixmaps[0]->ReadPixel(0, 0), 0x00C86432u);
  EXPECT_EQ(image->pixmaps[0]->ReadPixel(1, 0), 0xFFC86432u);

  // Unmasked images keep their pixmap as given.
  auto plain = LoadImageResource(Rgb3x1(), IMAGE_FILTERED);
  EXPECT_EQ(plain->pixmaps[0]->format, PIX_RGB888);

  // Another mask colour picks other pixels.
  SetImageMaskColour(0xC8, 0x64, 0x32);
  auto other = LoadImageResource(Rgb3x1(), IMAGE_MASKED);
  // With the mask set to the middle colour, the middle pixel turns clear and the black ends stay
  // opaque.
  EXPECT_EQ(other->pixmaps[0]->ReadPixel(1, 0) >> 24, 0u);
  EXPECT_EQ(other->pixmaps[0]->ReadPixel(0, 0) >> 24, 255u);

  auto blank = CreateBlankImage(31, 33, 2, IMAGE_FILTERED);
  // A blank image gets IMAGE_DYNAMIC added to the given flags.
  EXPECT_EQ(blank->flags, IMAGE_FILTERED | IMAGE_DYNAMIC);
  EXPECT_EQ(blank->frames.size(), 2u);
  CentreImageHandle(blank);
  // Centring uses half the size: 31 / 2 and 33 / 2.
  EXPECT_EQ(blank->handle_x, 15.5f);
  EXPECT_EQ(blank->handle_y, 16.5f);
  SetImageHandle(blank, 1, 2);
  EXPECT_EQ(blank->handle_y, 2.0f);
  EXPECT_EQ(ImageWidth(blank), 31);
  EXPECT_EQ(ImageHeight(blank), 33);

  SetAutoCentreImages(1);
  EXPECT_EQ(CreateBlankImage(10, 4)->handle_x, 5.0f);
}

TEST(Image, MissingResourceGivesNull) {
  EXPECT_FALSE(LoadImageResource("incbin::no such image.png"));
  EXPECT_FALSE(LoadImageResource(std::shared_ptr<TPixmap>(), -1));
  // Drawing null is harmless.
  DrawImageFrame(nullptr, 0, 0, 0);
  EXPECT_EQ(ImageWidth(nullptr), 0);
}

TEST(Image, FailedTextureIsRetriedAndWritingDropsTheFrame) {
  auto driver = std::make_shared<TRecordingDriver>();
  SetGraphicsDriver(driver, 0);
  ASSERT_TRUE(OpenGraphics(64, 64, 0, 0));
  auto image = CreateBlankImage(4, 4, 1, 0);
  driver->Clear();
  // The driver makes no frame, so Frame(0) gives null, keeps seqs at 0 and tries again on the next
  // call.
  EXPECT_FALSE(image->Frame(0));
  EXPECT_EQ(image->seqs[0], 0);
  EXPECT_FALSE(image->Frame(0));
  EXPECT_EQ(driver->log, (std::vector<std::string>{"CreateFrame 8", "CreateFrame 8"}));

  struct Frame : TImageFrame {
    void Draw(float, float, float, float, float, float) override {}
  };
  driver->frame_result = std::make_shared<Frame>();
  driver->Clear();
  EXPECT_EQ(image->Frame(0), driver->frame_result);
  EXPECT_EQ(image->Frame(0), driver->frame_result);
  EXPECT_EQ(driver->log.size(), 1u) << "built once, then reused";
  EXPECT_EQ(image->seqs[0], GraphicsSeq());

  image->Lock(0, 1, 0);
  EXPECT_TRUE(image->frames[0]) << "reading keeps the texture";
  // Only a write lock (last argument 1) drops the frame and resets its sequence to 0.
  auto pixels = image->Lock(0, 1, 1);
  EXPECT_EQ(pixels->format, PIX_RGBA8888);
  EXPECT_FALSE(image->frames[0]);
  EXPECT_EQ(image->seqs[0], 0);

  CloseGraphics(PrimaryGraphics());
  SetGraphicsDriver(nullptr, 0);
}

TEST(Image, LoadAnimCutsCellsRowByRow) {
  auto sheet = TPixmap::Create(4, 4, PIX_RGBA8888, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sheet->WritePixel(x, y, 0xFF000000u | (y * 4 + x));
  // Cells of 2x2 are counted row by row, so cell 1 starts at (2, 0), cell 2 at (0, 2) and cell 3
  // at (2, 2). Pixel values y * 4 + x give 2, 13 and 10.
  auto anim = TImage::LoadAnim(sheet, 2, 2, 1, 3, 0, 0, 0, 0);
  ASSERT_TRUE(anim);
  ASSERT_EQ(anim->pixmaps.size(), 3u);
  EXPECT_EQ(anim->pixmaps[0]->ReadPixel(0, 0) & 0xFF, 2u);
  EXPECT_EQ(anim->pixmaps[1]->ReadPixel(1, 1) & 0xFF, 13u);
  EXPECT_EQ(anim->pixmaps[2]->ReadPixel(0, 0) & 0xFF, 10u);
  // Starting at cell 2, three cells need a cell 4, which the 4x4 sheet lacks, so the load returns
  // null.
  EXPECT_FALSE(TImage::LoadAnim(sheet, 2, 2, 2, 3, 0, 0, 0, 0)) << "runs past the sheet";
}
