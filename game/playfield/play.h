#pragma once
// One frame of the playing state, and the level flow around it.

#include <cstdint>
#include <string>

extern int32_t astro_seen;  // asteroids updated this frame; 0 after the pass = level cleared
extern int32_t wave_size;   // large asteroids at the next level start (1..10)
extern int32_t ufo_timer;   // saucer-free playing frames until the next saucer
extern std::string bonus_text;

// Empties shot_list, astro_list and particle_list.
void clear_playfield();

// Ship, asteroids, shots, fragments, saucer schedule, level clear, bonus
// text, best score. Called once per frame while GameState is 2.
void play_frame();
