/*
 * Fills the program-wide game_pictures record. The font is loaded at size 28 with smoothing and
 * made the draw font at once. Then each image is loaded from its embedded resource, and most of
 * them have their handle moved to the centre. A resource that fails to load leaves its field null,
 * and the centring loop skips those.
 */
#include "game/shell/assets.h"

#include "gfx/font.h"
#include "gfx/image.h"

// The one record for the whole program; its shared pointers stay null until load_images assigns
// them.
GamePictures game_pictures;

void load_images() {
  // Without the font resource this is null and text uses the built-in font.
  game_pictures.game_font = TImageFont::Load(kFontResource, 28, FONT_SMOOTH);
  SetDrawFont(game_pictures.game_font);

  // Every field is assigned anew, so a second call swaps in fresh pictures while anything still
  // holding the old pointers keeps those alive.
  game_pictures.img_background = LoadImageResource(kBackgroundResource, -1);
  game_pictures.img_ship = LoadImageResource(kShipResource, -1);
  game_pictures.img_fire = LoadImageResource(kFireResource, -1);
  game_pictures.img_star = LoadImageResource(kStarResource, -1);
  game_pictures.img_frag = LoadImageResource(kFragResource, -1);
  game_pictures.img_ufo = LoadImageResource(kUfoResource, -1);
  game_pictures.img_planet = LoadImageResource(kPlanetResource, -1);
  game_pictures.img_moon = LoadImageResource(kMoonResource, -1);
  game_pictures.img_asteroid = LoadImageResource(kAsteroidResource, -1);
  game_pictures.img_title = LoadImageResource(kTitleResource, -1);
  game_pictures.img_pointer = LoadImageResource(kPointerResource, -1);

  // Background, star, saucer and pointer keep their handle top-left.
  for (const auto* image :
       {&game_pictures.img_moon, &game_pictures.img_ship, &game_pictures.img_fire,
        &game_pictures.img_frag, &game_pictures.img_asteroid, &game_pictures.img_title,
        &game_pictures.img_planet})
    if (*image) CentreImageHandle(*image);
}
