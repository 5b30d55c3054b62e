#pragma once
// The run's recording. Every run is recorded (a game that makes the hall of
// fame keeps its recording, --record writes the whole run), or one recording
// is played back. The session owns the recording and its mode, checks that a
// replay ends on the frame it was recorded to and gives the exit status.

#include <memory>
#include <string>

#include "game/shell/replay_file.h"

class TJoystickDriver;

class ReplaySession {
 public:
  enum class Mode { kRecord, kPlay };

  // Plays the recording at `path` back. False with the reason when it cannot
  // be read.
  bool play(const std::string& path, std::string& error);
  // Also writes the run to `path` at the end. False with the reason when a
  // recording cannot go there.
  bool record_into(const std::string& path, std::string& error);

  // Puts the session between the game and its input: the recorded input
  // instead of the player's when playing, else the player's input, read
  // through `joysticks`, written down as it comes.
  void begin(std::shared_ptr<TJoystickDriver> joysticks);
  // The seed the game starts from: the recording's when playing, else
  // `fresh`, which the recording keeps.
  int32_t seed(int32_t fresh);
  // Past its recorded end a replay has gone astray: true (and said) then.
  bool overrun(long frames);
  // After the last frame: a replay that ended early (not closed by the
  // player) has gone astray too; the input goes back to the player's, and
  // the --record file is written.
  void finish(long frames);

  bool playing() const { return mode_ == Mode::kPlay; }
  ReplayLog& log() { return log_; }
  // 0, 3 when a replay did not end on its recorded frame, 4 when the
  // --record file could not be written.
  int exit_status() const;

 private:
  Mode mode_ = Mode::kRecord;
  ReplayLog log_;
  std::string record_path_;
  bool diverged_ = false;
  bool lost_ = false;
};
