#include "game/shell/demo.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/playfield/ship_controls.h"
#include "game/shell/audio_cues.h"
#include "game/shell/audio_director.h"
#include "game/shell/backdrop.h"
#include "game/shell/file_locations.h"
#include "game/shell/frame.h"
#include "game/shell/game_records.h"
#include "game/shell/game_world.h"
#include "game/shell/player_input.h"
#include "game/shell/world_draw.h"
#include "platform/event.h"
#include "platform/file_system.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// As long as the death sequence of a game.
constexpr int kDeathFrames = 250;

GameStart game_start;

// Demos recorded before frames read their input whole: the recorded keys as
// the game saw them, poll by poll, and nothing of the pad. Nothing here reads
// or touches the platform's input: the player's own input ends the demo,
// and a recording of the run sees no more polls than without it.
class DemoKeys : public FrameInput {
 public:
  void start(const std::deque<ReplayEvent>& events) {
    *this = DemoKeys{};
    events_ = &events;
  }
  // The demo's frame, and the polls it made before the ship asks.
  void begin_frame(long frame, int polls) {
    frame_ = frame;
    poll_ = polls;
  }

  bool key_down(int key) override {
    poll();
    return in_range(key) && down_[key];
  }
  int32_t take_key_presses(int key) override {
    poll();
    return in_range(key) ? std::exchange(hits_[key], 0) : 0;
  }
  void clear_keys() override {
    poll();
    down_.fill(false);
    hits_.fill(0);
  }
  int32_t take_mouse_presses(int) override { return 0; }
  void clear_mouse() override {}
  int32_t pointer_x() override { return 0; }
  int32_t pointer_y() override { return 0; }
  void move_pointer(int32_t, int32_t) override {}
  bool pad_down(int) override { return false; }
  int32_t take_pad_presses(int) override { return 0; }
  float pad_axis(int) override { return 0.0f; }
  bool suspended() override { return false; }
  bool quit_requested() override { return false; }
  bool take_quit_request() override { return false; }

 private:
  static bool in_range(int key) { return key >= 0 && key < kInputKeys; }
  void poll() {
    while (events_ && next_ < events_->size()) {
      const ReplayEvent& e = (*events_)[next_];
      if (e.frame > frame_ || (e.frame == frame_ && e.poll > poll_)) break;
      ++next_;
      if (!in_range(e.data)) continue;
      if (e.id == EVENT_KEYDOWN) {
        if (!down_[e.data]) ++hits_[e.data];
        down_[e.data] = true;
      } else if (e.id == EVENT_KEYUP) {
        down_[e.data] = false;
      }
    }
    ++poll_;
  }

  const std::deque<ReplayEvent>* events_ = nullptr;
  size_t next_ = 0;
  long frame_ = 0;
  int poll_ = 0;
  std::array<bool, kInputKeys> down_{};
  std::array<int32_t, kInputKeys> hits_{};
};

struct DemoRun {
  bool playing = false;
  ReplayLog log;
  std::optional<World> world;
  long frame = 0;  // the demo's own, from the game's first frame
  DemoKeys keys;   // older demos
  HeldInput read;  // demos of frame readings: the pad too
  std::optional<InputChangePlayer> readings;
  int dying = -1;            // frames into the death sequence; -1: the ship is in play
  int32_t random_state = 0;  // the player's run's, put back at the end
};

DemoRun run;

// A playing frame polled twice (suspension, quit) before the ship read its
// controls, one poll a read.
constexpr int kPollsBeforeStep = 2;

// The demo's input for the frame beginning.
FrameInput& begin_input(int polls) {
  if (run.readings) {
    run.read.take(run.readings->reading(run.frame));
    return run.read;
  }
  run.keys.begin_frame(run.frame, polls);
  return run.keys;
}

// The game's own sounds; a pause asked for ends the demo instead of
// changing the music.
bool hear_all(const Events& events) {
  bool on = true;
  for (const Event event : events) {
    if (event == Event::kPauseAsked) {
      on = false;
    } else {
      hear(event);
    }
  }
  return on;
}

}  // namespace

