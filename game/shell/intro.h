#pragma once
// The title intro: the logo grows in depth (or simply fades, with the glasses
// off) over the darkened backdrop. Escape, space, the left mouse button or
// joystick button 0 skip it; a close request ends it and sets exit_flag.
// The main loop shows it a frame a pass.

#include <memory>

class TImage;

struct Intro {
  std::shared_ptr<TImage> logo;
  float cx = 0, cy = 0;  // the logo's centre
  float alpha = 1.0f;
  float scale = 0.1f;
  float sep = -4.0f;
  int frames = 0;  // shown so far
};

// `dy`: the logo's centre lies this far below the middle of the screen.
Intro begin_intro(int dy);

// Reads what the input did since the last frame: false once the intro is
// over (skipped, closed or faded out).
bool intro_goes_on(Intro& intro);

// One frame of it, presented; waits while the program is in the background.
void intro_frame(Intro& intro);

// Leaves the drawing state as the menu expects it and forgets the input of
// the intro.
void end_intro();
