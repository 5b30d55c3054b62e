#include "game/playfield/player.h"

#include "game/playfield/ship_controls.h"
#include "game/playfield/world.h"
#include "platform/numeric.h"
#include "platform/random.h"

int player_tag::get_inputs(World& w, ShipControls& controls, Events& events) {
  // Each alternative is read only when the ones before it did not hold, so a
  // later one's hit count survives to the next frame.
  if (controls.turn_left()) rotation -= 4.0f;
  if (controls.turn_right()) rotation += 4.0f;

  if (controls.thrust()) {
    if (thrust_on == 0) {
      events.push_back(Event::kThrustStarted);
      thrust_on = 1;
    }
    // Raw angles on purpose: after a full turn the nose counts as far off the
    // heading, and the ship brakes before it swings round.
    if (speed > 0.2f && direction > rotation + 45.0f) {
      speed -= 0.01f;
    } else if (speed > 0.2f && direction < rotation - 45.0f) {
      speed -= 0.01f;
    } else {
      speed += 0.02f;
      direction = rotation;
    }
  } else {
    thrust_on = 0;
  }

  // While a timer runs its keys are not read: a press made meanwhile stays
  // counted and acts on the first frame the timer allows.
  if (shot_tmr == 0) {
    if (controls.fire()) {
      shot_tag::create_new(w.shots, x, y, rotation);
      events.push_back(Event::kShotFired);
      shot_tmr = 10;
    }
  } else {
    shot_tmr -= 1;
  }

  if (cloak_ctr == 0) {
    if (controls.cloak()) {
      cloak_ctr = 200;
      events.push_back(Event::kCloakOn);
    }
  } else {
    cloak_ctr -= 1;
  }

  if (controls.pause()) {
    events.push_back(Event::kPauseAsked);
    if (w.ufo_active != 0) events.push_back(Event::kSaucerHidden);
  }
  return 0;
}

int player_tag::update(World& w, Events& events) {
  if (speed > 0.0f) {
    // Constant drag, not a fraction of the speed.
    speed -= 0.002f;
    x = static_cast<float>(x + SinDeg(direction) * speed);
    y = static_cast<float>(y - CosDeg(direction) * speed);
  }

  const bool dim = cloak_ctr != 0;
  if (thrust_on != 0) {
    flame = static_cast<float>(RandomRange(0.5, 1.5));  // flicker
    w.picture.push_back({.kind = Sprite::kFlame,
                         .dim = dim,
                         .x = static_cast<float>(TruncateToInt(x - SinDeg(rotation) * 15)),
                         .y = static_cast<float>(TruncateToInt(y + CosDeg(rotation) * 15)),
                         .rotation = rotation,
                         .scale_y = flame});
  }

  if (cloak_ctr == 1) events.push_back(Event::kCloakEnding);
  w.picture.push_back({.kind = Sprite::kShip,
                       .dim = dim,
                       .x = x,
                       .y = y,
                       .rotation = rotation,
                       .scale_x = 0.9f,
                       .scale_y = 0.7f});

  if (x < -20.0f) {
    x = 660.0f;
  } else if (x > 660.0f) {
    x = -20.0f;
  }
  if (y < -20.0f) {
    y = 500.0f;
  } else if (y > 500.0f) {
    y = -20.0f;
  }
  return 0;
}
