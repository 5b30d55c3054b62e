#pragma once
// The command line of the program.

#include <string>

#include "gfx/graphics.h"

struct GameOptions {
  bool windowed = false;  // a 640x480 window instead of the whole screen
  int scale = 1;          // window pixels per surface pixel, with windowed
  bool smooth = false;    // full screen: fill the display instead of a whole multiple
  bool help = false;
  bool version = false;   // print the version and end
  std::string record;     // write the game's input here
  std::string replay;     // play this recorded game back
  bool fast = false;      // no frame pacing
  bool headless = false;  // no visible window, no sound device
  bool report = false;    // print the final state at exit
  bool stats = false;     // print frame, CPU and memory statistics at exit
  std::string name;       // the hall of fame's name for this player's games
  bool scores = false;    // print the hall of fame and end
  bool no_demo = false;   // no attract cycle on the idle start menu
  TFrameMode frames = TFrameMode::kAutomatic;  // damage or full frames
  std::string error;      // set when the command line could not be understood
};

GameOptions parse_options(int argc, const char* const* argv);
const char* usage_text();
