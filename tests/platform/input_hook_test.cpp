/*
 * Checks THookRegistry and the polled-input hook that is built on it. Ids come from AllocHookId.
 * Hooks on an id run from highest priority down, with equal priorities in the order they were
 * added, and each hook receives the data the previous one returned. Removal needs both the same
 * function and the same context object. The second half emits TEvents directly to the polled hook
 * and checks the input limits: key codes 0 to 255, mouse buttons 1 to 3, clamped positions and
 * wheel totals, snapshots, and source filtering.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input.h"

namespace {

// Each hook appends its context's tag to the trace it is handed.
struct Trace {
  std::vector<std::string> seen;
};
struct Tag {
  std::string name;
};

// Appends the context's tag to the Trace in data, then passes data on unchanged, so a chain of
// Record hooks shares one trace.
THookData Record(int32_t, const THookData& data, const THookData& context) {
  static_cast<Trace*>(data.get())->seen.push_back(static_cast<Tag*>(context.get())->name);
  return data;
}

// Returns its context, so every later hook receives that context as its data.
THookData Replace(int32_t, const THookData&, const THookData& context) {
  return context;
}

std::shared_ptr<Tag> MakeTag(std::string name) {
  return std::make_shared<Tag>(Tag{std::move(name)});
}

std::vector<std::string> RunTrace(THookRegistry& hooks, int32_t id) {
  auto trace = std::make_shared<Trace>();
  hooks.RunHooks(id, trace);
  return trace->seen;
}

}  // namespace

TEST(InputHooks, DescendingPriorityAndEqualPrioritiesKeepInsertionOrder) {
  THookRegistry hooks;
  const int32_t id = hooks.AllocHookId();
  const struct {
    const char* name;
    int32_t priority;
  } adds[] = {{"a0", 0}, {"b5", 5}, {"c5", 5}, {"d-1", -1}, {"e10", 10}, {"f0", 0}};
  for (const auto& a : adds) hooks.AddHook(id, Record, MakeTag(a.name), a.priority);

  // Priorities 10, 5, 5, 0, 0, -1; the two 5s and the two 0s keep the order in which they were
  // added.
  EXPECT_EQ(RunTrace(hooks, id), (std::vector<std::string>{"e10", "b5", "c5", "a0", "f0", "d-1"}));
}

TEST(InputHooks, EachHookGetsWhatThePreviousReturned) {
  THookRegistry hooks;
  const int32_t id = hooks.AllocHookId();
  auto replacement = std::make_shared<Trace>();
  hooks.AddHook(id, Replace, replacement, 1);
  hooks.AddHook(id, Record, MakeTag("after"), 0);

  auto original = std::make_shared<Trace>();
  THookData out = hooks.RunHooks(id, original);
  // The chain's result is the last hook's return value. Record passed on the replacement, so
  // "after" was written there and not into original.
  EXPECT_EQ(out.get(), replacement.get());
  EXPECT_TRUE(original->seen.empty());
  EXPECT_EQ(replacement->seen, std::vector<std::string>{"after"});
}

TEST(InputHooks, RemoveMatchesFunctionAndContext) {
  THookRegistry hooks;
  const int32_t id = hooks.AllocHookId();
  auto a = MakeTag("a"), b = MakeTag("b");
  hooks.AddHook(id, Record, a);
  hooks.AddHook(id, Record, b);

  // Context is matched by object identity, so a new Tag with the same text does not match.
  EXPECT_FALSE(hooks.RemoveHook(id, Record, MakeTag("a")));  // same text, other object
  EXPECT_FALSE(hooks.RemoveHook(id, Replace, a));
  EXPECT_TRUE(hooks.RemoveHook(id, Record, a));
  EXPECT_FALSE(hooks.HasHook(id, Record, a));
  EXPECT_EQ(RunTrace(hooks, id), std::vector<std::string>{"b"});
}

namespace {
// A hook function receives no registry argument, so RemoveSelf reaches the registry through this
// global.
THookRegistry* removing_registry = nullptr;
THookData RemoveSelf(int32_t id, const THookData& data, const THookData& context) {
  // Removes itself while RunHooks is iterating; the hook added after it must still run in this
  // same pass.
  removing_registry->RemoveHook(id, RemoveSelf, context);
  return Record(id, data, context);
}
}  // namespace

TEST(InputHooks, HookRemovingItselfWhileRunningLetsTheRestRun) {
  THookRegistry hooks;
  removing_registry = &hooks;
  const int32_t id = hooks.AllocHookId();
  hooks.AddHook(id, RemoveSelf, MakeTag("once"), 1);
  hooks.AddHook(id, Record, MakeTag("stays"), 0);

  EXPECT_EQ(RunTrace(hooks, id), (std::vector<std::string>{"once", "stays"}));
  EXPECT_EQ(RunTrace(hooks, id), std::vector<std::string>{"stays"});
}

TEST(InputHooks, IdsRunOutAfter256) {
  THookRegistry hooks;
  // Ids are handed out in sequence from 0, so 256 allocations cover 0 to 255 and the 257th throws.
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(hooks.AllocHookId(), i);
  try {
    hooks.AllocHookId();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Too many hook ids");
  }
  // Chains of the ids handed out still work.
  hooks.AddHook(255, Record, MakeTag("last"));
  EXPECT_EQ(RunTrace(hooks, 255), std::vector<std::string>{"last"});
}

TEST(InputHooks, IdNeverHandedOutIsRejected) {
  THookRegistry hooks;
  hooks.AllocHookId();
  // Id 1 was never allocated, since only id 0 was, so even a nearby id is rejected.
  EXPECT_THROW(hooks.AddHook(1, Record), std::out_of_range);
  EXPECT_THROW(hooks.AddHook(-1, Record), std::out_of_range);
  EXPECT_THROW(hooks.RunHooks(300, nullptr), std::out_of_range);
}

// The polled-input hook fed with events emitted directly, without SDL.
class InputPolledHook : public ::testing::Test {
 protected:
  void SetUp() override {
    EnablePolledInput();
    // Clears any quit request left over from earlier tests so that each test starts from zero.
    TakeQuitRequest();
  }
  void TearDown() override { DisablePolledInput(); }

  static void Send(int32_t id, int32_t data = 0, std::shared_ptr<void> source = {}) {
    TEvent::Create(id, std::move(source), data)->Emit();
  }
};

TEST_F(InputPolledHook, OutOfRangeEventDataIsIgnored) {
  // 256 would land on key_hits[0], 4 on mouse_hits[0] in a careless layout.
  for (int32_t data : {256, 257, 511, -1, 100000}) Send(EVENT_KEYDOWN, data);
  // Valid mouse buttons are 1 to 3, so 0 and 4 must be dropped rather than stored next to other
  // arrays.
  for (int32_t data : {0, 4, -1, 99}) Send(EVENT_MOUSEDOWN, data);
  for (int32_t key = 0; key < 256; ++key) {
    ASSERT_EQ(KeyHitCount(key), 0) << key;
    ASSERT_EQ(IsKeyDown(key), 0) << key;
  }
  for (int32_t b = 1; b <= 3; ++b) EXPECT_EQ(MouseHitCount(b), 0);
}

TEST_F(InputPolledHook, OutOfRangeQueriesReadZero) {
  // 255 and 3 are the highest valid key and button; the reads at the end confirm both were
  // counted.
  Send(EVENT_KEYDOWN, 255);
  Send(EVENT_MOUSEDOWN, 3);
  for (int32_t key : {-1, 256, 1000, INT32_MIN}) {
    EXPECT_EQ(KeyHitCount(key), 0) << key;
    EXPECT_EQ(IsKeyDown(key), 0) << key;
  }
  for (int32_t button : {0, 4, -1, 1000}) {
    EXPECT_EQ(MouseHitCount(button), 0) << button;
    EXPECT_EQ(IsMouseDown(button), 0) << button;
  }
  EXPECT_EQ(KeyHitCount(255), 1);
  EXPECT_EQ(MouseHitCount(3), 1);
}

TEST_F(InputPolledHook, SourceFilterAndDisable) {
  DisablePolledInput();
  auto window = std::make_shared<int>(1);
  EnablePolledInput(window);

  Send(EVENT_KEYDOWN, 65, std::make_shared<int>(2));
  Send(EVENT_KEYDOWN, 66);  // no source: not ours either
  Send(EVENT_KEYDOWN, 67, window);
  EXPECT_EQ(KeyHitCount(65), 0);
  EXPECT_EQ(KeyHitCount(66), 0);
  EXPECT_EQ(KeyHitCount(67), 1);

  DisablePolledInput();
  Send(EVENT_KEYDOWN, 68, window);
  // Once the hook is disabled, even a terminate event leaves no quit request behind.
  Send(EVENT_APPTERMINATE);
  EXPECT_EQ(KeyHitCount(68), 0);
  EXPECT_EQ(TakeQuitRequest(), 0);
}

TEST_F(InputPolledHook, EnablingTwiceInstallsOneHook) {
  EnablePolledInput();
  // The total is 3, then 3 - 5 = -2. A second installed hook would double each step.
  Send(EVENT_MOUSEWHEEL, 3);
  EXPECT_EQ(MouseZ(), 3);
  Send(EVENT_MOUSEWHEEL, -5);
  EXPECT_EQ(MouseZ(), -2);
  ClearMouseState();
  EXPECT_EQ(MouseZ(), 0);
}

// The whole state in one read takes what the queries one by one would take,
// and leaves what they would leave.
TEST_F(InputPolledHook, ASnapshotTakesPressesAndTheCloseRequest) {
  Send(EVENT_KEYDOWN, 162);
  Send(EVENT_KEYUP, 162);
  Send(EVENT_KEYDOWN, 162);
  Send(EVENT_MOUSEDOWN, 2);
  TEvent::Create(EVENT_MOUSEMOVE, {}, 0, 0, 17, 23)->Emit();
  // The suspension clears the hits collected so far, including both presses of key 162.
  Send(EVENT_APPSUSPEND);
  Send(EVENT_KEYDOWN, 37);  // after the suspension's clear
  Send(EVENT_MOUSEWHEEL, -2);
  Send(EVENT_APPTERMINATE);
  const TInputSnapshot first = TakeInputSnapshot();
  EXPECT_EQ(first.key_hits[162], 0) << "the suspension cleared it";
  EXPECT_EQ(first.key_hits[37], 1);
  EXPECT_EQ(first.key_down[37], 1);
  EXPECT_EQ(first.mouse_x, 17);
  EXPECT_EQ(first.mouse_y, 23);
  EXPECT_EQ(first.mouse_z, -2);
  EXPECT_EQ(first.app_suspended, 1);
  EXPECT_EQ(first.quit_requested, 1);

  // The first snapshot took the hits and the quit request, while held keys and the wheel total
  // remain.
  const TInputSnapshot second = TakeInputSnapshot();
  EXPECT_EQ(second.key_hits[37], 0) << "taken";
  EXPECT_EQ(second.key_down[37], 1) << "still held";
  EXPECT_EQ(second.mouse_z, -2);
  EXPECT_EQ(second.quit_requested, 0) << "taken";
  EXPECT_EQ(IsKeyDown(37), 1);
  EXPECT_EQ(KeyHitCount(37), 0);
  EXPECT_EQ(TakeQuitRequest(), 0);
}

TEST_F(InputPolledHook, EnableForgetsEarlierPresses) {
  Send(EVENT_KEYDOWN, 32);
  Send(EVENT_MOUSEDOWN, 1);
  // Enabling again resets presses and held state recorded before it.
  EnablePolledInput();
  EXPECT_EQ(KeyHitCount(32), 0);
  EXPECT_EQ(IsKeyDown(32), 0);
  EXPECT_EQ(MouseHitCount(1), 0);
}

// A corrupt recording or a confused driver may send anything; sums made with
// positions and wheel steps (the menu row, the joystick pointer, the wheel
// total) must not overflow.
TEST_F(InputPolledHook, ExtremePositionsAndWheelStepsAreClamped) {
  // Positions are clamped to the 16-bit range -32768 to 32767.
  TEvent::Create(EVENT_MOUSEMOVE, {}, 0, 0, INT32_MIN, INT32_MAX)->Emit();
  EXPECT_EQ(MouseX(), -32768);
  EXPECT_EQ(MouseY(), 32767);
  // Each wheel step is clamped to 32767, so two maximal steps sum to 65534.
  for (int i = 0; i < 2; ++i) Send(EVENT_MOUSEWHEEL, INT32_MAX);
  EXPECT_EQ(MouseZ(), 2 * 32767);
  // 70000 steps of at least 32767 in magnitude sum to below -2.29e9, past INT32_MIN, so the total
  // saturates there instead of wrapping.
  for (int i = 0; i < 70000; ++i) Send(EVENT_MOUSEWHEEL, INT32_MIN);
  EXPECT_EQ(MouseZ(), INT32_MIN);
}
