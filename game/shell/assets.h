#pragma once
// The pictures and the font of the game, loaded once by load_assets().

#include <memory>

class TImage;
class TImageFont;

extern std::shared_ptr<TImageFont> game_font;

extern std::shared_ptr<TImage> img_background;
extern std::shared_ptr<TImage> img_ship;
extern std::shared_ptr<TImage> img_fire;
extern std::shared_ptr<TImage> img_star;
extern std::shared_ptr<TImage> img_frag;
extern std::shared_ptr<TImage> img_ufo;
extern std::shared_ptr<TImage> img_planet;
extern std::shared_ptr<TImage> img_moon;
extern std::shared_ptr<TImage> img_asteroid;
extern std::shared_ptr<TImage> img_title;
extern std::shared_ptr<TImage> img_pointer;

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

// Loads the font and the images into the globals above (the sounds are
// loaded by load_sounds(), game/shell/audio_cues.h).
void load_images();
