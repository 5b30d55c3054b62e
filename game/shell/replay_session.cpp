/*
 * Runs one game's recording through ReplaySession. play or record_into sets the mode or the output
 * path before begin; begin hands a read log to the replayer, or empties the log and routes the
 * player's input into it. seed then takes the start seed from the log or stores a fresh one.
 * overrun and finish check the frame count against the recorded end and set diverged_; when
 * recording, finish writes the file and sets lost_ if that fails, and exit_status reports both
 * flags.
 */
#include "game/shell/replay_session.h"

#include <cstdio>

#include "game/shell/input_replay.h"
#include "game/shell/player_input.h"
#include "platform/joystick_driver.h"

bool ReplaySession::play(const std::string& path, std::string& error) {
  mode_ = Mode::kPlay;
  return read_replay(path, log_, error);
}

bool ReplaySession::record_into(const std::string& path, std::string& error) {
  record_path_ = path;
  return can_record_into(path, error);
}

void ReplaySession::begin(std::shared_ptr<TJoystickDriver> joysticks) {
  // Cleared on each begin, so a session begun again does not report an earlier run's result.
  diverged_ = lost_ = false;
  if (playing()) {
    begin_replay(log_, std::move(joysticks));
  } else {
    // A fresh log, so nothing recorded before this begin is written with this run.
    log_ = ReplayLog{};
    SetJoystickDriver(std::move(joysticks));
    use_player_input(&log_);
  }
}

int32_t ReplaySession::seed(int32_t fresh) {
  if (!playing()) log_.seed = fresh;
  return log_.seed;
}

bool ReplaySession::overrun(long frames) {
  if (!playing() || frames <= log_.end_frame) return false;
  std::fprintf(stderr,
               "Quasarok 3D: the replay did not end where it was recorded to (frame %lld)\n",
               static_cast<long long>(log_.end_frame));
  diverged_ = true;
  return true;
}

void ReplaySession::finish(long frames) {
  if (playing()) {
    // A replay cut short by replay_interrupted is not counted as astray, and one that overran has
    // already said so and is not reported twice.
    if (!diverged_ && !replay_interrupted() && frames != log_.end_frame) {
      std::fprintf(stderr,
                   "Quasarok 3D: the replay did not end where it was recorded to (frame %ld, not "
                   "%lld)\n",
                   frames, static_cast<long long>(log_.end_frame));
      diverged_ = true;
    }
    end_replay();
    return;
  }
  use_polled_input();
  if (record_path_.empty()) return;
  log_.end_frame = frames;
  std::string error;
  if (!write_replay(record_path_, log_, error)) {
    std::fprintf(stderr, "Quasarok 3D: %s; the recording is lost\n", error.c_str());
    lost_ = true;
  }
}

int ReplaySession::exit_status() const {
  // A lost recording wins: with both flags set the status is 4, not 3.
  if (lost_) return 4;
  return diverged_ ? 3 : 0;
}