void note_game_start() {
  game_start = {frames_presented(), RandomState(), game_world.player.best_sc, {}};
  if (HeldInput* held = frame_input().held()) {
    game_start.waiting.pad_presses = held->now().pad_presses;
  }
}

const GameStart& noted_game_start() {
  return game_start;
}

ReplayLog cut_recording(const ReplayLog& session, const GameStart& start, long end_frame) {
  // The input polled after the frame that dealt the game is the first the
  // game sees.
  const long first = start.frame + 1;
  ReplayLog log;
  log.version = session.version;
  log.seed = start.random_state;
  log.best_score = start.best_score;
  log.glasses_mode = session.glasses_mode;
  log.attract = false;
  log.inputs = cut_changes(session.inputs, first, end_frame, start.waiting);
  for (ReplayEvent e : session.events) {
    if (e.frame < first || e.frame > end_frame) continue;
    e.frame -= first;
    log.events.push_back(e);
  }
  log.end_frame = end_frame - first;
  return log;
}

std::string demo_name(const std::string& recording) {
  const std::string stem = recording.substr(0, recording.rfind('.'));
  return stem + "-demo.qkr";
}

std::vector<std::string> demo_paths() {
  std::vector<std::string> paths;
  for (const HallOfFameEntry& entry : load_hall_of_fame()) {
    if (!is_recording_name(entry.recording)) continue;
    const std::string path = game_recording_path(demo_name(entry.recording));
    std::error_code ignored;
    if (std::filesystem::is_regular_file(FsPath(path), ignored)) paths.push_back(path);
  }
  if (!paths.empty()) return paths;
  // Until then, those shipped with the program.
  std::error_code error;
  const auto shipped = FsPath(game_files.data_dir) / kShippedDemosDir;
  for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
    std::error_code ignored;
    if (entry.path().extension() == ".qkr" && entry.is_regular_file(ignored)) {
      paths.push_back(Utf8Path(entry.path()));
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

bool begin_demo(const std::string& path) {
  end_demo();
  std::string error;
  if (!read_replay(path, run.log, error)) return false;
  run.random_state = RandomState();
  World& world = run.world.emplace();
  world.shapes = game_world.shapes;
  world.player.best_sc = run.log.best_score;
  SeedRandom(run.log.seed);
  new_game(world);
  run.frame = 0;
  run.keys.start(run.log.events);
  run.read = HeldInput{};
  run.readings.reset();
  if (run.log.frame_inputs()) run.readings.emplace(run.log.inputs);
  run.dying = -1;
  run.playing = true;
  play_sfx(game_sounds.snd_stage);
  return true;
}

bool demo_frame() {
  if (!run.playing) return false;
  World& world = *run.world;
  draw_backdrop(0);
  Events events;
  bool on = true;
  const bool death_ends = run.dying >= kDeathFrames;
  // As the death sequence ends the frame polls once before the next ship.
  FrameInput& input = begin_input(death_ends ? 1 : kPollsBeforeStep);
  if (run.dying < 0) {
    PlayerControls controls(input);
    step(world, controls, events);
    on = hear_all(events);
    if (world.ship_lost) run.dying = 0;
  } else if (run.dying < kDeathFrames) {
    step_without_ship(world, events);
    on = hear_all(events);
    ++run.dying;
  } else {
    // As the death sequence ends: a frame with the next ship and no step.
    on = next_ship(world, events) && hear_all(events);
    input.clear_keys();
    input.clear_mouse();
    run.dying = -1;
  }
  draw(world);
  ++run.frame;
  return on && run.frame < run.log.end_frame;
}

void end_demo() {
  if (!run.playing) return;
  run.playing = false;
  if (run.world->ufo_active && game_sounds.effects_channel) game_sounds.effects_channel->Stop();
  SeedRandom(run.random_state);
}

bool demo_playing() {
  return run.playing;
}

const World& demo_world() {
  return *run.world;
}
