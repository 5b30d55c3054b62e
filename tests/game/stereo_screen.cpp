/*
 * Implements the stereo_test helpers. Opening, resetting and grabbing the screen pass through to
 * font_test, and the reset also restores the full 640 by 480 viewport. OpenScreenWithGamePictures
 * registers every embedded asset before loading the game's images, and GamePicturesLoaded checks
 * the six pictures the backdrop and HUD tests draw. PixelAt unpacks a grabbed ARGB pixel,
 * SaveArtifact writes a frame as a PNG with libpng, and SolidImage builds a one-colour image.
 */
#include "stereo_screen.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "assets/embedded_assets.h"
#include "game/shell/assets.h"
#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "platform/embedded_resources.h"
#include "tests/gfx/font_screen.h"

namespace stereo_test {

bool OpenScreen() {
  return font_test::OpenScreen();
}

void ResetScreen() {
  // Restoring the full viewport keeps a viewport narrowed by one test from clipping the next
  // test's drawing.
  SetDrawViewport(0, 0, 640, 480);
  font_test::ResetScreen();
}

bool OpenScreenWithGamePictures() {
  if (!OpenScreen()) return false;
  for (const EmbeddedAsset& asset : EmbeddedAssets())
    RegisterEmbeddedResource(asset.name, asset.data, static_cast<int>(asset.size()));
  SetDefaultImageFlags(11);
  load_images();
  return true;
}

bool GamePicturesLoaded() {
  return game_pictures.img_background && game_pictures.img_star && game_pictures.img_moon &&
         game_pictures.img_planet && game_pictures.img_title && game_pictures.img_ship;
}

std::shared_ptr<TPixmap> GrabScreen() {
  return font_test::Grab();
}

Rgb PixelAt(const TPixmap& frame, int x, int y) {
  // The alpha byte is dropped: 0xFF102030 gives {16, 32, 48}.
  const uint32_t argb = frame.ReadPixel(x, y);
  return {static_cast<int>(argb >> 16 & 255), static_cast<int>(argb >> 8 & 255),
          static_cast<int>(argb & 255)};
}

std::string SaveArtifact(const TPixmap& frame, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(QK_BINARY_DIR) / "artifacts";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();

  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An empty string means no file was written.
  if (!file) return "";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on a write error. The struct is freed, the file is closed and an empty
  // path is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return "";
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each row holds three bytes per pixel, red, green and blue, taken from PixelAt, so alpha never
  // reaches the file.
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgb p = PixelAt(frame, x, y);
      row[x * 3] = static_cast<png_byte>(p.r);
      row[x * 3 + 1] = static_cast<png_byte>(p.g);
      row[x * 3 + 2] = static_cast<png_byte>(p.b);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

std::shared_ptr<TImage> SolidImage(int width, int height, uint32_t argb) {
  auto pixmap = TPixmap::Create(width, height, PIX_RGBA8888, 4);
  pixmap->ClearPixels(argb);
  return TImage::Load(pixmap, 0, 0, 0, 0);
}

}  // namespace stereo_test
