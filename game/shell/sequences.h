#pragma once
// The two sequences that run frame loops of their own.

// 250 frames of the field playing on without the ship; then a new ship and
// one life less: GameState 2, or 4 when none is left.
void death_sequence();

// The growing, fading "Game Over" text; then back to the menu (GameState 3)
// with the title music.
void game_over();
