// Quasarok 3D: program entry.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/file_locations.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_records.h"
#include "game/shell/options.h"
#include "game/version.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system_driver.h"
#include "platform/test_input.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = StartProcess(argc, argv);
  std::vector<const char*> arg_pointers;
  for (const std::string& arg : args) arg_pointers.push_back(arg.c_str());
  GameOptions options = parse_options(static_cast<int>(arg_pointers.size()), arg_pointers.data());
  if (!options.error.empty()) {
    std::fprintf(stderr, "quasarok: %s\n\n%s", options.error.c_str(), usage_text());
    return 2;
  }
  if (options.help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("quasarok " QK_VERSION);
    return 0;
  }
  if (options.headless) UseHeadlessDrivers();
  std::string error;
  if (!locate_game_files(process_file_environment(), game_files, error)) {
    std::fprintf(stderr, "Quasarok 3D: %s\n", error.c_str());
    return 1;
  }
  if (options.scores) {
    std::fputs(hall_of_fame_listing(load_hall_of_fame()).c_str(), stdout);
    return 0;
  }
  set_player_name(options.name);
  // Relative paths resolve beside the program, as they always have; files
  // named on the command line stay where the user meant them.
  for (std::string* path : {&options.record, &options.replay}) {
    if (!path->empty()) *path = AbsolutePath(*path);
  }
  ChangeToProgramDirectory();
  // End-to-end tests give their input as a player would, ahead of the platform's.
  const auto test_input = TestInputFromEnvironment(PlatformSystemDriver(), frames_presented);
  if (test_input) SetSystemDriver(test_input.get());
  const int status = run_game(options);
  SetSystemDriver(nullptr);
  return status;
}
