/*
 * Turns the command line into a GameOptions value and supplies the help text. parse_options walks
 * the arguments once, left to right; an option that takes a value consumes the next argument, and
 * the first problem stops the walk with options.error set and the fields read so far kept. A later
 * repeat of an option overrides an earlier one.
 */
#include "game/shell/options.h"

#include <cstdlib>
#include <string>

// A string literal, so the pointer stays valid for the whole run.
const char* usage_text() {
  return "Usage: quasarok [options]\n"
         "\n"
         "  --window        play in a 640x480 window instead of full screen\n"
         "  --scale N       with --window: make the window N times larger (1-8)\n"
         "  --smooth        full screen: fill the display, smoothly scaled (default:\n"
         "                  the largest whole multiple that fits, sharp pixels)\n"
         "  --record FILE   record the game's seed and input into FILE (exit code 2 if\n"
         "                  FILE cannot be written, 4 if the recording is lost at the end)\n"
         "  --replay FILE   play a recorded game back (exit code 2 if FILE is unusable,\n"
         "                  3 if the game does not end where it was recorded)\n"
         "  --fast          do not pace frames to 60 Hz\n"
         "  --headless      no visible window and no sound device\n"
         "  --report        print the final state of the game at exit\n"
         "  --stats         print frame times, CPU and memory in one line at exit\n"
         "  --version       print the version\n"
         "  --name NAME     the name your games get in the hall of fame (default:\n"
         "                  your login name)\n"
         "  --scores        print the hall of fame and end\n"
         "  --no-demo       no attract cycle (after 30 s without input on the start\n"
         "                  menu, demos of the hall-of-fame games, with the hall of\n"
         "                  fame between them)\n"
         "  --frames=damage|full\n"
         "                  damage: repaint and present only what changed from one\n"
         "                  frame to the next (the default on a software renderer);\n"
         "                  full: draw and present every frame whole (the default\n"
         "                  on a graphics card)\n"
         "  --help          show this text\n"
         "\n"
         "Keys: left/right arrows turn, up arrow thrusts, left Ctrl fires,\n"
         "left Alt cloaks, space or Escape pauses. The menu takes the mouse.\n"
         "F11 or Alt+Enter switches between full screen and a window, and is\n"
         "remembered for the next start (--window and --smooth win over it).\n"
         "F1 in the menu shows the controls until the next key or click.\n"
         "A joystick works too: stick to steer, buttons 0 fire, 1 cloak, 2 pause.\n";
}

GameOptions parse_options(int argc, const char* const* argv) {
  GameOptions options;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window") {
      options.windowed = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      const long scale = std::strtol(argv[++i], &end, 10);
      // end must reach the terminator: "3x" stops at x and fails; an empty argument parses as 0
      // and fails the range; text beyond long's range gives LONG_MAX or LONG_MIN, which is refused
      // too.
      if (*end != '\0' || scale < 1 || scale > 8) {
        options.error = "--scale takes a whole number from 1 to 8";
        return options;
      }
      options.scale = static_cast<int>(scale);
    } else if ((arg == "--record" || arg == "--replay") && i + 1 < argc) {
      (arg == "--record" ? options.record : options.replay) = argv[++i];
      if (argv[i][0] == '\0') {
        options.error = arg + " needs a file name";
        return options;
      }
    } else if (arg == "--name" && i + 1 < argc) {
      options.name = argv[++i];
    } else if (arg == "--scores") {
      options.scores = true;
    } else if (arg == "--no-demo") {
      options.no_demo = true;
    } else if (arg == "--smooth") {
      options.smooth = true;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--report") {
      options.report = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--frames=damage" || arg == "--frames=full") {
      options.frames = arg == "--frames=damage" ? TFrameMode::kDamage : TFrameMode::kFull;
    } else if (arg.rfind("--frames", 0) == 0) {
      options.error = "--frames takes =damage or =full";
      return options;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      options.error = "unknown option " + arg;
      return options;
    }
  }
  // Checked after the walk, so the order of the two options does not matter; options is still
  // returned with both names set.
  if (!options.record.empty() && !options.replay.empty()) {
    options.error = "--record and --replay do not go together";
  }
  return options;
}
