#pragma once
// What every frame of every state draws first (the backdrop) and, with the
// glasses off, last (scan lines and the title banner).

// Grey of the scan lines every main-loop frame ends with, and of those the
// intro and the death and game-over sequences end with.
constexpr int kFrameScanLevel = 5;
constexpr int kSequenceScanLevel = 10;

// Clears the frame, draws the background, stars, moon and planet; a non-zero
// `dim` darkens the result.
void draw_backdrop(int dim);
void draw_planet();
void draw_moon();
// Flat mode only: dark lines on every odd row in grey `level`.
void draw_scanlines(int level);
// Flat mode, menu only: the title banner.
void draw_title();
