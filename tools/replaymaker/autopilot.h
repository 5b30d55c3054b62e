#pragma once
// A simple pilot that plays the game through the keyboard, the way a player
// would: it only presses keys (pushed onto SDL's queue, so a recording sees
// them exactly as real input) and only reads what is on the screen.

#include <SDL.h>

#include <set>

class Autopilot {
 public:
  // Per-frame decisions.
  void fly(bool cloak, bool hunt_saucer);
  void ram_nearest();  // thrusts at the nearest asteroid: a quick way to lose
  void release_all();

  static void tap(SDL_Scancode key);
  static void click(int x, int y);

 private:
  void hold(SDL_Scancode key, bool down);
  void turn_towards(float x, float y, float& off);
  std::set<SDL_Scancode> held_;
  int fire_wait_ = 0;
};
