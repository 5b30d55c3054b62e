#pragma once
// What every frame of every state draws first (the backdrop) and, with the
// glasses off, last (scan lines and the title banner).

#include <cstdint>

// Clears the frame, draws the background, stars, moon and planet; a non-zero
// `dim` darkens the result. A frame that ends with draw_scanlines(level)
// passes that `scan_level`: the kept picture then carries the scan lines, and
// they are drawn again only over what the frame draws after it.
void draw_backdrop(int dim, int scan_level = 0);
// The key the backdrop is kept under as a layer: it changes whenever the
// picture would. Pictures drawn over the backdrop fold it into their own.
uint64_t backdrop_layer_key(int dim, int scan_level);
// The drawing state draw_backdrop(dim) leaves, for a caller that puts back a
// kept picture instead of drawing the backdrop.
void leave_backdrop_state(int dim);
void draw_planet();
void draw_moon();
// Flat mode only: dark lines on every odd row in grey `level`.
void draw_scanlines(int level);
// The scan lines a kept picture carries: drawn unscaled and unturned, as the
// frame's own are at its end, whatever the picture left.
void draw_kept_scanlines(int level);
// Flat mode, menu only: the title banner.
void draw_title();
