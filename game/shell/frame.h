#pragma once
// What every frame loop of the game does after drawing.

#include <memory>
#include <vector>

class TChannel;

// Presents the frame at 60 Hz (Flip(-1)), tells the frame observer, if any,
// that one more frame is done, and reads the next frame's input.
void present_frame();

// Called after every presented frame, with the number of frames so far. The
// replay recorder and the tests hang off this.
using FrameObserver = void (*)(long frame);
void set_frame_observer(FrameObserver observer);
long frames_presented();
void reset_frame_count();

// The channels playing when it was made are paused for as long as it lives.
class PausedChannels {
 public:
  PausedChannels();
  ~PausedChannels();
  PausedChannels(const PausedChannels&) = delete;
  PausedChannels& operator=(const PausedChannels&) = delete;

 private:
  std::vector<std::shared_ptr<TChannel>> paused_;
};

// Input read question by question (older recordings) only; a frame's input
// read whole waits as it is read.
// Polls while the program is suspended, until it is active again, a close
// request waits to be taken or has set exit_flag, or a replay has nothing
// left that could resume it.
void wait_until_resumed();

// While the program is suspended (it lost the focus): pauses the playing
// channels, waits until it is active again or asked to close, then resumes
// them.
void wait_while_suspended();
