// Quasarok 3D: program entry.
#include <cstdio>

#include "game/shell/game.h"
#include "game/shell/options.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  const GameOptions options = parse_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "quasarok: %s\n\n%s", options.error.c_str(), usage_text());
    return 2;
  }
  if (options.help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  // The sounds and the saved files live in data/ beside the program.
  ChangeToProgramDirectory();
  return run_game(options);
}
