// The committed pictures: exact sizes, plain 8-bit RGB, black only where the
// game should see through them, and all of them linked into the program.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"

namespace {

// What ReadPng learns from a file. The header fields are always filled. color_type starts at -1,
// so a file that was never read matches no PNG type.
struct Png {
  int width = 0, height = 0, bit_depth = 0, color_type = -1;
  std::vector<unsigned char> rgb;  // filled only for 8-bit RGB files
  bool Black(int x, int y) const {
    // Rows are width*3 bytes with no padding: pixel (2,1) of a 31-wide image starts at byte
    // (31+2)*3 = 99.
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
};

bool ReadPng(const std::string& path, Png& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a damaged file by jumping back here; the structs are freed and the read counts
  // as failed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.color_type = png_get_color_type(png, info);
  // Other formats still return true, with only their header fields, so the size and type test can
  // report them; rgb stays empty.
  if (out.bit_depth == 8 && out.color_type == PNG_COLOR_TYPE_RGB) {
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
      rows[y] = &out.rgb[static_cast<std::size_t>(y) * out.width * 3];
    // Each row pointer aims into out.rgb, so libpng writes the pixels in place.
    png_read_image(png, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct Expected {
  const char* name;
  int width, height;
  bool sprite;  // drawn masked over other things (everything but the background)
};

// Every picture checked, with the size in pixels that its file must have.
const Expected kImages[] = {
    {"logo.png", 420, 236, true},        {"pointer.png", 49, 46, true},
    {"background.png", 640, 480, false}, {"moon.png", 511, 52, true},
    {"planet.png", 304, 178, true},      {"ship.png", 31, 33, true},
    {"fire.png", 9, 14, true},           {"star.png", 28, 26, true},
    {"frag.png", 34, 26, true},          {"ufo.png", 31, 14, true},
    {"title.png", 371, 31, true},        {"asteroid.png", 74, 73, true},
};

std::string ImagePath(const char* name) {
  return std::string(QK_SOURCE_DIR) + "/assets/images/" + name;
}

TEST(AssetImages, EachHasItsSizeAndIsEightBitRgbWithoutAlpha) {
  for (const Expected& e : kImages) {
    SCOPED_TRACE(e.name);
    Png png;
    ASSERT_TRUE(ReadPng(ImagePath(e.name), png));
    EXPECT_EQ(png.width, e.width);
    EXPECT_EQ(png.height, e.height);
    EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.bit_depth, 8);
  }
}

TEST(AssetImages, SpritesHaveATransparentFrameAndASolidBody) {
  for (const Expected& e : kImages) {
    if (!e.sprite) continue;
    SCOPED_TRACE(e.name);
    Png png;
    ASSERT_TRUE(ReadPng(ImagePath(e.name), png));
    // An empty rgb means the file is not 8-bit RGB, and Black would read out of range.
    ASSERT_FALSE(png.rgb.empty());
    int border_hits = 0, opaque = 0, holes = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) {
        // Border pixels only have to be black. They are skipped by the hole test, which reads four
        // neighbours and so needs a pixel at least one step from every edge.
        const bool edge = x == 0 || y == 0 || x == png.width - 1 || y == png.height - 1;
        if (edge) {
          border_hits += png.Black(x, y) ? 0 : 1;
          continue;
        }
        // A black pixel counts as a hole only when all four neighbours have colour; black next to
        // other black is taken for background.
        if (!png.Black(x, y)) {
          ++opaque;
        } else if (!png.Black(x - 1, y) && !png.Black(x + 1, y) && !png.Black(x, y - 1) &&
                   !png.Black(x, y + 1)) {
          ++holes;  // a dark pixel inside the body that masking would punch out
        }
      }
    }
    EXPECT_EQ(border_hits, 0) << "non-black pixels on the border";
    EXPECT_EQ(holes, 0) << "pure black pixels enclosed by the sprite";
    // Even the thinnest sprites (the star glint, the ring of the planet) cover
    // a good part of their box.
    EXPECT_GT(opaque, png.width * png.height / 10);
  }
}

TEST(AssetImages, BackgroundStaysDarkEnoughToBeAddedTwice) {
  Png png;
  ASSERT_TRUE(ReadPng(ImagePath("background.png"), png));
  ASSERT_FALSE(png.rgb.empty());
  double sum = 0;
  int bright = 0;
  for (std::size_t i = 0; i < png.rgb.size(); i += 3) {
    // Rec. 601 weights: pure white gives 255, pure blue 255 gives about 29.
    const double luma = 0.299 * png.rgb[i] + 0.587 * png.rgb[i + 1] + 0.114 * png.rgb[i + 2];
    sum += luma;
    bright += luma > 160 ? 1 : 0;
  }
  // Divided by the pixel count, not the byte count.
  const double mean = sum / (png.rgb.size() / 3);
  EXPECT_GT(mean, 4.0) << "no nebula at all";
  EXPECT_LT(mean, 40.0);
  // At most 1535 pixels, under half a percent of 640 by 480, may go over luma 160.
  EXPECT_LT(bright, 640 * 480 / 200) << "too many bright pixels";
}

TEST(AssetImages, TheProgramCarriesExactlyTheCommittedFiles) {
  for (const Expected& e : kImages) {
    SCOPED_TRACE(e.name);
    std::ifstream in(ImagePath(e.name), std::ios::binary);
    // The extra parentheses keep this a variable rather than a function declaration.
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    const EmbeddedAsset* found = nullptr;
    for (const EmbeddedAsset& a : EmbeddedAssets())
      if (std::string(a.name) == e.name) found = &a;
    ASSERT_NE(found, nullptr);
    // The linked-in bytes, from data to end, must equal the file on disk, so a picture edited
    // after the build fails here.
    EXPECT_EQ(std::vector<unsigned char>(found->data, found->end), file);
  }
}

}  // namespace
