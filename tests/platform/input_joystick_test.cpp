#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/joystick_driver.h"

TEST(InputJoystick, AxisFormula) {
  const struct {
    uint32_t pos, min, max;
    float value;
  } cases[] = {
      {0, 0, 65535, -1.0f},   {65535, 0, 65535, 1.0f}, {0, 0, 255, -1.0f}, {255, 0, 255, 1.0f},
      {100, 100, 200, -1.0f}, {300, 100, 200, 1.0f},   {5, 0, 0, 0.0f},  // no such axis: not an
                                                                         // infinity
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoystickAxisValue(c.pos, c.min, c.max), c.value)
        << c.pos << " in " << c.min << ".." << c.max;
  }
  // A resting analogue stick sits near zero, never on an end stop.
  const float rest = JoystickAxisValue(32768, 0, 65535);
  EXPECT_NEAR(rest, 0.0f, 1e-4f);
  EXPECT_NE(rest, 0.0f);
  // Below the minimum the difference wraps as unsigned: far past +1.
  EXPECT_GT(JoystickAxisValue(99, 100, 200), 1e7f);
}

TEST(InputJoystick, HatFormula) {
  EXPECT_EQ(JoystickHatValue(0), 0.0f);
  EXPECT_EQ(JoystickHatValue(9000), 0.25f);
  EXPECT_EQ(JoystickHatValue(36000), 1.0f);
  EXPECT_EQ(JoystickHatValue(36001), -1.0f);
  EXPECT_EQ(JoystickHatValue(65535), -1.0f);
}

namespace {

struct FakeJoysticks : TJoystickDriver {
  std::vector<bool> present;
  std::vector<TJoystickReading> readings;
  std::vector<int32_t> reads;  // ids asked for
  bool fail = false;

  int32_t DeviceCount() override { return static_cast<int32_t>(present.size()); }
  bool Present(int32_t id) override { return present.at(id); }
  bool Read(int32_t id, TJoystickReading& out) override {
    reads.push_back(id);
    if (fail || id < 0 || id >= DeviceCount() || !present[id]) return false;
    out = readings[id];
    return true;
  }
};

class InputJoystickFake : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = std::make_shared<FakeJoysticks>();
    fake->present = {false, true, true};
    fake->readings.resize(3);
    SetJoystickDriver(fake);
  }
  void TearDown() override { SetJoystickDriver(nullptr); }

  TJoystickReading& Pad(int id) { return fake->readings[id]; }
  std::shared_ptr<FakeJoysticks> fake;
};

}  // namespace

TEST_F(InputJoystickFake, PortsSkipAbsentDevices) {
  Pad(1).axis_max[0] = 65535;  // pos 0: full left
  Pad(2).axis_max[0] = 65535;
  Pad(2).axis_pos[0] = 65535;

  // Before counting every port reads device 0, which is absent.
  EXPECT_EQ(JoystickAxisX(0), 0.0f);
  EXPECT_EQ(JoystickHitCount(0, 0), 0);

  EXPECT_EQ(CountJoysticks(), 2);
  fake->reads.clear();
  EXPECT_EQ(JoystickAxisX(0), -1.0f);
  EXPECT_EQ(JoystickAxisX(1), 1.0f);
  EXPECT_EQ(fake->reads, (std::vector<int32_t>{1, 2}));

  // The ports after them wait for the absent device, then for new ones.
  fake->reads.clear();
  JoystickAxisX(2);
  JoystickAxisX(3);
  JoystickAxisX(15);
  EXPECT_EQ(fake->reads, (std::vector<int32_t>{0, 3, 15}));
}

