#pragma once
// The pictures and the font of the game, loaded once by load_assets().

#include <memory>

class TImage;
class TImageFont;

// The font and the pictures: decoded once per run and drawn from by every
// screen, so one record for the whole program.
struct GamePictures {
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
};
extern GamePictures game_pictures;

// Resource names of the embedded pictures and font ("incbin::" + name).
inline constexpr const char* kLogoResource = "incbin::logo.png";
inline constexpr const char* kPointerResource = "incbin::pointer.png";
inline constexpr const char* kBackgroundResource = "incbin::background.png";
inline constexpr const char* kMoonResource = "incbin::moon.png";
inline constexpr const char* kPlanetResource = "incbin::planet.png";
inline constexpr const char* kShipResource = "incbin::ship.png";
inline constexpr const char* kFireResource = "incbin::fire.png";
inline constexpr const char* kStarResource = "incbin::star.png";
inline constexpr const char* kFragResource = "incbin::frag.png";
inline constexpr const char* kUfoResource = "incbin::ufo.png";
inline constexpr const char* kTitleResource = "incbin::title.png";
inline constexpr const char* kAsteroidResource = "incbin::asteroid.png";
inline constexpr const char* kFontResource = "incbin::font.ttf";

// Loads the font and the images into game_pictures (the sounds are
// loaded by load_sounds(), game/shell/audio_cues.h).
void load_images();
