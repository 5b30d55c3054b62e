#pragma once
// Runs the real game headless in a fresh directory, with input injected at
// chosen frames and a clock that never really sleeps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "gfx/graphics.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/input.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("qk_shell_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    std::filesystem::current_path(dir_);
    reset_globals();
    // Scripts name frames from start-up, whatever ran before in this process.
    reset_frame_count();
    fake_now_ = 1000;
    SetClockOverride({[] { return fake_now_; }, [](int32_t ms) { fake_now_ += ms; }});
    Script().clear();
    set_frame_observer(&ShellTest::RunScript);
  }
  void TearDown() override {
    // Closing at exit instead can hang in the software GL driver.
    CloseGraphics(PrimaryGraphics());
    set_frame_observer(nullptr);
    SetClockOverride({});
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Starts the game and, unless `keep_intro`, skips the intro with Escape in
  // its first frame and shows the menu's first frame.
  void Start(bool keep_intro = false) {
    if (!keep_intro) AtFrame(frames_presented() + 1, [] { Key(KEY_ESCAPE); });
    GameOptions options;
    options.windowed = true;
    options.fast = true;
    std::string error;
    ASSERT_TRUE(start_game(options, error)) << error;
    if (!keep_intro) play_through_intro();
  }

  // `action` runs right after frame `frame` (counted from start-up) is shown.
  static void AtFrame(long frame, std::function<void()> action) {
    Script()[frame].push_back(std::move(action));
  }

  static void Emit(int32_t id, int32_t data = 0, int32_t x = 0, int32_t y = 0) {
    TEvent::Create(id, {}, data, 0, x, y)->Emit();
  }
  static void Key(int32_t vk) {
    Emit(EVENT_KEYDOWN, vk);
    Emit(EVENT_KEYUP, vk);
  }
  // Pending real moves (from the game's own MoveMouse) land first.
  static void MoveTo(int x, int y) {
    PollSystem();
    Emit(EVENT_MOUSEMOVE, 0, x, y);
  }
  static void Click(int x, int y) {
    MoveTo(x, y);
    Emit(EVENT_MOUSEDOWN, MOUSE_LEFT, x, y);
    Emit(EVENT_MOUSEUP, MOUSE_LEFT, x, y);
  }

  // Runs main-loop passes until `done` or `limit` passes.
  static int PassesUntil(const std::function<bool()>& done, int limit = 2000) {
    int passes = 0;
    while (!done() && passes < limit) {
      main_loop_pass();
      ++passes;
    }
    return passes;
  }

  std::filesystem::path dir_;

 private:
  static std::map<long, std::vector<std::function<void()>>>& Script() {
    static std::map<long, std::vector<std::function<void()>>> script;
    return script;
  }
  static void RunScript(long frame) {
    auto it = Script().find(frame);
    if (it == Script().end()) return;
    auto actions = std::move(it->second);
    Script().erase(it);
    for (auto& action : actions) action();
  }

  static inline uint32_t fake_now_ = 0;
  std::filesystem::path old_dir_;
};