TEST_F(InputJoystickFake, ButtonEdgesBetweenPolls) {
  CountJoysticks();
  auto& pad = Pad(1);

  pad.buttons = 1;  // held over many polls: one press
  for (int i = 0; i < 5; ++i) JoystickDown(0);
  EXPECT_EQ(JoystickHitCount(0), 1);
  EXPECT_EQ(JoystickHitCount(0), 0);

  pad.buttons = 0;  // a release seen, then a press seen: another
  EXPECT_EQ(JoystickDown(0), 0);
  pad.buttons = 1;
  EXPECT_EQ(JoystickHitCount(0), 1);

  // Release and press between the same two polls: nothing seen.
  pad.buttons = 0;
  pad.buttons = 1;
  EXPECT_EQ(JoystickHitCount(0), 0);

  // Several buttons at once, counted per button; bits past 15 are not buttons.
  pad.buttons = 0;
  JoystickDown(0);
  pad.buttons = (1u << 2) | (1u << 15) | (1u << 20);
  JoystickDown(0);
  EXPECT_EQ(JoystickHitCount(2), 1);
  EXPECT_EQ(JoystickHitCount(15), 1);
  EXPECT_EQ(JoystickHitCount(0), 0);
}

// One read of a port answers all the queries would, and takes its presses.
TEST_F(InputJoystickFake, ASnapshotReadsThePortOnceAndTakesItsPresses) {
  CountJoysticks();
  auto& pad = Pad(1);
  pad.axis_max[1] = 65535;  // Y at its top end stop
  pad.hat = 9000;
  pad.buttons = 1u << 3;
  fake->reads.clear();
  const TJoystickSnapshot s = TakeJoystickSnapshot(0);
  EXPECT_EQ(fake->reads, std::vector<int32_t>{1});
  EXPECT_EQ(s.buttons, 1u << 3);
  EXPECT_EQ(s.axes[1], -1.0f);
  EXPECT_EQ(s.axes[0], 0.0f) << "an axis whose max is 0 does not exist";
  EXPECT_EQ(s.hat, 0.25f);
  EXPECT_EQ(s.hits[3], 1);
  EXPECT_EQ(TakeJoystickSnapshot(0).hits[3], 0) << "held: no new press";
  EXPECT_EQ(JoystickHitCount(3), 0) << "taken by the snapshot";
  for (const int32_t bad : {-1, kJoystickPorts}) {
    const TJoystickSnapshot none = TakeJoystickSnapshot(bad);
    EXPECT_EQ(none.buttons, 0u) << bad;
    EXPECT_EQ(none.hits[3], 0) << bad;
  }
}

TEST_F(InputJoystickFake, FailedReadKeepsLastValues) {
  CountJoysticks();
  Pad(1).axis_max[1] = 255;
  Pad(1).axis_pos[1] = 255;
  Pad(1).hat = 27000;
  Pad(1).buttons = 2;
  EXPECT_EQ(JoystickAxisY(0), 1.0f);

  fake->fail = true;
  Pad(1).axis_pos[1] = 0;
  EXPECT_EQ(JoystickAxisY(0), 1.0f);
  EXPECT_EQ(JoystickHat(0), 0.75f);
  EXPECT_EQ(JoystickDown(1), 1);
  EXPECT_EQ(JoystickHitCount(1), 1);  // the press seen before the failures
}

TEST_F(InputJoystickFake, OutOfRangePortsAndButtonsReadZero) {
  CountJoysticks();
  Pad(1).buttons = 0xFFFFFFFFu;
  Pad(1).axis_max[0] = 65535;
  fake->reads.clear();
  for (int32_t port : {-1, 16, 255, 256, 100000}) {
    EXPECT_EQ(JoystickAxisX(port), 0.0f) << port;
    EXPECT_EQ(JoystickHat(port), 0.0f) << port;
    EXPECT_EQ(JoystickHitCount(0, port), 0) << port;
    EXPECT_EQ(JoystickDown(0, port), 0) << port;
  }
  for (int32_t button : {-1, 16, 31, 1000}) {
    EXPECT_EQ(JoystickHitCount(button, 0), 0) << button;
    EXPECT_EQ(JoystickDown(button, 0), 0) << button;
  }
  EXPECT_TRUE(fake->reads.empty());  // nothing polled for a bad port or button
}

