#include "game/shell/game_records.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "game/shell/demo.h"
#include "game/shell/file_locations.h"
#include "game/shell/frame.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/saved_files.h"
#include "platform/event.h"
#include "platform/file_merge.h"
#include "platform/file_system.h"
#include "platform/local_time.h"
#include "platform/process.h"
#include "platform/user_dirs.h"

namespace {

// Far more than ten games take; a longer file is damaged.
constexpr size_t kHallOfFameReadLimit = 64 * 1024;

std::string chosen_name;
const ReplayLog* session_log = nullptr;
bool game_under_way = false;
long game_start_frame = 0;

std::string login_name() {
  const std::string name = LoginName();
  return name.empty() ? "player" : name;
}

// A new file name in the recordings directory: the time, the process and a
// count keep copies and games apart.
std::string new_recording_name() {
  static int count = 0;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return "game-" + std::string(stamp) + "-" + std::to_string(ProcessId()) + "-" +
         std::to_string(++count) + ".qkr";
}

// The session up to now, ending as if closed here: it replays to the end of
// the game and stops on its last frame.
ReplayLog recording_up_to_now(const ReplayLog& session) {
  ReplayLog log = session;
  log.end_frame = frames_presented();
  if (log.frame_inputs()) {
    log.inputs.push_back({static_cast<int32_t>(log.end_frame), InputItem::kQuit, 0, 1});
  } else {
    log.events.push_back({log.end_frame, 0, EVENT_APPTERMINATE, 0, 0, 0, 0});
  }
  return log;
}

bool in_game() {
  return GameState == kStatePlaying || GameState == kStateDeath || GameState == kStateGameOver ||
         game_paused != 0;
}

void finish_game() {
  game_under_way = false;
  HallOfFameEntry game;
  game.score = game_world.player.score;
  game.level = game_world.player.level;
  game.date = today();
  game.name = player_name();
  game.start_frame = game_start_frame;
  if (!makes_hall_of_fame(load_hall_of_fame(), game.score)) return;
  const ReplayLog recording = recording_up_to_now(*session_log);
  const ReplayLog demo = cut_recording(*session_log, noted_game_start(), frames_presented());
  save_finished_game(game, &recording, noted_game_start().frame >= 0 ? &demo : nullptr);
}

}  // namespace

void set_player_name(const std::string& name) {
  chosen_name = clean_player_name(name.empty() ? login_name() : name);
}

const std::string& player_name() {
  if (chosen_name.empty()) set_player_name("");
  return chosen_name;
}

void begin_game_records(const ReplayLog* session) {
  session_log = session;
  game_under_way = false;
}

void end_game_records() {
  session_log = nullptr;
  game_under_way = false;
}

void track_games() {
  if (!session_log) return;
  if (!game_under_way && in_game()) {
    game_under_way = true;
    game_start_frame = frames_presented();
  } else if (game_under_way && !in_game()) {
    finish_game();
  }
}

void end_game_in_progress() {
  if (session_log && game_under_way) finish_game();
}

HallOfFame load_hall_of_fame() {
  const auto text = read_saved_file(saved_file_to_read(kHallOfFameFile));
  if (!text) return {};
  auto table = parse_hall_of_fame(*text);
  return table ? *table : HallOfFame{};
}

std::string game_recording_path(const std::string& recording) {
  return game_files.save_dir + "/" + kGameRecordingsDir + "/" + recording;
}

int save_finished_game(HallOfFameEntry game, const ReplayLog* recording, const ReplayLog* demo) {
  // Written first, under a name of its own; removed again if the game does
  // not stay.
  game.recording.clear();
  if (recording) {
    const std::string name = new_recording_name();
    // Beside the saves, as private as they are.
    MakePrivateDirectories(saved_file_to_write(kGameRecordingsDir));
    std::string error;
    if (write_replay(game_recording_path(name), *recording, error)) {
      game.recording = name;
      // Without its demo the game is still kept; the cycle just skips it.
      if (demo && !write_replay(game_recording_path(demo_name(name)), *demo, error)) {
        std::fprintf(stderr, "Quasarok 3D: cannot keep the game's demo (%s)\n", error.c_str());
      }
    } else {
      std::fprintf(stderr, "Quasarok 3D: cannot keep the game's recording (%s)\n", error.c_str());
    }
  }
  // Under the saves' lock, with the table as another copy may just have saved it.
  HallOfFame table, dropped;
  bool damaged = false;
  const FileMerge merge = [&](const std::optional<std::string>& on_disk, std::string& bytes) {
    table.clear();
    if (on_disk) {
      auto saved = parse_hall_of_fame(*on_disk);
      if (!saved) {
        damaged = true;
        return false;
      }
      table = std::move(*saved);
    }
    dropped = merge_into_hall_of_fame(table, {game});
    if (std::find(table.begin(), table.end(), game) == table.end()) return false;
    bytes = hall_of_fame_text(table);
    return true;
  };
  const std::string table_path = saved_file_to_write(kHallOfFameFile);
  const bool saved = merge_saved_file(table_path, kHallOfFameReadLimit, merge);
  // Damaged, maybe by hand, maybe by a disk: either way not ours to drop.
  if (damaged) leave_saved_file_alone(table_path, "it is not a hall of fame this game can read");
  const auto place = std::find(table.begin(), table.end(), game);
  const bool kept = saved && !damaged && place != table.end();
  if (!kept) dropped = {game};
  for (const HallOfFameEntry& gone : dropped) {
    const bool still_used = std::any_of(table.begin(), table.end(), [&](const HallOfFameEntry& e) {
      return kept && e.recording == gone.recording;
    });
    if (!gone.recording.empty() && !still_used && is_recording_name(gone.recording)) {
      std::error_code ignored;
      std::filesystem::remove(FsPath(game_recording_path(gone.recording)), ignored);
      std::filesystem::remove(FsPath(game_recording_path(demo_name(gone.recording))), ignored);
    }
  }
  return kept ? static_cast<int>(place - table.begin()) : -1;
}

std::string today() {
  char date[16];
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}
