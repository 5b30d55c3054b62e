// Whole-game figures, one measurement per run (a fresh process each, since a
// game starts only once per process):
//   bench_game_perf startup                 start-up to the first presented frame
//   bench_game_perf crowded GLASSES         cost of a crowded playing frame
//   bench_game_perf frames REPLAY           frame times over a recorded game
//   bench_game_perf memory GAME REPLAY      peak resident memory of a replayed game
// Video is headless (software GL), frames unpaced, sound on the dummy device.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/saved_files.h"
#include "platform/input.h"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double since_ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

GameOptions headless_options() {
  GameOptions options;
  options.windowed = options.fast = options.headless = true;
  return options;
}

// Every run plays in a scratch directory, leaving the user's files alone.
void enter_scratch_directory() {
  const auto dir = std::filesystem::temp_directory_path() / ("qk_perf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::current_path(dir);
}

Clock::time_point process_start;
double first_frame_ms = -1;

int startup() {
  set_frame_observer([](long frame) {
    if (frame == 1) {
      first_frame_ms = since_ms(process_start);
      exit_flag = 1;
    }
  });
  std::string error;
  if (!start_game(headless_options(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  main_loop_pass();  // the intro's first frame
  std::printf("start-up to first presented frame: %.1f ms (intro excluded)\n", first_frame_ms);
  return 0;
}

// Ten large asteroids split down to a full field, a saucer and its shot,
// eleven player shots and sixty fragments.
void fill_field() {
  new_game(game_world);
  GameState = kStatePlaying;
  game_world.astros.Clear();
  astro_tag::create_new(game_world.astros, 0, 10, 0, 0, 1.0f, 0.4f);
  for (int i = 0; i < 10; ++i)
    astro_tag::create_new(game_world.astros, 1, 2, 60.0f * i + 20, 120, 0.7f, 1.0f);
  for (int i = 0; i < 10; ++i)
    astro_tag::create_new(game_world.astros, 1, 3, 60.0f * i + 40, 360, 0.4f, 1.5f);
  while (game_world.shots.Count() < 11)
    shot_tag::create_new(game_world.shots, 320, 220, 33.0f * game_world.shots.Count());
  while (game_world.particles.Count() < 60)
    particle_tag::create_new(game_world.particles, 6, 100.0f + game_world.particles.Count() * 7,
                             240);
  Events events;
  if (!game_world.ufo_active) game_world.ufo.warp_in(game_world, events);
  take_events(events);
}

int crowded(int glasses) {
  std::string error;
  // Skip the intro with Escape in its first frame.
  set_frame_observer([](long frame) {
    if (frame == 1) TEvent::Create(EVENT_KEYDOWN, {}, KEY_ESCAPE)->Emit();
  });
  if (!start_game(headless_options(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  play_through_intro();
  set_frame_observer(nullptr);
  glasses_mode = glasses;
  glasses_file(0);

  std::vector<double> cpu, wall;
  for (int round = 0; round < 6; ++round) {
    fill_field();
    for (int frame = 0; frame < 50; ++frame) {
      game_world.player.cloak_ctr = 100;  // the ship must not die mid-measurement
      const double c0 = thread_cpu_ms();
      const auto t0 = Clock::now();
      main_loop_pass();
      cpu.push_back(thread_cpu_ms() - c0);
      wall.push_back(since_ms(t0));
    }
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(wall.begin(), wall.end());
  const auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
  std::printf(
      "crowded frame, %s: median %.2f ms wall, %.2f ms CPU of the game thread "
      "(%zu frames; 90th percentile %.2f ms wall)\n",
      glasses ? "stereo (M\\G)" : "flat", median(wall), median(cpu), wall.size(),
      wall[wall.size() * 9 / 10]);
  return 0;
}

Clock::time_point last_frame;
double longest_ms = 0, longest_change_ms = 0;
long longest_frame = 0, longest_change_frame = 0, changes = 0;
int last_state = 0;

int frames(const std::string& replay) {
  GameOptions options = headless_options();
  options.replay = replay;
  last_frame = Clock::now();
  set_frame_observer([](long frame) {
    const double ms = since_ms(last_frame);
    last_frame = Clock::now();
    if (frame <= 1) return;  // the first frame carries start-up
    if (ms > longest_ms) longest_ms = ms, longest_frame = frame;
    if (GameState != last_state) {
      ++changes;
      if (ms > longest_change_ms) longest_change_ms = ms, longest_change_frame = frame;
    }
    last_state = GameState;
  });
  if (run_game(options) != 0) return 1;
  std::printf(
      "%s: %ld frames; longest frame %.1f ms (frame %ld); longest frame at a state change "
      "(%ld changes, music starts included) %.1f ms (frame %ld)\n",
      std::filesystem::path(replay).filename().c_str(), frames_presented(), longest_ms,
      longest_frame, changes, longest_change_ms, longest_change_frame);
  return 0;
}

int memory(const std::string& game, const std::string& replay) {
  const pid_t child = fork();
  if (child == 0) {
    execl(game.c_str(), game.c_str(), "--replay", replay.c_str(), "--fast", "--headless",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("peak resident memory of a whole game (%s): %.1f MB\n",
              std::filesystem::path(replay).filename().c_str(), usage.ru_maxrss / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  process_start = Clock::now();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string what = argc > 1 ? argv[1] : "";
  std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  for (auto& a : args) {
    if (std::filesystem::exists(a)) a = std::filesystem::absolute(a).string();
  }
  enter_scratch_directory();
  if (what == "startup") return startup();
  if (what == "crowded" && args.size() == 1) return crowded(std::atoi(args[0].c_str()));
  if (what == "frames" && args.size() == 1) return frames(args[0]);
  if (what == "memory" && args.size() == 2) return memory(args[0], args[1]);
  std::fprintf(stderr,
               "usage: bench_game_perf startup | crowded GLASSES | frames REPLAY | "
               "memory GAME REPLAY\n");
  return 2;
}
