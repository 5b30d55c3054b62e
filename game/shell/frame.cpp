#include "game/shell/frame.h"

#include <memory>
#include <vector>

#include "game/shell/audio_cues.h"
#include "game/shell/display_keys.h"
#include "game/shell/globals.h"
#include "game/shell/input_replay.h"
#include "game/shell/player_input.h"
#include "gfx/graphics.h"
#include "platform/audio.h"
#include "platform/clock.h"

namespace {
FrameObserver frame_observer = nullptr;
long frame_count = 0;
}  // namespace

void present_frame() {
  read_frame_input();
  Flip(-1);
  apply_display_switch();
  ++frame_count;
  if (frame_observer) frame_observer(frame_count);
  begin_frame_input();
}

void set_frame_observer(FrameObserver observer) {
  frame_observer = observer;
}
long frames_presented() {
  return frame_count;
}
void reset_frame_count() {
  frame_count = 0;
}

void wait_until_resumed() {
  // A close request (the window, a signal, a logout), taken or not yet, ends
  // the wait, so the exit path that saves runs; so does a replay with nothing
  // left to resume.
  FrameInput& in = frame_input();
  if (in.held()) return;
  int round_start = -1;
  while (in.suspended() && !in.quit_requested() && exit_flag == 0 && !replay_input_exhausted()) {
    if (!replaying()) {
      SleepMilliseconds(10);
      continue;
    }
    // Recorded input does not come in real time: no sleep, and the rounds
    // before the next input of this frame are skipped.
    if (round_start >= 0) replay_skip_idle_rounds(replay_polls() - round_start);
    round_start = replay_polls();
  }
}

PausedChannels::PausedChannels() {
  for (const auto& channel : {game_sounds.music_channel, game_sounds.effects_channel}) {
    if (channel && channel->Playing()) {
      channel->SetPaused(1);
      paused_.push_back(channel);
    }
  }
}

PausedChannels::~PausedChannels() {
  for (const auto& channel : paused_) channel->SetPaused(0);
}

void wait_while_suspended() {
  FrameInput& in = frame_input();
  if (in.held() || !in.suspended()) return;
  PausedChannels paused;
  wait_until_resumed();
}
