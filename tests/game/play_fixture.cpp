/*
 * Implements the play-field fixture. SetUp opens graphics if none is current, puts shared solid
 * test pictures into the image slots, swaps every sound and both channels for counting ones, and
 * resets the world, the events, the generator and the input before each test. The helpers add
 * asteroids and shots, emit key events, run one ship frame or one asteroid or particle pass over
 * world, and read sound cues and channel stops. Each count first hands the pending events to the
 * shell through hear_events, so a cue is counted only once its event has been heard.
 */
#include "tests/game/play_fixture.h"

#include "game/shell/assets.h"
#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
#include "gfx/pixmap.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// A fully solid picture: collisions then follow the image rectangles, which
// keeps the expected outcomes easy to work out by hand.
std::shared_ptr<TImage> solid_image(int w, int h, bool centred) {
  // Every pixel is set to opaque white.
  auto pixmap = TPixmap::Create(w, h, PIX_RGBA8888);
  pixmap->ClearPixels(0xFFFFFFFFu);
  auto image = TImage::Create(w, h, 1, IMAGE_FILTERED, 0, 0, 0);
  image->SetPixmap(0, pixmap);
  if (centred) CentreImageHandle(image);
  return image;
}

struct TestPictures {
  std::shared_ptr<TImage> ship = solid_image(31, 33, true);
  std::shared_ptr<TImage> fire = solid_image(9, 14, true);
  std::shared_ptr<TImage> asteroid = solid_image(74, 73, true);
  std::shared_ptr<TImage> frag = solid_image(34, 26, true);
  std::shared_ptr<TImage> saucer = solid_image(31, 14, false);
};

void ensure_graphics() {
  if (!TDraw2DGraphics::Current()) {
    ASSERT_TRUE(OpenGraphics(640, 480, 0, 0, 0)) << "no graphics";
  }
}

}  // namespace

void PlayfieldTest::SetUp() {
  ensure_graphics();
  // Built once, on the first SetUp after graphics is open, and shared by every later test.
  static const TestPictures pictures;
  game_pictures.img_ship = pictures.ship;
  game_pictures.img_fire = pictures.fire;
  game_pictures.img_asteroid = pictures.asteroid;
  game_pictures.img_frag = pictures.frag;
  game_pictures.img_ufo = pictures.saucer;

  for (auto* sound : {&game_sounds.snd_shoot, &game_sounds.snd_astrohit, &game_sounds.snd_stage,
                      &game_sounds.snd_bonus, &game_sounds.snd_cloak, &game_sounds.snd_thrust,
                      &game_sounds.snd_ufoloop})
    *sound = std::make_shared<CountingSound>();
  game_sounds.music_channel = std::make_shared<CountingChannel>();
  game_sounds.effects_channel = std::make_shared<CountingChannel>();

  reset_globals();
  GameState = kStatePlaying;
  clear_field(world);
  world.player = player_tag{};
  world.ufo = ufo_tag{};
  world.ufo_active = 0;
  world.ship_lost = false;
  world.astro_seen = world.wave_size = world.ufo_timer = 0;
  world.bonus = BonusText{};
  // Built after the slots are filled, so the shapes come from the solid test pictures.
  world.shapes = {ShapeOfImage(*game_pictures.img_ship), ShapeOfImage(*game_pictures.img_asteroid),
                  ShapeOfImage(*game_pictures.img_ufo)};
  events.clear();
  // A fixed seed makes random outcomes repeat from run to run.
  SeedRandom(20261212);
  EnablePolledInput();
  ClearKeyState();
  ClearMouseState();
}

// Closed after every test: left open, it would be closed by an exit handler
// after the software GL driver has already been torn down.
void PlayfieldTest::TearDown() {
  clear_field(world);
  ClearKeyState();
  if (auto graphics = PrimaryGraphics()) CloseGraphics(graphics);
}

void PlayfieldTest::hear_events() {
  // Events are handed over once and then dropped, so hearing them twice never counts a cue twice.
  take_events(events);
  events.clear();
}

int PlayfieldTest::cues(const std::shared_ptr<TSound>& sound) {
  hear_events();
  // A sound that is not one of the counting sounds installed by SetUp fails the test and gives -1.
  const auto* counting = dynamic_cast<const CountingSound*>(sound.get());
  EXPECT_NE(nullptr, counting) << "not a test sound";
  return counting ? counting->cues : -1;
}

int PlayfieldTest::stops(const std::shared_ptr<TChannel>& channel) {
  hear_events();
  const auto* counting = dynamic_cast<const CountingChannel*>(channel.get());
  EXPECT_NE(nullptr, counting) << "not a test channel";
  return counting ? counting->stops : -1;
}

void PlayfieldTest::press(int key) {
  // Emitted as a window event with no source, for the polled input enabled in SetUp to pick up.
  TEvent::Create(EVENT_KEYDOWN, nullptr, key)->Emit();
}
void PlayfieldTest::release(int key) {
  TEvent::Create(EVENT_KEYUP, nullptr, key)->Emit();
}
void PlayfieldTest::tap(int key) {
  press(key);
  release(key);
}

void PlayfieldTest::ship_frame() {
  // Inputs come first, so the update sees this frame's keys.
  world.player.get_inputs(world, controls, events);
  world.player.update(world, events);
}

std::shared_ptr<astro_tag> PlayfieldTest::add_astro(float x, float y, float scale, float angle,
                                                    float speed) {
  auto a = std::make_shared<astro_tag>();
  a->x = x;
  a->y = y;
  a->scale = scale;
  a->angle = angle;
  a->speed = speed;
  world.astros.AddLast(a);
  return a;
}

std::shared_ptr<shot_tag> PlayfieldTest::add_shot(float x, float y, float angle) {
  auto s = std::make_shared<shot_tag>();
  s->x = x;
  s->y = y;
  s->angle = angle;
  world.shots.AddLast(s);
  return s;
}

void PlayfieldTest::astro_pass() {
  // Each asteroid is updated once with the fixture's event list, so its events can be heard and
  // counted later.
  for (const auto& a : world.astros) a->update(world, events);
}

void PlayfieldTest::particle_pass() {
  for (const auto& p : world.particles) p->update(world);
}
