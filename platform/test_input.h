#pragma once
// Input played in as a player would give it, for end-to-end runs of the
// program, from the environment:
//   QK_TEST_ESCAPE_AFTER=N   from frame N on, an Escape press is queued at
//                            each frame, as if the user kept pressing it;
//   QK_TEST_INPUT=script     steps separated by ";", each "FRAMES ACTION":
//                            FRAMES is N, N-M or N-M/K (every K-th frame);
//                            ACTION is "tap KEY", "down KEY", "up KEY" (SDL
//                            key names such as "Left Ctrl") or "click X Y".
// A frame's input goes into the window system's queue as the first poll
// after the frame is presented, so the next frame sees it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_driver.h"

struct TestInputStep {
  int first = 0, last = 0, every = 1;
  std::string action;  // tap, down, up, click
  std::string key;
  int x = 0, y = 0;
};

// The steps of a script; a step that does not parse is reported and left
// out.
std::vector<TestInputStep> ParseTestInput(const std::string& script);

// Plays the steps into the queue of the driver it wraps, which it polls.
class TTestInputDriver : public TSystemDriver {
 public:
  // `frames_presented` tells which frame is on the screen.
  TTestInputDriver(TSystemDriver& wrapped, std::function<long()> frames_presented,
                   std::vector<TestInputStep> steps, int escape_after);

  void Poll() override;
  void Wait() override;
  void MoveMouse(int32_t x, int32_t y) override { wrapped_.MoveMouse(x, y); }
  void SetMouseVisible(int32_t visible) override { wrapped_.SetMouseVisible(visible); }

 private:
  void PlayDueFrames();

  TSystemDriver& wrapped_;
  std::function<long()> frames_presented_;
  std::vector<TestInputStep> steps_;
  int escape_after_;
  long played_ = 0;  // the last frame whose input is in
};

// The driver the environment asks for, wrapping `wrapped`; null when it asks
// for none.
std::unique_ptr<TTestInputDriver> TestInputFromEnvironment(TSystemDriver& wrapped,
                                                           std::function<long()> frames_presented);
