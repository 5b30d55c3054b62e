/*
 * Builds the end-of-game report as "name value" lines, ending with a 64-bit hash of the playfield
 * in hexadecimal. playfield_hash hashes the player, the ufo, every asteroid, shot, particle and
 * star, then the game state, the pause flag, whether the ufo is active and the random generator's
 * state. Two runs that differ in any of these, even in one float's lowest bit, give different
 * hashes.
 */
#include "game/shell/report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/shell/frame.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "platform/random.h"

namespace {

// FNV-1a over the exact bits of every field, so one float ulp shows.
class Hash {
 public:
  template <class T>
  Hash& add(const T& value) {
    // The value's bytes are copied, not converted, so 0.0 and -0.0 hash apart, and multi-byte
    // fields go in the machine's byte order.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    // Each byte is XORed in, then multiplied by the 64-bit FNV prime; unsigned arithmetic wraps
    // modulo 2^64.
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    return *this;
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

uint64_t playfield_hash() {
  Hash h;
  const World& w = game_world;
  const player_tag& p = w.player;
  const ufo_tag& ufo = w.ufo;
  h.add(p.score).add(p.best_sc).add(p.new_bs).add(p.lives).add(p.level).add(p.cloak_ctr);
  h.add(p.x).add(p.y).add(p.rotation).add(p.scale).add(p.speed).add(p.direction);
  h.add(p.thrust_on).add(p.shot_tmr);
  h.add(ufo.x).add(ufo.y).add(ufo.scale).add(ufo.angle).add(ufo.shot_on);
  h.add(ufo.shot_x).add(ufo.shot_y).add(ufo.shot_ang);
  // Lists are hashed in order, so the same objects held in another order give another hash.
  for (const auto& a : w.astros) {
    h.add(a->x).add(a->y).add(a->angle).add(a->scale).add(a->speed).add(a->rotation);
  }
  for (const auto& s : w.shots) h.add(s->x).add(s->y).add(s->angle).add(s->distance);
  for (const auto& f : w.particles) {
    h.add(f->x).add(f->y).add(f->angle).add(f->scale).add(f->sc_stp).add(f->speed);
    h.add(f->rotation).add(f->offs).add(f->ostp);
  }
  for (const auto& s : star_list) h.add(s->x).add(s->y).add(s->size);
  h.add(GameState).add(w.ufo_active).add(game_paused).add(RandomState());
  return h.value();
}

}  // namespace

std::string game_report() {
  char hash[32];
  // Zero-padded to 16 digits: a hash of 0x1f prints as 000000000000001f.
  std::snprintf(hash, sizeof hash, "%016" PRIx64, playfield_hash());
  std::string out;
  auto line = [&](const char* name, long value) {
    out += name;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
  };
  line("frames", frames_presented());
  const World& w = game_world;
  line("score", w.player.score);
  line("best_score", w.player.best_sc);
  line("level", w.player.level);
  line("lives", w.player.lives);
  line("game_state", GameState);
  line("game_paused", game_paused);
  line("ufo_active", w.ufo_active);
  line("asteroids", w.astros.Count());
  line("shots", w.shots.Count());
  line("particles", w.particles.Count());
  line("stars", star_list.Count());
  line("random_state", RandomState());
  out += "playfield_hash ";
  out += hash;
  out += '\n';
  return out;
}
