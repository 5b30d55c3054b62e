// One copy of the game, as far as its saved files go. In DIR (which holds
// data/), runs its steps in order:
//
//   load           both files, as at start-up
//   best N         the best score becomes N, as in play
//   glasses N      the player picks glasses mode N
//   save           both files, as at exit
//   wait           says "waiting" on stdout and reads a line from stdin
//   loop S FIRST   for S seconds: best FIRST, FIRST + 2, ... and glasses
//                  1-4 in turn, saving after each change; prints the count
//
//   qk_save_copy DIR STEP...
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/saved_files.h"

int main(int argc, char** argv) {
  if (argc < 2 || ::chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: qk_save_copy DIR STEP...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string step = argv[i];
    const auto number = [&] { return i + 1 < argc ? std::atol(argv[++i]) : 0L; };
    if (step == "load") {
      glasses_file(1);
      hiscore_file(0);
    } else if (step == "best") {
      game_world.player.best_sc = static_cast<int32_t>(number());
    } else if (step == "glasses") {
      glasses_mode = static_cast<int32_t>(number());
      glasses_file(0);
    } else if (step == "save") {
      glasses_file(2, true);
      hiscore_file(1, true);
    } else if (step == "wait") {
      std::cout << "waiting" << std::endl;
      std::string line;
      std::getline(std::cin, line);
    } else if (step == "loop") {
      const long seconds = number();
      const long first = number();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      long count = 0;
      for (; std::chrono::steady_clock::now() < end; ++count) {
        game_world.player.best_sc = static_cast<int32_t>(first + 2 * count);
        hiscore_file(1);
        glasses_mode = static_cast<int32_t>(1 + count % 4);
        glasses_file(2);
      }
      std::cout << count << std::endl;
    } else {
      std::fprintf(stderr, "qk_save_copy: unknown step %s\n", step.c_str());
      return 2;
    }
  }
  return 0;
}
