#include "game/shell/game.h"

#include <cstdio>
#include <string>

#include "assets/embedded_assets.h"
#include "game/shell/assets.h"
#include "game/shell/attract_mode.h"
#include "game/shell/audio_cues.h"
#include "game/shell/backdrop.h"
#include "game/shell/controls_card.h"
#include "game/shell/demo.h"
#include "game/shell/display_keys.h"
#include "game/shell/frame.h"
#include "game/shell/game_records.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/shell/intro.h"
#include "game/shell/menu.h"
#include "game/shell/player_input.h"
#include "game/shell/replay_session.h"
#include "game/shell/report.h"
#include "game/shell/saved_files.h"
#include "game/shell/sequences.h"
#include "game/shell/star.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/embedded_resources.h"
#include "platform/frame_stats.h"
#include "platform/input.h"
#include "platform/quit_signals.h"
#include "platform/random.h"
#include "platform/sdl/sdl_joystick_driver.h"

namespace {

// This run's recording, written or played back: read before start-up, so
// the run's own.
ReplaySession session;

// What the one frame loop keeps between its passes.
struct MainLoop {
  int state = 0;  // the GameState of the last pass: a change starts a sequence anew
  Intro intro;
  DeathSequence death;
  bool attract = false;  // the attract cycle, once the menu opens
  bool fast = false;     // --fast: unpaced frames and no pause at the exit
};
MainLoop loop;

void register_assets() {
  for (const EmbeddedAsset& asset : EmbeddedAssets()) {
    RegisterEmbeddedResource(asset.name, asset.data, static_cast<int>(asset.size()));
  }
}

// Names the first picture or font that did not load; empty when all did.
std::string missing_asset() {
  if (!game_pictures.game_font) return "the game font (font.ttf)";
  const struct {
    const std::shared_ptr<TImage>& image;
    const char* name;
  } images[] = {
      {game_pictures.img_background, kBackgroundResource},
      {game_pictures.img_ship, kShipResource},
      {game_pictures.img_fire, kFireResource},
      {game_pictures.img_star, kStarResource},
      {game_pictures.img_frag, kFragResource},
      {game_pictures.img_ufo, kUfoResource},
      {game_pictures.img_planet, kPlanetResource},
      {game_pictures.img_moon, kMoonResource},
      {game_pictures.img_asteroid, kAsteroidResource},
      {game_pictures.img_title, kTitleResource},
      {game_pictures.img_pointer, kPointerResource},
  };
  for (const auto& entry : images) {
    if (!entry.image) return std::string("the picture ") + entry.name;
  }
  // The intro loads the logo itself; decoding it here as well would only
  // double the work.
  const std::string logo = kLogoResource;
  if (EmbeddedResourceSize(logo.substr(logo.find("::") + 2)) <= 0) return "the picture " + logo;
  return {};
}

}  // namespace

bool start_game(const GameOptions& options, std::string& error) {
  const bool replaying_game = session.playing();
  loop = MainLoop{};
  loop.fast = options.fast;

  register_assets();
  SetGraphicsTitle("Quasarok 3D");
  SetGraphicsWindowScale(options.scale);
  SetGraphicsSmoothScaling(options.smooth);
  SetFrameMode(options.frames);
  const bool windowed = !opens_full_screen(options);
  // Unpaced frames come from asking for no refresh rate.
  if (!OpenGraphics(640, 480, windowed ? 0 : 32, options.fast ? 0 : 60, GFX_BACKBUFFER)) {
    error = "cannot open the display: " + GraphicsError();
    return false;
  }
  session.begin(std::make_shared<TSDLJoystickDriver>());
  enable_display_keys(!replaying_game);
  SetDefaultImageFlags(IMAGE_MASKED | IMAGE_FILTERED | IMAGE_DYNAMIC);
  // Headless runs have no one to listen: no device, no mixing thread.
  if (options.headless) SetAudioDriver("Null");
  alloc_audio_channels();
  CountJoysticks();
  HideMouse();
  SeedRandom(session.seed(TickCount()));
  star_tag::create_all();
  load_images();
  load_sounds();
  if (const std::string missing = missing_asset(); !missing.empty()) {
    error = "missing " + missing;
    return false;
  }
  game_world.shapes = {ShapeOfImage(*game_pictures.img_ship),
                       ShapeOfImage(*game_pictures.img_asteroid),
                       ShapeOfImage(*game_pictures.img_ufo)};
  if (replaying_game) {
    // A replay starts from the settings it was recorded with and leaves the
    // player's own files alone.
    glasses_mode = session.log().glasses_mode;
    glasses_file(0);
    game_world.player.best_sc = session.log().best_score;
  } else {
    glasses_file(1);
    hiscore_file(0);
  }
  session.log().glasses_mode = glasses_mode;
  session.log().best_score = game_world.player.best_sc;
  // A recording replays with the cycle as it was recorded: older ones had none.
  loop.attract = replaying_game ? session.log().attract : !options.no_demo;
  begin_frame_input();
  start_intro(-25);
  return true;
}

void start_intro(int dy) {
  GameState = kStateIntro;
  loop.state = GameState;
  loop.intro = begin_intro(dy);
}

