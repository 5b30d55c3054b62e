#include "game/shell/assets.h"

#include "gfx/font.h"
#include "gfx/image.h"

std::shared_ptr<TImageFont> game_font;

std::shared_ptr<TImage> img_background;
std::shared_ptr<TImage> img_ship;
std::shared_ptr<TImage> img_fire;
std::shared_ptr<TImage> img_star;
std::shared_ptr<TImage> img_frag;
std::shared_ptr<TImage> img_ufo;
std::shared_ptr<TImage> img_planet;
std::shared_ptr<TImage> img_moon;
std::shared_ptr<TImage> img_asteroid;
std::shared_ptr<TImage> img_title;
std::shared_ptr<TImage> img_pointer;

void load_images() {
  // Without the font resource this is null and text uses the built-in font.
  game_font = TImageFont::Load(kFontResource, 28, FONT_SMOOTH);
  SetDrawFont(game_font);

  img_background = LoadImageResource(kBackgroundResource, -1);
  img_ship = LoadImageResource(kShipResource, -1);
  img_fire = LoadImageResource(kFireResource, -1);
  img_star = LoadImageResource(kStarResource, -1);
  img_frag = LoadImageResource(kFragResource, -1);
  img_ufo = LoadImageResource(kUfoResource, -1);
  img_planet = LoadImageResource(kPlanetResource, -1);
  img_moon = LoadImageResource(kMoonResource, -1);
  img_asteroid = LoadImageResource(kAsteroidResource, -1);
  img_title = LoadImageResource(kTitleResource, -1);
  img_pointer = LoadImageResource(kPointerResource, -1);

  // Background, star, saucer and pointer keep their handle top-left.
  for (const auto* image :
       {&img_moon, &img_ship, &img_fire, &img_frag, &img_asteroid, &img_title, &img_planet})
    if (*image) CentreImageHandle(*image);
}
