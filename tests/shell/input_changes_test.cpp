// Frame readings kept as changes: what each frame read comes back exactly,
// an idle frame costs nothing, and a game cut out of a run starts from the
// state the run had reached.
#include "game/shell/input_changes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <deque>
#include <vector>

namespace {

std::vector<InputReading> SomeFrames() {
  std::vector<InputReading> frames(8);
  frames[1].key_down[37] = true;
  frames[1].key_presses[37] = 1;
  frames[1].pointer_x = 310;
  frames[1].pointer_y = 220;
  frames[2] = frames[1];  // held: nothing new
  frames[2].key_presses[37] = 0;
  frames[3] = frames[2];
  frames[3].pad_axes[0] = -1.0f;
  frames[3].pad_axes[1] = 0.7431f;
  frames[3].pad_hat = -1.0f;
  frames[3].pad_buttons = 0x8005u;
  frames[3].pad_presses[15] = 2;
  frames[3].mouse_down[3] = true;
  frames[3].mouse_presses[3] = 1;
  frames[3].wheel = -7;
  frames[4] = frames[3];
  frames[4].pad_presses[15] = 0;
  frames[4].mouse_presses[3] = 0;
  frames[4].pad_axes[1] = -0.0f;  // a sign the bits keep
  frames[4].suspended = true;
  frames[4].quit_requests = 2;
  frames[5] = frames[4];
  frames[5].quit_requests = 0;
  frames[5].key_down.fill(true);
  frames[6] = frames[5];
  frames[6].key_down.fill(false);
  frames[6].suspended = false;
  frames[7] = frames[6];
  return frames;
}

std::deque<InputChange> Record(const std::vector<InputReading>& frames) {
  std::deque<InputChange> changes;
  InputReading before;
  for (size_t f = 0; f < frames.size(); ++f) {
    append_changes(before, frames[f], static_cast<int32_t>(f), changes);
    before = frames[f];
  }
  return changes;
}

bool SameBits(const InputReading& a, const InputReading& b) {
  for (int i = 0; i < kPadAxes; ++i) {
    if (std::bit_cast<uint32_t>(a.pad_axes[i]) != std::bit_cast<uint32_t>(b.pad_axes[i]))
      return false;
  }
  return a == b && std::bit_cast<uint32_t>(a.pad_hat) == std::bit_cast<uint32_t>(b.pad_hat);
}

}  // namespace

TEST(InputChangesTest, EveryFrameReadsBackExactly) {
  const auto frames = SomeFrames();
  const auto changes = Record(frames);
  InputChangePlayer player(changes);
  for (size_t f = 0; f < frames.size(); ++f) {
    EXPECT_TRUE(SameBits(player.reading(static_cast<int64_t>(f)), frames[f])) << "frame " << f;
  }
  for (const InputChange& c : changes) {
    EXPECT_TRUE(valid_change(c));
    EXPECT_NE(c.frame, 0) << "an idle first frame costs nothing";
    EXPECT_NE(c.frame, 2) << "keys held, nothing new";
    EXPECT_NE(c.frame, 7) << "the same as the frame before";
  }
}

TEST(InputChangesTest, ChangesThatFitNoReadingAreLeftOut) {
  const InputChange bad[] = {
      {0, InputItem::kMouseDown, 4, 0}, {0, InputItem::kPadAxis, 6, 0},
      {0, InputItem::kPadDown, 16, 0},  {0, InputItem::kPointer, 2, 5},
      {0, InputItem::kWheel, 1, 5},     {0, static_cast<InputItem>(200), 0, 5},
  };
  for (const InputChange& c : bad) {
    EXPECT_FALSE(valid_change(c)) << int{c.index};
    InputReading r;
    apply_change(c, r);
    EXPECT_TRUE(r == InputReading{}) << int{c.index};
  }
}

// A game cut out of a run: its first frame holds what the run held then
// (keys, pad, pointer), none of the presses read before it, and its own.
TEST(InputChangesTest, ACutStartsFromTheRunsStateWithoutItsEarlierPresses) {
  const auto frames = SomeFrames();
  InputReading waiting;  // read before the cut, not taken yet
  waiting.pad_presses[1] = 2;
  const auto cut = cut_changes(Record(frames), 4, 6, waiting);
  InputChangePlayer player(cut);
  for (int64_t f = 0; f <= 2; ++f) {
    InputReading expected = frames[static_cast<size_t>(f + 4)];
    if (f == 0) expected.pad_presses[1] += 2;
    EXPECT_TRUE(SameBits(player.reading(f), expected)) << "frame " << f;
  }
  EXPECT_EQ(cut.back().frame, 2) << "frame 7 read nothing new";
  for (const InputChange& c : cut) {
    EXPECT_LE(c.frame, 2);
    EXPECT_NE(c.item, InputItem::kMousePresses) << "read before the cut";
  }
}
