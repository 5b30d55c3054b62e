#pragma once
// The death and game-over sequences, which the main loop shows a frame a
// pass. Neither reads any input.

inline constexpr int kDeathFrames = 250;

// The field playing on without the ship for kDeathFrames frames.
struct DeathSequence {
  int frames = 0;  // shown so far
};
bool death_goes_on(const DeathSequence& death);
// One frame of it, presented; waits while the program is in the background.
void death_frame(DeathSequence& death);
// After its last frame: a new ship and one life less, GameState playing, or
// game over when none is left.
void end_death();

// The growing, fading "Game Over" text, in the field's bonus line. It starts
// small and opaque, and a saucer on the field goes silent.
void begin_game_over();
// Until the text has faded out.
bool game_over_goes_on();
void game_over_frame();
// After its last frame: back to the menu with the title music.
void end_game_over();
