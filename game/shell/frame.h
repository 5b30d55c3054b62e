#pragma once
// What every frame loop of the game does after drawing.

// Presents the frame at 60 Hz (Flip(-1)) and tells the frame observer, if
// any, that one more frame is done.
void present_frame();

// Called after every presented frame, with the number of frames so far. The
// replay recorder and the tests hang off this.
using FrameObserver = void (*)(long frame);
void set_frame_observer(FrameObserver observer);
long frames_presented();
void reset_frame_count();

// Polls while the program is suspended, until it is active again, a close
// request waits to be taken or has set exit_flag, or a replay has nothing
// left that could resume it.
void wait_until_resumed();

// While the program is suspended (it lost the focus): pauses the playing
// channels, waits until it is active again or asked to close, then resumes
// them.
void wait_while_suspended();