// A driver (or a recording standing in for one) that claims billions of
// devices is asked about the first kJoystickMaxDevices only.
TEST_F(InputJoystickFake, AbsurdDeviceCountsAreCut) {
  struct Boastful : TJoystickDriver {
    int32_t count;
    int64_t asked = 0;
    explicit Boastful(int32_t n) : count(n) {}
    int32_t DeviceCount() override { return count; }
    bool Present(int32_t) override { return ++asked, false; }
    bool Read(int32_t, TJoystickReading&) override { return false; }
  };
  for (int32_t count : {INT32_MAX, -5}) {
    auto boastful = std::make_shared<Boastful>(count);
    SetJoystickDriver(boastful);
    EXPECT_EQ(CountJoysticks(), 0) << count;
    EXPECT_LE(boastful->asked, kJoystickMaxDevices) << count;
  }
}

// The same through SDL, with a virtual device of a kind SDL has no mapping
// for: read raw, as an old desktop joystick.
class InputJoystickSDL : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK); }

  void SetUp() override {
    SetJoystickDriver(nullptr);
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    handle = SDL_JoystickOpen(index);
    ASSERT_NE(handle, nullptr) << SDL_GetError();
    // Every device present: the port of a device is its index.
    ASSERT_EQ(CountJoysticks(), SDL_NumJoysticks());
    port = index;
    ASSERT_LT(port, kJoystickPorts);
  }
  void TearDown() override {
    SetJoystickDriver(nullptr);  // closes the driver's handles
    if (handle) SDL_JoystickClose(handle);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

  int index = -1;
  int port = 0;
  SDL_Joystick* handle = nullptr;
};

TEST_F(InputJoystickSDL, EndStopsAreExactlyPlusMinusOne) {
  SDL_JoystickSetVirtualAxis(handle, 0, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(handle, 1, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_EQ(JoystickAxisX(port), -1.0f);
  EXPECT_EQ(JoystickAxisY(port), 1.0f);

  // Short of the stop the game's equality tests must not fire.
  SDL_JoystickSetVirtualAxis(handle, 0, 32000);
  SDL_JoystickSetVirtualAxis(handle, 1, 0);
  EXPECT_NE(JoystickAxisX(port), 1.0f);
  EXPECT_GT(JoystickAxisX(port), 0.97f);
  EXPECT_NEAR(JoystickAxisY(port), 0.0f, 1e-4f);

  SDL_JoystickSetVirtualAxis(handle, 5, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_EQ(JoystickAxisV(port), 1.0f);
}

TEST_F(InputJoystickSDL, ButtonEdgesAndHat) {
  JoystickHitCount(0, port);  // settle the first reading

  SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
  EXPECT_EQ(JoystickDown(0, port), 1);
  EXPECT_EQ(JoystickDown(0, port), 1);
  EXPECT_EQ(JoystickHitCount(0, port), 1);
  EXPECT_EQ(JoystickHitCount(0, port), 0);

  SDL_JoystickSetVirtualButton(handle, 0, SDL_RELEASED);
  EXPECT_EQ(JoystickDown(0, port), 0);
  SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(handle, 3, SDL_PRESSED);
  EXPECT_EQ(JoystickHitCount(0, port), 1);
  EXPECT_EQ(JoystickHitCount(3, port), 1);

  EXPECT_EQ(JoystickHat(port), -1.0f);
  SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_RIGHT);
  EXPECT_EQ(JoystickHat(port), 0.25f);
  SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTUP);
  EXPECT_EQ(JoystickHat(port), 0.875f);
}

TEST_F(InputJoystickSDL, UnpluggedPortLetsGoOfEverything) {
  SDL_JoystickSetVirtualAxis(handle, 0, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualButton(handle, 1, SDL_PRESSED);
  EXPECT_EQ(JoystickAxisX(port), -1.0f);
  EXPECT_EQ(JoystickHitCount(1, port), 1);
  SDL_JoystickClose(handle);
  handle = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  // Held for ever it would steer the ship on its own.
  EXPECT_EQ(JoystickAxisX(port), 0.0f);
  EXPECT_EQ(JoystickDown(1, port), 0);
  EXPECT_EQ(JoystickHat(port), -1.0f);
  EXPECT_EQ(JoystickHitCount(1, port), 0);
}
