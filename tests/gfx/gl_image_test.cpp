/*
 * Checks that images loaded through the GL 2D driver become textures whose sides are powers of
 * two. The spare edge repeats the image's last column and row, and u1/v1 cover only the image's
 * own part. The image flags choose the filter and mipmap settings. Sprite builds the source
 * pixmap, GLFrame fetches an image's GL frame, and TexParam, LevelParam and Texels query whichever
 * texture is bound to GL_TEXTURE_2D, so each test binds frame.name first. Later tests cover
 * rebuilds after a reopen, turning about the handle, a reused texture name and writes through
 * Lock.
 */
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "gfx/gl/gl_image_frame.h"
#include "gfx/image.h"
#include "gl_surface.h"

namespace {

// Black border one pixel wide around colour stripes: red left half, green
// right half.
std::shared_ptr<TPixmap> Sprite(int w, int h) {
  auto p = TPixmap::Create(w, h, PIX_RGB888, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // Colours are ARGB. For w = 31, w / 2 = 15, so columns 1..14 are red, 15..29 green, and 0
      // and 30 are the opaque black border.
      p->WritePixel(x, y, border ? 0xFF000000u : x < w / 2 ? 0xFFFF0000u : 0xFF00FF00u);
    }
  }
  return p;
}

TGLImageFrame& GLFrame(const std::shared_ptr<TImage>& image) {
  // Frame(0) builds or fetches the frame. The cast gives null for a frame of another type, and the
  // throw turns that into a test failure instead of a null dereference.
  auto frame = std::dynamic_pointer_cast<TGLImageFrame>(image->Frame(0));
  if (!frame) throw std::runtime_error("no GL frame");
  return *frame;
}

GLint TexParam(GLenum pname) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

GLint LevelParam(int level, GLenum pname) {
  GLint v = 0;
  // GL reports width 0 for a level that was never given an image, which is how the tests check
  // that no level exists past the expected ones.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &v);
  return v;
}

// Texels of the bound texture's level 0.
std::vector<uint32_t> Texels(int w, int h) {
  std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Reads the whole of level 0 at the texture's padded size, so w and h must be the texture's
  // size, not the image's, or the vector is too small.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

}  // namespace

TEST_F(GLSurfaceTest, MaskedOddSizedImagePadsToPowersOfTwoAndKeepsBlackTransparent) {
  auto image = LoadImageResource(Sprite(31, 33), 11);
  TGLImageFrame& frame = GLFrame(image);
  // 31 pads to 32 and 33 pads to 64, so u1 = 31/32 and v1 = 33/64.
  EXPECT_EQ(frame.u1, 31.0f / 32.0f);
  EXPECT_EQ(frame.v1, 33.0f / 64.0f);
  // The frame records the graphics sequence it was built under.
  EXPECT_EQ(frame.seq, GraphicsSeq());

  glBindTexture(GL_TEXTURE_2D, frame.name);
  EXPECT_EQ(LevelParam(0, GL_TEXTURE_WIDTH), 32);
  EXPECT_EQ(LevelParam(0, GL_TEXTURE_HEIGHT), 64);
  EXPECT_EQ(LevelParam(1, GL_TEXTURE_WIDTH), 0) << "no mipmaps";
  EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  const auto texels = Texels(32, 64);
  auto at = [&](int x, int y) { return texels[static_cast<size_t>(y) * 32 + x]; };
  // Padding column 31 must copy image column 30 in each image row, so linear filtering at the
  // right edge only meets the image's own colours.
  for (int y = 0; y < 33; ++y) EXPECT_EQ(at(31, y), at(30, y)) << "column smear, row " << y;
  for (int x = 0; x < 31; ++x) EXPECT_EQ(at(x, 33), at(x, 32)) << "row smear, column " << x;
  EXPECT_EQ(at(31, 33), at(30, 32));
  glBindTexture(GL_TEXTURE_2D, 0);
  // Called after binding textures directly, before drawing through the driver again.
  GLDraw2DDriver()->ResetGLContext(CurrentGraphics());
  TDraw2DGraphics::Current()->Validate();

  // Drawn 1:1 under the mask blend on a blue ground: the black border leaves
  // the ground alone.
  SetClsColor(0, 0, 255);
  Cls();
  SetBlend(BLEND_MASK);
  DrawImageFrame(image, 100, 100, 0);
  // (100, 100) and (130, 132) are border texels (x 0 and x 30, y 32). Under the mask blend they
  // leave the blue ground showing.
  EXPECT_EQ(PixelAt(100, 100), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(130, 132), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(101, 101), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(129, 131), (Rgb{0, 255, 0}));
  // Column 131 maps to padding texel 31, which lies past u1 and must not be drawn.
  EXPECT_EQ(PixelAt(131, 116), (Rgb{0, 0, 255})) << "nothing past the image";
}

