#pragma once
// The play field as one object, and the rules that step it a frame at a time.
// The rules draw nothing: each frame they leave its picture in the World.

#include <cstdint>
#include <string>

#include "game/playfield/astro.h"
#include "game/playfield/events.h"
#include "game/playfield/particle.h"
#include "game/playfield/picture.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/playfield/tlist.h"
#include "game/playfield/ufo.h"
#include "gfx/shape_overlap.h"

struct ShipControls;

// The pictures whose solid pixels decide collisions.
struct Shapes {
  TShape ship;
  TShape asteroid;
  TShape ufo;
};

// The zooming "Bonus" line after a cleared level.
struct BonusText {
  std::string text;
  float alpha = 0.0f;  // shown while > 0
  float scale = 0.0f;
  int32_t sep = 0;
};

struct World {
  player_tag player;
  ufo_tag ufo;
  int32_t ufo_active = 0;
  bool ship_lost = false;  // from the crash until the next ship: nothing hits it
  TList<astro_tag> astros;
  TList<shot_tag> shots;
  TList<particle_tag> particles;
  int32_t wave_size = 0;   // large asteroids at the next level start (1..10)
  int32_t ufo_timer = 0;   // saucer-free playing frames until the next saucer
  int32_t astro_seen = 0;  // asteroids stepped this frame; 0 after the pass = level cleared
  BonusText bonus;
  Shapes shapes;
  Picture picture;  // this frame's, filled by the step
};

// Empties the three object lists.
void clear_field(World& world);

// A whole new game: score, level, lives, saucer, one large asteroid.
void new_game(World& world);

// The ship back in the middle, at rest.
void reset_ship(World& world);

// One playing frame: the ship and its controls, asteroids, shots, fragments,
// saucer schedule, level clear, bonus text, best score.
void step(World& world, ShipControls& controls, Events& events);

// One frame of the field playing on without the ship, after it was lost.
void step_without_ship(World& world, Events& events);

// After a lost ship: one life less and a new ship, the asteroids sent back
// to the top. False, with the asteroids left as they are, when none is left.
bool next_ship(World& world, Events& events);
