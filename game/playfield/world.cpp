#include "game/playfield/world.h"

#include "platform/numeric.h"
#include "platform/random.h"

void clear_field(World& w) {
  w.shots.Clear();
  w.astros.Clear();
  w.particles.Clear();
}

void new_game(World& w) {
  w.wave_size = 1;
  w.ufo.scale = 1.0f;
  w.player.score = 0;
  w.player.level = 1;
  w.player.lives = 3;
  w.ufo_active = 0;
  w.ufo.shot_on = 0;
  w.player.new_bs = 0;
  w.ship_lost = false;
  clear_field(w);
  w.ufo_timer = TruncateToInt(RandomRange(100, 1000));
  astro_tag::create_new(w.astros, 0, 1, 0.0f, 0.0f, 1.0f, 0.4f);
  reset_ship(w);
}

void reset_ship(World& w) {
  player_tag& p = w.player;
  p.shot_tmr = 0;
  p.direction = 0.0f;
  p.rotation = 0.0f;
  p.speed = 0.0f;
  p.thrust_on = 0;
  p.x = 320.0f;
  p.y = 220.0f;
}

namespace {

void level_cleared(World& w, Events& events) {
  player_tag& player = w.player;
  w.wave_size += 1;
  if (w.wave_size > 10) w.wave_size = 10;
  events.push_back(Event::kLevelCleared);
  player.score += player.level * 500;
  w.bonus.text = "Bonus: " + IntToString(player.level * 500);
  w.bonus.alpha = 1.0f;
  w.bonus.sep = 2;
  player.level += 1;
  w.bonus.scale = 2.0f;
  // Float steps from 1.0 land just below 0.7 on the third; pin it there.
  w.ufo.scale -= 0.1f;
  if (w.ufo.scale < 0.7f) w.ufo.scale = 0.7f;
  astro_tag::create_new(w.astros, 0, w.wave_size, 0.0f, 0.0f, 1.0f, 0.4f);
}

// Shown as it stands, then grown and faded for the next frame.
void zoom_bonus(World& w) {
  BonusText& b = w.bonus;
  w.picture.push_back({.kind = Sprite::kBonusText,
                       .scale_x = b.scale,
                       .scale_y = b.scale,
                       .sep = static_cast<float>(b.sep),
                       .alpha = b.alpha});
  b.scale += 0.02f;
  b.alpha -= 0.004f;
  b.sep = TruncateToInt(b.scale * 2);
}

// Asteroids run every collision they take part in, so they go before the
// shots they test; the order of the passes is the order of the picture.
void field_passes(World& w, Events& events) {
  for (const auto& a : w.astros) a->update(w, events);
  for (const auto& s : w.shots) s->update(w);
  for (const auto& p : w.particles) p->update(w);
}

}  // namespace

void step(World& w, ShipControls& controls, Events& events) {
  w.picture.clear();
  w.astro_seen = 0;
  w.player.get_inputs(w, controls, events);
  w.player.update(w, events);
  field_passes(w, events);

  if (w.ufo_active == 0) {
    w.ufo_timer -= 1;
    if (w.ufo_timer <= 0) {
      w.ufo.warp_in(w, events);
      w.ufo_timer = TruncateToInt(RandomRange(100, 1000));
    }
  } else {
    w.ufo.update(w, events);
  }
  // A saucer's last shot keeps flying after the saucer has gone.
  if (w.ufo.shot_on != 0) w.ufo.shot_update(w, events);

  if (w.astro_seen == 0) level_cleared(w, events);
  if (w.bonus.alpha > 0.0f) zoom_bonus(w);

  player_tag& player = w.player;
  if (player.score > player.best_sc) {
    if (player.new_bs == 0) {
      player.new_bs = 1;
      events.push_back(Event::kNewBest);
    }
    player.best_sc = player.score;
  }
}

void step_without_ship(World& w, Events& events) {
  w.picture.clear();
  field_passes(w, events);
  if (w.ufo_active != 0) w.ufo.update(w, events);
  if (w.ufo.shot_on != 0) w.ufo.shot_update(w, events);
}

bool next_ship(World& w, Events& events) {
  w.ship_lost = false;
  reset_ship(w);
  w.player.lives -= 1;
  if (w.player.lives < 1) return false;
  astro_tag::reset_all(w.astros);
  events.push_back(Event::kNewShip);
  return true;
}
