/*
 * Loads the game's embedded pictures through load_images, then checks each picture's size, flags
 * and handle and which font text is drawn with afterwards. Every embedded asset is first
 * registered as a resource under its name. The test skips when no background picture is embedded,
 * since the game's pictures are then not linked in.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/embedded_assets.h"
#include "game/shell/assets.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/embedded_resources.h"
#include "stereo_screen.h"

namespace {

// Linear search of the embedded asset table by exact name.
bool Embedded(const std::string& name) {
  for (const EmbeddedAsset& asset : EmbeddedAssets())
    if (name == asset.name) return true;
  return false;
}

TEST(ImageAssets, LoadsEveryPictureWithItsSizeHandleAndFlags) {
  REQUIRE_SCREEN();
  if (!Embedded("background.png")) GTEST_SKIP() << "the game's pictures are not linked in";
  for (const EmbeddedAsset& asset : EmbeddedAssets())
    RegisterEmbeddedResource(asset.name, asset.data, static_cast<int>(asset.size()));
  // Each picture's flags must read back as this default, 11.
  SetDefaultImageFlags(11);
  load_images();

  struct Case {
    const char* name;
    const std::shared_ptr<TImage>& image;
    int width, height;
    bool centred;
  };
  const Case cases[] = {
      {"background", game_pictures.img_background, 640, 480, false},
      {"ship", game_pictures.img_ship, 31, 33, true},
      {"fire", game_pictures.img_fire, 9, 14, true},
      {"star", game_pictures.img_star, 28, 26, false},
      {"frag", game_pictures.img_frag, 34, 26, true},
      {"ufo", game_pictures.img_ufo, 31, 14, false},
      {"planet", game_pictures.img_planet, 304, 178, true},
      {"moon", game_pictures.img_moon, 511, 52, true},
      {"asteroid", game_pictures.img_asteroid, 74, 73, true},
      {"title", game_pictures.img_title, 371, 31, true},
      {"pointer", game_pictures.img_pointer, 49, 46, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image);
    EXPECT_EQ(c.image->width, c.width);
    EXPECT_EQ(c.image->height, c.height);
    EXPECT_EQ(c.image->flags, 11);  // black is see-through, filtered
    // A centred picture has its handle at half its size, for example 15.5, 16.5 for the 31 × 33
    // ship; the others keep it at the top-left corner.
    EXPECT_EQ(c.image->handle_x, c.centred ? c.width * 0.5f : 0.0f);
    EXPECT_EQ(c.image->handle_y, c.centred ? c.height * 0.5f : 0.0f);
  }

  // The game font, when linked in, is what text is drawn with from now on.
  if (Embedded("font.ttf")) {
    ASSERT_TRUE(game_pictures.game_font);
    EXPECT_EQ(GetDrawFont(), game_pictures.game_font);
    EXPECT_EQ(game_pictures.game_font->Style(), FONT_SMOOTH);
    EXPECT_GT(MeasureTextWidth("Score 0"), 0);
  } else {
    EXPECT_EQ(GetDrawFont(), DefaultFont());
  }
  // Restores the default font so later tests in the same process do not draw with the game font.
  SetDrawFont(nullptr);
}

}  // namespace