void play_through_intro() {
  while (GameState == kStateIntro) main_loop_pass();
}

namespace {

// The intro gives way to the menu with the title music.
void open_menu() {
  end_intro();
  enable_controls_card();
  enable_attract_mode(loop.attract);
  session.log().attract = attract_mode_enabled();
  begin_game_records(session.playing() ? nullptr : &session.log());
  game_world.player.level = 1;
  GameState = kStateMenu;
  frame_input().move_pointer(310, 220);
  play_music(1);
}

// A sequence starts from its beginning whenever its state is entered.
void enter_state() {
  loop.state = GameState;
  if (GameState == kStateDeath) loop.death = DeathSequence{};
  if (GameState == kStateGameOver) begin_game_over();
}

// A frame of a sequence, drawn and presented whole; false when its state
// has no sequence or the sequence is over.
bool sequence_frame() {
  switch (GameState) {
    case kStateIntro:
      if (!intro_goes_on(loop.intro)) return false;
      intro_frame(loop.intro);
      return true;
    case kStateDeath:
      if (!death_goes_on(loop.death)) return false;
      death_frame(loop.death);
      return true;
    case kStateGameOver:
      if (!game_over_goes_on()) return false;
      game_over_frame();
      return true;
    default:
      return false;
  }
}

}  // namespace

void main_loop_pass() {
  if (GameState != loop.state) enter_state();
  if (sequence_frame()) return;
  if (GameState == kStateIntro) {
    open_menu();
    loop.state = GameState;
  }
  const int32_t state_before = GameState;
  // A sequence that is over hands on at once: this frame draws only the
  // overlays, as it always has. The menu draws its own backdrop.
  switch (GameState) {
    case kStatePlaying:
      draw_backdrop(0);
      play_frame();
      break;
    case kStateMenu:
      menu_frame();
      break;
    case kStateGameOver:
      end_game_over();
      break;
    case kStateDeath:
      end_death();
      break;
    default:
      draw_backdrop(0);
      break;
  }
  // A new best is saved as the game ends or goes back to the menu, not only
  // at exit, which a crash or a power cut may never reach.
  if (GameState != state_before && (GameState == kStateGameOver || GameState == kStateMenu) &&
      !session.playing())
    save_new_best();
  draw_hud();
  draw_scanlines(kFrameScanLevel);
  draw_title();
  draw_controls_card();
  present_frame();
  wait_while_suspended();
  track_games();
}

namespace {

// Nothing can be drawn any more, but both files can still be saved.
void save_on_display_loss() {
  if (session.playing()) {
    std::fputs("Quasarok 3D: the display went away; quitting\n", stderr);
    return;
  }
  std::fputs("Quasarok 3D: the display went away; saving and quitting\n", stderr);
  glasses_file(2, true);
  hiscore_file(1, true);
}

}  // namespace

namespace {

// The intro takes its own close requests, to show the menu once more. After
// the last frame of a death or game over, what follows it runs before the
// loop looks again, as it always has: older recordings count the input's
// questions in that order.
bool loop_looks_for_close() {
  if (GameState != loop.state) return true;  // a sequence not begun yet
  switch (GameState) {
    case kStateIntro:
      return false;
    case kStateDeath:
      return death_goes_on(loop.death);
    case kStateGameOver:
      return game_over_goes_on();
    default:
      return true;
  }
}

}  // namespace

void main_loop() {
  do {
    main_loop_pass();
  } while (exit_flag == 0 && (!loop_looks_for_close() || (!frame_input().take_quit_request() &&
                                                          !session.overrun(frames_presented()))));
}

void exit_path() {
  end_demo();
  for (const auto& channel : {game_sounds.music_channel, game_sounds.effects_channel}) {
    if (channel && channel->Playing()) channel->Stop();
  }
  if (session.playing()) return;
  end_game_in_progress();
  end_game_records();
  glasses_file(2, true);
  if (!loop.fast) SleepMilliseconds(500);
  hiscore_file(1, true);
}

int run_game(const GameOptions& options) {
  CatchQuitSignals();
  SetDisplayLostHandler(save_on_display_loss);
  std::string error;
  if (options.stats) StartFrameStats();
  session = ReplaySession{};
  if ((!options.replay.empty() && !session.play(options.replay, error)) ||
      (!options.record.empty() && !session.record_into(options.record, error))) {
    std::fprintf(stderr, "Quasarok 3D: %s\n", error.c_str());
    return 2;
  }
  if (!start_game(options, error)) {
    std::fprintf(stderr, "Quasarok 3D: %s\n", error.c_str());
    return 1;
  }
  main_loop();
  exit_path();
  session.finish(frames_presented());
  if (options.report) std::fputs(game_report().c_str(), stdout);
  if (options.stats) std::printf("%s\n", CurrentFrameStatsLine().c_str());
  disable_display_keys();
  disable_controls_card();
  enable_attract_mode(false);
  // Closed here, while the GL driver's own libraries are certainly still
  // loaded; exit handlers run too late for that on some drivers.
  CloseGraphics(PrimaryGraphics());
  ShutdownAudio();
  return session.exit_status();
}
