// Quasarok 3D: program entry.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/shell/game.h"
#include "game/shell/options.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  GameOptions options = parse_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "quasarok: %s\n\n%s", options.error.c_str(), usage_text());
    return 2;
  }
  if (options.help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (options.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The sounds and the saved files live in data/ beside the program; files
  // named on the command line stay where the user meant them.
  for (std::string* path : {&options.record, &options.replay}) {
    if (!path->empty()) *path = std::filesystem::absolute(*path).string();
  }
  ChangeToProgramDirectory();
  return run_game(options);
}
