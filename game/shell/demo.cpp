#include "game/shell/demo.h"

#include <algorithm>
#include <array>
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
#include "game/shell/world_draw.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// As long as the death sequence of a game.
constexpr int kDeathFrames = 250;

GameStart game_start;

// The recorded keys as the game saw them, poll by poll. Nothing here reads
// or touches the platform's input: the player's own input ends the demo,
// and a recording of the run sees no more polls than without it.
struct DemoKeys {
  std::array<bool, 256> down{};
  std::array<int32_t, 256> hits{};
};

struct DemoRun {
  bool playing = false;
  ReplayLog log;
  std::optional<World> world;
  long frame = 0;  // the demo's own, from the game's first frame
  int poll = 0;
  size_t next_event = 0;
  DemoKeys keys;
  int dying = -1;            // frames into the death sequence; -1: the ship is in play
  int32_t random_state = 0;  // the player's run's, put back at the end
};

DemoRun run;

// A playing frame polls twice (suspension, quit) before the ship reads its
// controls, one poll a read.
constexpr int kPollsBeforeStep = 2;

void take_due_events() {
  while (run.next_event < run.log.events.size()) {
    const ReplayEvent& e = run.log.events[run.next_event];
    if (e.frame > run.frame || (e.frame == run.frame && e.poll > run.poll)) break;
    ++run.next_event;
    if (e.data < 0 || e.data >= static_cast<int32_t>(run.keys.down.size())) continue;
    if (e.id == EVENT_KEYDOWN) {
      if (!run.keys.down[e.data]) ++run.keys.hits[e.data];
      run.keys.down[e.data] = true;
    } else if (e.id == EVENT_KEYUP) {
      run.keys.down[e.data] = false;
    }
  }
}

void poll_keys() {
  take_due_events();
  ++run.poll;
}

bool down(int32_t key) {
  poll_keys();
  return run.keys.down[key];
}

bool hit(int32_t key) {
  poll_keys();
  return std::exchange(run.keys.hits[key], 0) > 0;
}

void clear_keys() {
  poll_keys();
  run.keys = DemoKeys{};
}

// The keyboard alone: the pad's recorded input is not replayed.
struct DemoControls : ShipControls {
  bool turn_left() override { return down(KEY_LEFT); }
  bool turn_right() override { return down(KEY_RIGHT); }
  bool thrust() override { return down(KEY_UP); }
  bool fire() override { return hit(KEY_LCONTROL); }
  bool cloak() override { return hit(KEY_LALT); }
  bool pause() override { return hit(KEY_SPACE) || hit(KEY_ESCAPE); }
};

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
  game_start = {frames_presented(), RandomState(), game_world.player.best_sc};
}

const GameStart& noted_game_start() {
  return game_start;
}

ReplayLog cut_recording(const ReplayLog& session, const GameStart& start, long end_frame) {
  // The input polled after the frame that dealt the game is the first the
  // game sees.
  const long first = start.frame + 1;
  ReplayLog log;
  log.seed = start.random_state;
  log.best_score = start.best_score;
  log.glasses_mode = session.glasses_mode;
  log.attract = false;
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
    if (std::filesystem::is_regular_file(path, ignored)) paths.push_back(path);
  }
  if (!paths.empty()) return paths;
  // Until then, those shipped with the program.
  std::error_code error;
  const auto shipped = std::filesystem::path(game_files.data_dir) / kShippedDemosDir;
  for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
    std::error_code ignored;
    if (entry.path().extension() == ".qkr" && entry.is_regular_file(ignored)) {
      paths.push_back(entry.path().string());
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
  run.next_event = 0;
  run.keys = DemoKeys{};
  run.dying = -1;
  run.playing = true;
  play_sfx(snd_stage);
  return true;
}

bool demo_frame() {
  if (!run.playing) return false;
  World& world = *run.world;
  draw_backdrop(0);
  Events events;
  bool on = true;
  run.poll = kPollsBeforeStep;
  if (run.dying < 0) {
    DemoControls controls;
    step(world, controls, events);
    on = hear_all(events);
    if (world.ship_lost) run.dying = 0;
  } else if (run.dying < kDeathFrames) {
    step_without_ship(world, events);
    on = hear_all(events);
    ++run.dying;
  } else {
    // As the death sequence ends: a frame with the next ship and no step.
    run.poll = 1;
    on = next_ship(world, events) && hear_all(events);
    clear_keys();
    run.dying = -1;
  }
  draw(world);
  ++run.frame;
  return on && run.frame < run.log.end_frame;
}

void end_demo() {
  if (!run.playing) return;
  run.playing = false;
  if (run.world->ufo_active && effects_channel) effects_channel->Stop();
  SeedRandom(run.random_state);
}

bool demo_playing() {
  return run.playing;
}

const World& demo_world() {
  return *run.world;
}
