#pragma once
// The attract cycle: after kAttractIdleFrames frames without input on the
// start menu (not the pause menu), the demos of the hall-of-fame games play
// in turn, captioned "DEMO", with the hall of fame for a few seconds between
// them; with no demo to show, the hall of fame shows once, then the menu
// again. Both carry the hint "F1 controls · F11 full screen". Any
// key, click, pointer or wheel move, pad button or stick movement returns to
// the start menu at once, exactly as it was, and does nothing else. It saves
// nothing.
//
// Recordings say whether it was on: it changes what a long wait on the menu
// does, so older recordings replay with it off.

#include "game/shell/hall_of_fame.h"

inline constexpr long kAttractIdleFrames = 30 * 60;
inline constexpr long kHallOfFameShowFrames = 8 * 60;

// On (the default for play; --no-demo and recordings made without it turn it
// off) or off; either way the cycle starts again from the menu.
void enable_attract_mode(bool on);
bool attract_mode_enabled();

enum class AttractStep {
  kOff,      // the menu runs as always
  kShowing,  // the cycle drew the frame and took its input
  kEnded,    // input ended it this frame: the menu draws itself and acts on
             // nothing, not even a held stick
};

// First thing in every menu frame. With the cycle off it reads no input at
// all.
AttractStep attract_frame();
bool attract_showing();
// The two waits in frames, for tests that go round the cycle many times;
// enable_attract_mode puts back the real ones.
void set_attract_timing(long idle_frames, long show_frames);

// The hall of fame as the cycle shows it, over the backdrop already drawn.
void draw_hall_of_fame(const HallOfFame& table);
