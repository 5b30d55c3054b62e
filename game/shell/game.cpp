#include "game/shell/game.h"

#include <cstdio>
#include <string>

#include "assets/embedded_assets.h"
#include "game/playfield/play.h"
#include "game/playfield/player.h"
#include "game/playfield/star.h"
#include "game/shell/assets.h"
#include "game/shell/audio_cues.h"
#include "game/shell/backdrop.h"
#include "game/shell/frame.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/shell/intro.h"
#include "game/shell/menu.h"
#include "game/shell/saved_files.h"
#include "game/shell/sequences.h"
#include "gfx/embedded_resources.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

void register_assets() {
  for (const EmbeddedAsset& asset : EmbeddedAssets()) {
    RegisterEmbeddedResource(asset.name, asset.data, static_cast<int>(asset.size()));
  }
}

// Names the first picture or font that did not load; empty when all did.
std::string missing_asset() {
  if (!game_font) return "the game font (font.ttf)";
  const struct {
    const std::shared_ptr<TImage>& image;
    const char* name;
  } images[] = {
      {img_background, kBackgroundResource}, {img_ship, kShipResource},
      {img_fire, kFireResource},             {img_star, kStarResource},
      {img_frag, kFragResource},             {img_ufo, kUfoResource},
      {img_planet, kPlanetResource},         {img_moon, kMoonResource},
      {img_asteroid, kAsteroidResource},     {img_title, kTitleResource},
      {img_pointer, kPointerResource},
  };
  for (const auto& entry : images) {
    if (!entry.image) return std::string("the picture ") + entry.name;
  }
  if (!LoadImageResource(kLogoResource, -1)) return std::string("the picture ") + kLogoResource;
  return {};
}

}  // namespace

bool start_game(const GameOptions& options, std::string& error) {
  register_assets();
  SetGraphicsTitle("Quasarok 3D");
  SetGraphicsWindowScale(options.scale);
  if (!OpenGraphics(640, 480, options.windowed ? 0 : 32, 60, GFX_BACKBUFFER)) {
    error = "cannot open the display: " + GraphicsError();
    return false;
  }
  SetDefaultImageFlags(11);
  alloc_audio_channels();
  CountJoysticks();
  HideMouse();
  SeedRandom(TickCount());
  star_tag::create_all();
  load_images();
  load_sounds();
  if (const std::string missing = missing_asset(); !missing.empty()) {
    error = "missing " + missing;
    return false;
  }
  glasses_file(1);
  hiscore_file(0);
  play_intro(-25);
  player.level = 1;
  GameState = kStateMenu;
  MoveMouse(310, 220);
  play_music(1);
  return true;
}

void main_loop_pass() {
  draw_backdrop(0);
  switch (GameState) {
    case kStatePlaying:
      play_frame();
      break;
    case kStateMenu:
      menu_frame();
      break;
    case kStateGameOver:
      game_over();
      break;
    case kStateDeath:
      death_sequence();
      break;
    default:
      break;
  }
  draw_hud();
  draw_scanlines(5);
  draw_title();
  present_frame();
  wait_while_suspended();
}

void main_loop() {
  do {
    main_loop_pass();
  } while (exit_flag == 0 && !TakeQuitRequest());
}

void exit_path() {
  for (const auto& channel : {music_channel, effects_channel}) {
    if (channel && channel->Playing()) channel->Stop();
  }
  glasses_file(2);
  SleepMilliseconds(500);
  hiscore_file(1);
}

int run_game(const GameOptions& options) {
  std::string error;
  if (!start_game(options, error)) {
    std::fprintf(stderr, "Quasarok 3D: %s\n", error.c_str());
    return 1;
  }
  main_loop();
  exit_path();
  return 0;
}
