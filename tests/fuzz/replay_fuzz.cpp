// Recorded-session files through the recording reader, then through the game.
// Whatever the reader accepts must survive being written out and read back
// unchanged, and must play its first frames, headless, without a fault and
// within the fuzzer's memory limit (-malloc_limit_mb): a count the reader
// let through and the game then allocated for is a finding too.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/input_replay.h"
#include "game/shell/replay_file.h"
#include "game/shell/saved_files.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// Enough for the menu to take a click and a game to start and take input.
constexpr long kFramesPlayed = 12;

bool SameLog(const ReplayLog& a, const ReplayLog& b) {
  if (a.version != b.version || a.seed != b.seed || a.best_score != b.best_score ||
      a.glasses_mode != b.glasses_mode || a.attract != b.attract || a.end_frame != b.end_frame ||
      a.inputs != b.inputs || a.joystick_answers != b.joystick_answers ||
      a.events.size() != b.events.size() || a.joystick_reads.size() != b.joystick_reads.size())
    return false;
  for (size_t i = 0; i < a.events.size(); ++i) {
    const ReplayEvent& x = a.events[i];
    const ReplayEvent& y = b.events[i];
    if (x.frame != y.frame || x.poll != y.poll || x.id != y.id || x.data != y.data ||
        x.mods != y.mods || x.x != y.x || x.y != y.y)
      return false;
  }
  for (size_t i = 0; i < a.joystick_reads.size(); ++i) {
    if (a.joystick_reads[i].index != b.joystick_reads[i].index ||
        a.joystick_reads[i].ok != b.joystick_reads[i].ok)
      return false;
  }
  return true;
}

std::string TempPath(const char* what) {
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/qk_fuzz_" + what + "_" + std::to_string(::getpid()) + ".qkr";
}

void SkipIntro(long frame) {
  if (frame == 1) TEvent::Create(EVENT_KEYDOWN, {}, KEY_ESCAPE, 0, 0, 0)->Emit();
}

// The game once per process, headless, past its intro: as the program starts
// before a replay, less the replay.
void StartGameOnce() {
  static const bool started = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameOptions options;
    options.windowed = options.fast = options.headless = true;
    set_frame_observer(SkipIntro);
    std::string error;
    if (!start_game(options, error)) {
      std::fprintf(stderr, "fuzz_replay: %s\n", error.c_str());
      std::abort();
    }
    play_through_intro();
    set_frame_observer(nullptr);
    return true;
  }();
  (void)started;
}

// The first frames of the recording, from the menu as a replay starts.
void Play(const ReplayLog& log) {
  StartGameOnce();
  reset_globals();
  game_world.player = player_tag{};
  game_world.player.level = 1;
  game_world.player.best_sc = log.best_score;
  glasses_mode = log.glasses_mode;
  glasses_file(0);
  SeedRandom(log.seed);
  reset_frame_count();
  begin_replay(log, nullptr);
  CountJoysticks();
  for (long frame = 0; frame < std::min(log.end_frame, kFramesPlayed) && exit_flag == 0; ++frame)
    main_loop_pass();
  end_replay();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string output = TempPath("out");
  if (size > (1 << 20)) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReplayLog log;
  std::string error;
  if (!parse_replay(in, "fuzz input", log, error)) return 0;
  ReplayLog again;
  if (!write_replay(output, log, error) || !read_replay(output, again, error) ||
      !SameLog(log, again))
    __builtin_trap();
  std::remove(output.c_str());
  Play(log);
  return 0;
}
