/*
 * Pins the random generator's sequence, seeding and range handling, truncation toward zero,
 * degree-based sine and cosine, integer text, and the clock's override hooks across a 32-bit wrap.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/numeric.h"
#include "platform/random.h"

TEST(Random, UnseededSequenceMatchesTheGenerator) {
  SeedRandom(4660);
  EXPECT_DOUBLE_EQ(RandomUnit(), 0.4189887270692887);
  EXPECT_EQ(RandomState(), 539475828);
  EXPECT_DOUBLE_EQ(RandomUnit(), 0.21256311710331344);
  EXPECT_EQ(RandomState(), 1951098782);
}

// Seeds 0, INT32_MAX, -1 and INT32_MIN all give state 4660, the seed the first test uses; -2 gives
// 2147483646, and an ordinary seed is kept as given.
TEST(Random, SeedEdgeValues) {
  const struct {
    int32_t seed;
    int32_t state;
  } cases[] = {{0, 4660},         {2147483647, 4660}, {-1, 4660},
               {INT32_MIN, 4660}, {-2, 2147483646},   {12345, 12345}};
  for (const auto& c : cases) {
    SeedRandom(c.seed);
    EXPECT_EQ(RandomState(), c.state) << "seed " << c.seed;
  }
}

TEST(Random, RangeIgnoresArgumentOrderAndAlwaysSteps) {
  SeedRandom(4660);
  // RandomRange scales one unit draw by the span, 10 × 0.4189887270692887, whichever bound comes
  // first.
  EXPECT_DOUBLE_EQ(RandomRange(10, 0), 4.189887270692887);
  SeedRandom(4660);
  EXPECT_DOUBLE_EQ(RandomRange(0, 10), 4.189887270692887);

  SeedRandom(4660);
  // Equal bounds return the bound, but the generator still advances.
  EXPECT_EQ(RandomRange(5, 5), 5.0);
  EXPECT_EQ(RandomState(), 539475828);  // two steps taken
}

TEST(Random, UnitStaysInsideHalfOpenInterval) {
  SeedRandom(987654321);
  for (int i = 0; i < 100000; ++i) {
    const double u = RandomUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(Numeric, TruncationGoesTowardZero) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {{2.7, 2}, {-2.7, -2}, {-0.5, 0}, {-0.9, 0}, {1e9 + 0.999, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
}

TEST(Numeric, DegreeTrigonometry) {
  EXPECT_DOUBLE_EQ(SinDeg(90), 1.0);
  EXPECT_DOUBLE_EQ(CosDeg(180), -1.0);
  EXPECT_NEAR(SinDeg(-30), -0.5, 1e-15);
  EXPECT_NEAR(SinDeg(390), 0.5, 1e-15);
}

TEST(Numeric, IntegerText) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(IntToString(1234), "1234");
  EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");
}

TEST(Clock, OverrideAndNegativeSleep) {
  uint32_t now = 0xFFFFFFF0u;  // just before the wrap
  // The overridden tick starts 16 before the 32-bit wrap, so the 32 ms sleep carries it past zero.
  // The difference is taken in unsigned arithmetic so the wrap still reads as 32, and the -1 sleep
  // adds nothing.
  SetClockOverride({[&] { return now; }, [&](int32_t ms) { now += ms; }});
  const int32_t before = TickCount();
  SleepMilliseconds(32);
  SleepMilliseconds(-1);
  EXPECT_EQ(
      static_cast<int32_t>(static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(before)), 32);
  SetClockOverride({});
  // Back on the real clock, a negative sleep returns in under 5 ms instead of waiting.
  const int32_t a = TickCount();
  SleepMilliseconds(-5);
  EXPECT_LT(TickCount() - a, 5);
}
