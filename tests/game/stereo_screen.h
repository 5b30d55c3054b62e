#pragma once
// A 640x480 drawing surface for the stereo, star, backdrop and HUD tests,
// with read-back and PNG output of what was drawn.

#include <cstdint>
#include <memory>
#include <string>

class TImage;
class TPixmap;

namespace stereo_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Opens the surface once per test program; false when no GL surface can be
// had here.
bool OpenScreen();
// Black frame and a fresh drawing state: mask blend, white, alpha 1, no
// rotation, scale 1, no origin or handle, the built-in font.
void ResetScreen();
// The whole frame as PIX_RGBA8888, top row first.
std::shared_ptr<TPixmap> GrabScreen();
Rgb PixelAt(const TPixmap& frame, int x, int y);
// Writes `frame` as an RGB PNG under <build>/artifacts/; returns the path.
std::string SaveArtifact(const TPixmap& frame, const std::string& name);

// Opens the surface and loads the game's linked-in pictures as start-up does;
// false when no GL surface can be had here.
bool OpenScreenWithGamePictures();
// True when every picture the backdrop and HUD tests draw is loaded.
bool GamePicturesLoaded();

// An opaque image of one colour (nearest filtering, handle top-left).
std::shared_ptr<TImage> SolidImage(int width, int height, uint32_t argb = 0xFFFFFFFF);

}  // namespace stereo_test

// Skips the test when no GL surface is available.
#define REQUIRE_SCREEN()                                             \
  do {                                                               \
    if (!stereo_test::OpenScreen()) GTEST_SKIP() << "no GL surface"; \
    stereo_test::ResetScreen();                                      \
  } while (0)
