// Damage frames on the start menu: with only the pointer moving a frame
// repaints a few percent of the surface; a change of glasses repaints it all.
#include <algorithm>

#include "shell_fixture.h"

namespace {

long NextFrame() {
  return frames_presented() + 1;
}

class MenuDamageTest : public ShellTest {
 protected:
  // Starts on the menu with a few frames shown; false without damage frames.
  bool StartOnTheMenu() {
    Start();
    for (int i = 0; i < 5; ++i) main_loop_pass();
    return LastFrameRepaint().damage;
  }
};

}  // namespace

TEST_F(MenuDamageTest, OnlyThePointerMovingRepaintsAFewPercent) {
  if (!StartOnTheMenu()) GTEST_SKIP() << "full frames on this renderer";
  // Off the rows first: the row under the pointer is drawn lit.
  AtFrame(NextFrame(), [] { MoveTo(90, 58); });
  main_loop_pass();
  main_loop_pass();
  long most = 0;
  for (int i = 0; i < 40; ++i) {
    // Across the title, above the rows: nothing but the pointer changes.
    AtFrame(NextFrame(), [i] { MoveTo(100 + 11 * i, 60 + 2 * i); });
    main_loop_pass();
    most = std::max(most, LastFrameRepaint().area);
  }
  const TFrameRepaint last = LastFrameRepaint();
  EXPECT_FALSE(last.whole);
  EXPECT_GT(most, 0) << "the pointer moved";
  EXPECT_LT(most * 100, last.surface * 3) << most << " pixels repainted";
}

TEST_F(MenuDamageTest, AChangeOfGlassesRepaintsTheWholeMenu) {
  if (!StartOnTheMenu()) GTEST_SKIP() << "full frames on this renderer";
  for (int mode : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(mode);
    AtFrame(NextFrame(), [] { Click(320, 250); });
    long most = 0;
    for (int i = 0; i < 3; ++i) {
      main_loop_pass();
      most = std::max(most, LastFrameRepaint().area);
    }
    ASSERT_EQ(glasses_mode, mode);
    EXPECT_EQ(most, LastFrameRepaint().surface);
  }
}
