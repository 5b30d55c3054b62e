#include <gtest/gtest.h>

#include "platform/clock.h"
#include "recording_driver.h"

namespace {

// A clock that moves only when told to, or when someone sleeps.
class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClockOverride({[this] { return now; },
                      [this](int32_t ms) {
                        sleeps.push_back(ms);
                        now += static_cast<uint32_t>(ms);
                      }});
    driver = std::make_shared<TRecordingDriver>();
    SetGraphicsDriver(driver, 0);
  }
  void TearDown() override {
    CloseGraphics(PrimaryGraphics());
    SetGraphicsDriver(nullptr, 0);
    SetClockOverride({});
  }
  std::vector<std::string> Flips() const {
    std::vector<std::string> out;
    for (const auto& s : driver->log)
      if (s.rfind("Flip", 0) == 0) out.push_back(s);
    return out;
  }

  uint32_t now = 0xFFFFF000u;  // close to the wrap on purpose
  std::vector<int32_t> sleeps;
  std::shared_ptr<TRecordingDriver> driver;
};

}  // namespace

TEST_F(FakeClockTest, WindowedSixtyHertzSleepsSixteenSeventeenSeventeen) {
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 60));
  EXPECT_EQ(FramePacing().pacing_enabled, 1);
  EXPECT_TRUE(sleeps.empty()) << "no refresh measurement in a window";
  driver->Clear();
  for (int i = 0; i < 6; ++i) Flip(-1);
  EXPECT_EQ(sleeps, (std::vector<int32_t>{16, 17, 17, 16, 17, 17}));
  EXPECT_EQ(Flips(), std::vector<std::string>(6, "Flip 0"));
  // 1000 ms per 60 frames in the long run.
  sleeps.clear();
  for (int i = 0; i < 60; ++i) Flip(-1);
  int32_t total = 0;
  for (int32_t s : sleeps) total += s;
  EXPECT_EQ(total, 1000);
}

TEST_F(FakeClockTest, LateFrameLeavesNoDebt) {
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 60));
  Flip(-1);   // sleeps 16
  now += 40;  // a slow frame
  Flip(-1);
  EXPECT_EQ(sleeps, (std::vector<int32_t>{16})) << "a late frame does not sleep";
  now += 5;
  Flip(-1);  // next slot counts from the late present: 17 after it, 5 ms spent
  EXPECT_EQ(sleeps, (std::vector<int32_t>{16, 12}));
}

TEST_F(FakeClockTest, FullScreenMeasurementTurnsPacingOffWhenRetraceKeepsTime) {
  int flip_ms[] = {5, 16, 17, 16};  // one miss, then three on time
  size_t k = 0;
  driver->on_flip = [&](int sync) {
    if (sync == 1) now += static_cast<uint32_t>(flip_ms[k++ % 4]);
  };
  ASSERT_TRUE(OpenGraphics(640, 480, 32, 60));
  EXPECT_EQ(FramePacing().pacing_enabled, 0);
  EXPECT_EQ(k, 4u);
  driver->Clear();
  Flip(-1);
  EXPECT_EQ(Flips(), (std::vector<std::string>{"Flip 1"}));
  EXPECT_TRUE(sleeps.empty());
}

// Software GL at full screen can take a whole frame to present whether it
// waits for the retrace or not; that must not pass for the display's pace.
TEST_F(FakeClockTest, FullScreenMeasurementKeepsPacingWhenEveryFlipTakesAFrame) {
  driver->on_flip = [&](int) { now += 16; };
  ASSERT_TRUE(OpenGraphics(640, 480, 32, 60));
  EXPECT_EQ(FramePacing().pacing_enabled, 1);
  driver->Clear();
  Flip(-1);
  EXPECT_EQ(Flips(), (std::vector<std::string>{"Flip 0"}));
}

TEST_F(FakeClockTest, FullScreenMeasurementKeepsPacingWhenFlipsReturnAtOnce) {
  int flips = 0;
  driver->on_flip = [&](int sync) {
    if (sync == 1) {
      ++flips;
      now += 2;
    }
  };
  ASSERT_TRUE(OpenGraphics(640, 480, 32, 60));
  EXPECT_EQ(FramePacing().pacing_enabled, 1);
  EXPECT_EQ(flips, 500) << "measures for one second";
  driver->Clear();
  Flip(-1);
  EXPECT_EQ(Flips(), (std::vector<std::string>{"Flip 0"}));
}

TEST_F(FakeClockTest, NoHertzMeansNoPacingAndDepthChoosesTheWait) {
  const struct {
    int depth;
    const char* flip;
  } cases[] = {{0, "Flip 0"}, {32, "Flip 1"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenGraphics(640, 480, c.depth, 0));
    EXPECT_EQ(FramePacing().pacing_enabled, 0);
    driver->Clear();
    Flip(-1);
    Flip(7);  // passed on as it is
    EXPECT_EQ(Flips(), (std::vector<std::string>{c.flip, "Flip 7"}));
  }
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(FakeClockTest, OpenCloseBookkeeping) {
  EXPECT_EQ(GraphicsWidth(), 0);
  const int seq0 = GraphicsSeq();
  auto first = OpenGraphics(640, 480, 0, 60);
  EXPECT_EQ(GraphicsSeq(), seq0 + 1);
  EXPECT_EQ(GraphicsWidth(), 640);
  EXPECT_EQ(GraphicsHeight(), 480);
  auto second = OpenGraphics(320, 240, 0, 60);
  EXPECT_EQ(GraphicsSeq(), seq0 + 3) << "once for the close, once for the open";
  EXPECT_EQ(PrimaryGraphics(), second);
  EXPECT_EQ(CurrentGraphics(), second);
  EXPECT_EQ(GraphicsWidth(), 320);
  CloseGraphics(second);
  EXPECT_EQ(GraphicsWidth(), 0);
  EXPECT_FALSE(PrimaryGraphics());
  EXPECT_FALSE(CurrentGraphics());
  EXPECT_FALSE(TDraw2DGraphics::Current());

  // A failed creation reports its reason and leaves nothing current.
  driver->fail_create = true;
  EXPECT_FALSE(OpenGraphics(640, 480, 0, 60));
  EXPECT_EQ(GraphicsError(), "no display here");
  EXPECT_FALSE(CurrentGraphics());
}
