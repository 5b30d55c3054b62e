#pragma once
// What every frame of every state draws first (the backdrop) and, with the
// glasses off, last (scan lines and the title banner).

#include <cstdint>
#include <functional>

// Grey of the scan lines every main-loop frame ends with, and of those the
// intro and the death and game-over sequences end with.
constexpr int kFrameScanLevel = 5;
constexpr int kSequenceScanLevel = 10;

// Clears the frame, draws the background, stars, moon and planet; a non-zero
// `dim` darkens the result. A frame that ends with draw_scanlines(level)
// passes that `scan_level`: the kept picture then carries the scan lines, and
// they are drawn again only over what the frame draws after it.
void draw_backdrop(int dim, int scan_level = 0);
// The key the backdrop is kept under as a layer: it changes whenever the
// picture would. Pictures drawn over the backdrop fold it into their own.
uint64_t backdrop_layer_key(int dim, int scan_level);
// A picture that stays the same while `key` does: put back from its layer,
// or drawn by `draw` and kept, carrying the scan lines of grey `scan_level`
// the frame ends with (0: none). Whenever it is not drawn in full,
// `leave_state` sets the drawing state as drawing it leaves it.
void draw_kept_picture(uint64_t key, int scan_level, const std::function<void()>& draw,
                       const std::function<void()>& leave_state);
// The drawing state draw_backdrop(dim) leaves, for a caller that puts back a
// kept picture instead of drawing the backdrop.
void leave_backdrop_state(int dim);
void draw_planet();
void draw_moon();
// Flat mode only: dark lines on every odd row in grey `level`.
void draw_scanlines(int level);
// Flat mode, menu only: the title banner.
void draw_title();
