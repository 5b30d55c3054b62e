// A frame's input as a value: what a reading brings, what waits for a later
// frame, what a clear drops. No window and no SDL.
#include "game/playfield/frame_input.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int kFire = 162;
constexpr int kLeft = 37;

InputReading pressed(int key, int32_t presses = 1, bool held = false) {
  InputReading r;
  r.key_presses[key] = presses;
  r.key_down[key] = held;
  return r;
}

}  // namespace

// A press waits until something takes it, however many frames later; the
// presses of several readings add up and are taken at once.
TEST(FrameInputTest, PressesWaitUntilTakenAndAddUp) {
  HeldInput in;
  in.take(pressed(kFire, 2));
  in.take(InputReading{});
  in.take(pressed(kFire));
  EXPECT_EQ(in.take_key_presses(kFire), 3);
  EXPECT_EQ(in.take_key_presses(kFire), 0);

  InputReading pad;
  pad.pad_presses[1] = 1;
  pad.mouse_presses[1] = 1;
  in.take(pad);
  in.take(InputReading{});
  EXPECT_EQ(in.take_pad_presses(1), 1);
  EXPECT_EQ(in.take_mouse_presses(1), 1);
  EXPECT_EQ(in.take_pad_presses(1), 0);
  EXPECT_EQ(in.take_mouse_presses(1), 0);

  // Counts a recording claims saturate instead of wrapping.
  in.take(pressed(kFire, INT32_MAX));
  in.take(pressed(kFire, INT32_MAX));
  EXPECT_EQ(in.take_key_presses(kFire), INT32_MAX);
}

// What is held follows each reading; a clear drops keys (or buttons and the
// wheel) until the next reading says otherwise, and leaves the pad alone.
TEST(FrameInputTest, ClearsDropWhatCameUntilTheNextReading) {
  HeldInput in;
  InputReading r = pressed(kLeft, 1, true);
  r.mouse_down[1] = true;
  r.mouse_presses[1] = 1;
  r.wheel = 4;
  r.pad_presses[0] = 1;
  in.take(r);
  in.clear_keys();
  EXPECT_FALSE(in.key_down(kLeft));
  EXPECT_EQ(in.take_key_presses(kLeft), 0);
  EXPECT_EQ(in.take_mouse_presses(1), 1) << "a key clear keeps the mouse";
  in.clear_mouse();
  EXPECT_EQ(in.take_mouse_presses(1), 0);
  EXPECT_EQ(in.pad_axis(0), 0.0f);
  EXPECT_EQ(in.take_pad_presses(0), 1) << "no clear touches the pad";

  InputReading again = pressed(kLeft, 0, true);
  again.wheel = 4;
  in.take(again);
  EXPECT_TRUE(in.key_down(kLeft));
  EXPECT_TRUE(in.wheel_moved()) << "against the cleared wheel";
}

// The pointer goes where the platform reports it; where the game places it,
// it stays until the platform reports a new place.
TEST(FrameInputTest, ThePointerFollowsThePlatformAndTheGamesOwnMoves) {
  HeldInput in;
  InputReading r;
  r.pointer_x = 310;
  r.pointer_y = 220;
  in.take(r);
  EXPECT_TRUE(in.pointer_moved());
  in.move_pointer(304, 220);
  EXPECT_EQ(in.pointer_x(), 304);
  in.take(r);  // the platform has not seen the move yet
  EXPECT_FALSE(in.pointer_moved());
  EXPECT_EQ(in.pointer_x(), 304);
  r.pointer_x = 100;
  in.take(r);
  EXPECT_TRUE(in.pointer_moved());
  EXPECT_EQ(in.pointer_x(), 100);
  EXPECT_EQ(in.pointer_y(), 220);
}

TEST(FrameInputTest, OutOfRangeQuestionsReadNothing) {
  HeldInput in;
  InputReading all;
  all.key_down.fill(true);
  all.key_presses.fill(1);
  all.mouse_presses.fill(1);
  all.pad_buttons = 0xffffffffu;
  all.pad_presses.fill(1);
  all.pad_axes.fill(1.0f);
  in.take(all);
  for (const int bad : {-1, kInputKeys, 1 << 20}) {
    EXPECT_FALSE(in.key_down(bad)) << bad;
    EXPECT_EQ(in.take_key_presses(bad), 0) << bad;
    EXPECT_EQ(in.take_mouse_presses(bad), 0) << bad;
    EXPECT_FALSE(in.pad_down(bad)) << bad;
    EXPECT_EQ(in.take_pad_presses(bad), 0) << bad;
    EXPECT_EQ(in.pad_axis(bad), 0.0f) << bad;
  }
  EXPECT_FALSE(in.pad_down(kPadButtons));
  EXPECT_EQ(in.pad_axis(kPadAxes), 0.0f);
}

// Reads taken while the program was away count as one: the later state, the
// presses and close requests of both.
TEST(FrameInputTest, ReadsCombineIntoOne) {
  InputReading first = pressed(kFire, 2, true);
  first.quit_requests = 1;
  first.suspended = true;
  InputReading later = pressed(kFire, 1, false);
  later.pointer_x = 9;
  const InputReading both = combine(first, later);
  EXPECT_EQ(both.key_presses[kFire], 3);
  EXPECT_FALSE(both.key_down[kFire]);
  EXPECT_FALSE(both.suspended);
  EXPECT_EQ(both.quit_requests, 1);
  EXPECT_EQ(both.pointer_x, 9);

  HeldInput in;
  in.take(both);
  EXPECT_TRUE(in.quit_requested());
  EXPECT_TRUE(in.take_quit_request());
  EXPECT_FALSE(in.quit_requested());
}