TEST_F(GLSurfaceTest, TextureSizesFollowPowersOfTwo) {
  const struct {
    int w, h, tex_w, tex_h;
    float u1, v1;
  } cases[] = {
      {640, 480, 1024, 512, 0.625f, 0.9375f}, {64, 64, 64, 64, 1, 1}, {1, 3, 1, 4, 1, 0.75f}};
  for (const auto& c : cases) {
    auto image = LoadImageResource(Sprite(c.w, c.h), IMAGE_FILTERED);
    TGLImageFrame& frame = GLFrame(image);
    EXPECT_EQ(frame.u1, c.u1) << c.w << "x" << c.h;
    EXPECT_EQ(frame.v1, c.v1) << c.w << "x" << c.h;
    glBindTexture(GL_TEXTURE_2D, frame.name);
    EXPECT_EQ(LevelParam(0, GL_TEXTURE_WIDTH), c.tex_w);
    EXPECT_EQ(LevelParam(0, GL_TEXTURE_HEIGHT), c.tex_h);
  }
  GLDraw2DDriver()->ResetGLContext(CurrentGraphics());
}

TEST(TextureSize, HalvesUntilAcceptedAndGivesUpAtOne) {
  int w = 600, h = 300;
  // Both sides shrink together, so the 2:1 ratio of 600x300 ends as 256x128, the first
  // power-of-two pair the callback accepts.
  FitTextureSize(w, h, [](int tw, int th) { return tw <= 256 && th <= 256; });
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 128);
  w = 1, h = 1000;
  // The width is already 1 and stays there while the height alone comes down to 64.
  FitTextureSize(w, h, [](int, int th) { return th <= 64; });
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 64);
  w = 5, h = 5;
  try {
    // A callback that accepts nothing must end in this runtime_error, not an endless loop.
    FitTextureSize(w, h, [](int, int) { return false; });
    FAIL() << "no size accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unable to calculate tex size");
  }
}

TEST_F(GLSurfaceTest, MipmappedImagesGetEveryLevel) {
  auto image = LoadImageResource(Sprite(8, 2), IMAGE_MIPMAPPED);
  TGLImageFrame& frame = GLFrame(image);
  glBindTexture(GL_TEXTURE_2D, frame.name);
  EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
  // Each side halves but stops at 1, so 8x2 gives 4x1, then 2x1, then 1x1.
  const int sizes[][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(LevelParam(level, GL_TEXTURE_WIDTH), sizes[level][0]) << level;
    EXPECT_EQ(LevelParam(level, GL_TEXTURE_HEIGHT), sizes[level][1]) << level;
  }
  // Width 0 at level 4 shows the chain ends at 1x1.
  EXPECT_EQ(LevelParam(4, GL_TEXTURE_WIDTH), 0);
  GLDraw2DDriver()->ResetGLContext(CurrentGraphics());
}

