/*
 * Autopilot plays the game by pushing synthetic SDL key events and clicks, reading the player and
 * target positions from the global game_world. hold records pressed keys in held_, so each key
 * gets one down event and one up event. release_all lifts every held key when the game is not
 * playing or nothing is in range. fly aims at the nearest asteroid or the saucer and fires with a
 * cooldown counted in calls. ram_nearest turns toward the nearest asteroid and thrusts.
 */
#include "tools/replaymaker/autopilot.h"

#include <cmath>

#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "platform/key_injection.h"

namespace {

void push_key(Uint32 type, SDL_Scancode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(key);
  e.key.keysym.mod = KMOD_NUM;
  SDL_PushEvent(&e);
}

// The shortest way round the wrapping field.
float wrapped(float d, float span) {
  // The 640x480 field wraps, so a difference of 500 across 640 becomes -140.
  if (d > span / 2) return d - span;
  if (d < -span / 2) return d + span;
  return d;
}

}  // namespace

void Autopilot::tap(SDL_Scancode key) {
  push_key(SDL_KEYDOWN, key);
  push_key(SDL_KEYUP, key);
}

void Autopilot::click(int x, int y) {
  InjectClick(x, y);
}

void Autopilot::hold(SDL_Scancode key, bool down) {
  // If the key is already in the wanted state, no event is sent, so repeated calls do not stack
  // key-downs.
  if (down == (held_.count(key) != 0)) return;
  push_key(down ? SDL_KEYDOWN : SDL_KEYUP, key);
  if (down) {
    held_.insert(key);
  } else {
    held_.erase(key);
  }
}

void Autopilot::release_all() {
  // The loop iterates over a copy, because hold erases from held_.
  for (SDL_Scancode key : std::set<SDL_Scancode>(held_)) hold(key, false);
}

void Autopilot::turn_towards(float x, float y, float& off) {
  const float dx = wrapped(x - game_world.player.x, 640);
  const float dy = wrapped(y - game_world.player.y, 480);
  // This gives degrees clockwise from straight up; 57.29578 is 180/pi. A target directly to the
  // right (dx = 10, dy = 0) gives 90.
  const float want = std::atan2(dx, -dy) * 57.29578f;
  // remainder keeps the difference within [-180, 180], so the ship turns the short way. A dead
  // band of 3 degrees avoids jitter.
  off = std::remainder(want - game_world.player.rotation, 360.0f);
  hold(SDL_SCANCODE_RIGHT, off > 3);
  hold(SDL_SCANCODE_LEFT, off < -3);
}

void Autopilot::fly(bool cloak, bool hunt_saucer) {
  if (GameState != kStatePlaying) {
    release_all();
    return;
  }
  float tx = 0, ty = 0, best = 1e9f;
  for (const auto& a : game_world.astros) {
    const float dx = wrapped(a->x - game_world.player.x, 640),
                dy = wrapped(a->y - game_world.player.y, 480);
    const float d = dx * dx + dy * dy;
    if (d < best) best = d, tx = a->x, ty = a->y;
  }
  if (hunt_saucer && game_world.ufo_active) {
    // The aim point is offset from the saucer's origin by (15, 7), scaled with the saucer.
    tx = game_world.ufo.x + 15 * game_world.ufo.scale;
    ty = game_world.ufo.y + 7 * game_world.ufo.scale;
    best = 0;
  }
  // If best is still at its start value, there are no asteroids and no saucer.
  if (best == 1e9f) {
    release_all();
    return;
  }
  float off = 0;
  turn_towards(tx, ty, off);
  // After a shot, the next 3 calls skip firing. A shot is taken only within 10 degrees of the
  // target.
  if (fire_wait_ > 0) {
    --fire_wait_;
  } else if (std::fabs(off) < 10) {
    tap(SDL_SCANCODE_LCTRL);
    fire_wait_ = 3;
  }
  if (cloak && game_world.player.cloak_ctr == 0) tap(SDL_SCANCODE_LALT);
}

void Autopilot::ram_nearest() {
  if (GameState != kStatePlaying) {
    release_all();
    return;
  }
  float off = 0;
  // With no asteroids, the ship turns toward (320, 0).
  float tx = 320, ty = 0, best = 1e9f;
  for (const auto& a : game_world.astros) {
    const float dx = wrapped(a->x - game_world.player.x, 640),
                dy = wrapped(a->y - game_world.player.y, 480);
    if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, tx = a->x, ty = a->y;
  }
  turn_towards(tx, ty, off);
  // Thrust is held only while roughly facing the target (within 20 degrees) and slower than 1.5.
  hold(SDL_SCANCODE_UP, std::fabs(off) < 20 && game_world.player.speed < 1.5f);
}