TEST_F(GLSurfaceTest, ReopeningRebuildsEachTextureOnceAndDeletesTheOld) {
  auto image = LoadImageResource(Sprite(16, 16), IMAGE_MASKED);
  DrawImageFrame(image, 10, 10, 0);
  auto first = image->frames[0];
  // The name is kept so the test can check after the reopen that the old texture is gone.
  const unsigned old_name = std::dynamic_pointer_cast<TGLImageFrame>(first)->name;
  DrawImageFrame(image, 10, 10, 0);
  EXPECT_EQ(image->frames[0], first) << "no rebuild without a reopen";
  // Drops the test's own reference, leaving the old frame held only by the image.
  first.reset();

  // Reopening advances GraphicsSeq, so the frame built under the old sequence no longer matches.
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 0));
  SetBlend(BLEND_MASK);
  DrawImageFrame(image, 10, 10, 0);
  auto second = image->frames[0];
  EXPECT_NE(second, nullptr);
  // The rebuilt frame is stamped with the new sequence, which is why the next draw reuses it
  // rather than rebuilding again.
  EXPECT_EQ(image->seqs[0], GraphicsSeq());
  EXPECT_FALSE(glIsTexture(old_name)) << "the replaced texture is deleted";
  DrawImageFrame(image, 10, 10, 0);
  EXPECT_EQ(image->frames[0], second);
  EXPECT_EQ(PixelAt(12, 12), (Rgb{255, 0, 0})) << "drawn in the new context";
}

TEST_F(GLSurfaceTest, ImagesTurnAboutTheirHandle) {
  auto image = LoadImageResource(Sprite(8, 4), 0);
  CentreImageHandle(image);
  SetClsColor(0, 0, 255);
  Cls();
  // The origin (5, 5) is added to the draw position (100, 100), so the handle lands at (105, 105).
  SetDrawOrigin(5, 5);
  SetDrawRotation(90);
  DrawImageFrame(image, 100, 100, 0);
  // 8 x 4 turned a quarter clockwise about (105, 105): x 103..106, y 101..108,
  // the left (red) half on top, the black border all round.
  const struct {
    int x, y;
    Rgb c;
  } expect[] = {{104, 102, {255, 0, 0}}, {105, 104, {255, 0, 0}}, {104, 105, {0, 255, 0}},
                {105, 107, {0, 255, 0}}, {103, 105, {0, 0, 0}},   {106, 105, {0, 0, 0}},
                {104, 101, {0, 0, 0}},   {104, 108, {0, 0, 0}},   {102, 105, {0, 0, 255}},
                {107, 105, {0, 0, 255}}, {104, 100, {0, 0, 255}}, {104, 109, {0, 0, 255}}};
  for (const auto& e : expect) EXPECT_EQ(PixelAt(e.x, e.y), e.c) << e.x << "," << e.y;
}

TEST_F(GLSurfaceTest, ATextureNameReusedAfterDeletionIsBoundAgain) {
  // The drawing context keeps a deleted texture bound until it binds another;
  // a new texture that gets the same name must still be bound before use.
  auto red = CreateBlankImage(4, 4, 1, 0);
  red->Lock(0, 0, 1)->ClearPixels(0xFFFF0000u);
  DrawImageFrame(red, 20, 20, 0);
  const unsigned name = std::dynamic_pointer_cast<TGLImageFrame>(red->frames[0])->name;
  red.reset();  // deletes the texture in the shared context

  const uint32_t green[16] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u,
                              0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u,
                              0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u,
                              0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
  // Switches to the shared context to upload green under the freed name, then switches back.
  // glFlush finishes the upload before the switch.
  GLGraphicsDriver()->SwapSharedContext();
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
  glFlush();
  GLGraphicsDriver()->SwapSharedContext();
  // A frame made by hand with the reused name and the current sequence. Draw must bind the name
  // itself for green to appear.
  TGLImageFrame reused;
  reused.name = name;
  reused.seq = GraphicsSeq();
  reused.Draw(0, 0, 4, 4, 40, 40);
  EXPECT_EQ(PixelAt(41, 41), (Rgb{0, 255, 0}));
}

TEST_F(GLSurfaceTest, WritingThroughLockShowsAtTheNextDraw) {
  auto image = CreateBlankImage(4, 4, 1, 0);
  const struct {
    uint32_t argb;
    Rgb shown;
  } fills[] = {{0xFFFF0000u, {255, 0, 0}}, {0xFF00FF00u, {0, 255, 0}}, {0xFF0000FFu, {0, 0, 255}}};
  for (const auto& f : fills) {
    // A write lock, so each pass replaces the pixels and the next draw must show the new fill.
    image->Lock(0, 0, 1)->ClearPixels(f.argb);
    DrawImageFrame(image, 20, 20, 0);
    EXPECT_EQ(PixelAt(21, 21), f.shown);
  }
}
