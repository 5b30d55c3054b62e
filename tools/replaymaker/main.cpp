// Plays one scripted game headless and records it:
//   qk_replaymaker SCENARIO OUT.qkr [DEMO.qkr]
// With DEMO, the game's demo (as the hall of fame keeps it) is written there
// too: the shipped demos in assets/demos are made so.
// Scenarios: lose (rams asteroids until the game is over), bonus (clears the
// first level), saucer (shoots a saucer), pause (pauses and resumes), stereo
// (every pair of glasses in the menu, then plays and pauses with glasses on
// and changes them while paused), demo (waits on the menu until a shipped
// demo has scored, ends it with a fire press, then plays a little), pad
// (presses B, then A with the mouse's click on Start Game, which the game's
// first frame takes; turns, thrusts, fires, cloaks, pauses and resumes on
// the pad, and plays on with the keyboard).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/demo.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_records.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "platform/joystick_driver.h"
#include "tools/replaymaker/autopilot.h"

namespace {

std::string scenario;
Autopilot pilot;
long finish_at = -1;  // frame at which to pause and leave
int last_ufo_active = 0;
int32_t last_score = 0;

void leave_soon(long frame, long delay) {
  if (finish_at < 0) finish_at = frame + delay;
}

// The 3D Graphics row cycles Off, M\G, R\G, R\C, R\B.
void stereo_step(long frame) {
  if (frame == 1) Autopilot::tap(SDL_SCANCODE_ESCAPE);  // skip the intro
  // Through every pair and back to Off, then on to R\C, a few frames each.
  if (frame >= 10 && frame <= 10 + 20 * 7 && (frame - 10) % 20 == 0) Autopilot::click(320, 255);
  if (frame == 170) Autopilot::click(320, 215);  // Start Game
  if (frame > 172 && frame < 330) pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
  if (frame == 330) {
    pilot.release_all();
    Autopilot::tap(SDL_SCANCODE_ESCAPE);  // pause: the dimmed backdrop
  }
  if (frame == 360) Autopilot::click(320, 255);          // other glasses while paused
  if (frame == 390) Autopilot::tap(SDL_SCANCODE_SPACE);  // resume
  if (frame > 392 && frame < 460) pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
  if (frame == 460) leave_soon(frame, 1);
}

// One pad, held as the script says: axes at their end stops or centred.
class ScriptedPad : public TJoystickDriver {
 public:
  ScriptedPad() {
    for (int a = 0; a < 6; ++a) {
      reading.axis_max[a] = 65534;
      reading.axis_pos[a] = 32767;
    }
  }
  int32_t DeviceCount() override { return 1; }
  bool Present(int32_t id) override { return id == 0; }
  bool Read(int32_t, TJoystickReading& out) override {
    out = reading;
    return true;
  }
  void button(int b, bool down) {
    reading.buttons = down ? reading.buttons | (1u << b) : reading.buttons & ~(1u << b);
  }
  // -1, 0 or +1.
  void stick(int axis, int at) {
    reading.axis_pos[axis] = static_cast<uint32_t>(32767 + at * 32767);
  }

  TJoystickReading reading;
};

std::shared_ptr<ScriptedPad> pad;

void pad_step(long frame) {
  if (frame == 1) {
    pad = std::make_shared<ScriptedPad>();
    SetJoystickDriver(pad);
    pad->button(0, true);  // A skips the intro
  }
  if (frame == 3) pad->button(0, false);
  // B and A pressed on the menu, which takes neither when the mouse clicks:
  // the game's first frame takes them.
  if (frame == 4) pad->button(1, true);
  if (frame == 5) pad->button(1, false);
  if (frame == 6) {
    Autopilot::click(320, 215);  // Start Game
    pad->button(0, true);
  }
  if (frame == 8) pad->button(0, false);
  if (frame == 10) pad->stick(0, -1);  // turn left
  if (frame == 40) pad->stick(0, 0);
  if (frame == 40) pad->stick(1, -1);  // thrust
  if (frame == 70) pad->stick(1, 0);
  if (frame >= 12 && frame < 200) pad->button(0, frame % 8 < 2);  // fire
  if (frame == 100) pad->button(1, true);                         // cloak
  if (frame == 104) pad->button(1, false);
  if (frame == 220) pad->button(2, true);  // pause
  if (frame == 223) pad->button(2, false);
  if (frame == 260) pad->button(2, true);  // resume
  if (frame == 263) pad->button(2, false);
  if (frame > 265 && frame < 420) pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
  if (frame == 420) leave_soon(frame, 1);
}

long demo_ended_at = -1;

// Fire, which in a demo only returns to the menu, then a game of its own.
void demo_step(long frame) {
  if (frame == 1) Autopilot::tap(SDL_SCANCODE_ESCAPE);  // skip the intro
  if (demo_ended_at < 0) {
    if (demo_playing() && demo_world().player.score > 0) {
      Autopilot::tap(SDL_SCANCODE_LCTRL);
      demo_ended_at = frame;
    }
    if (frame > 20000) leave_soon(frame, 1);
    return;
  }
  if (frame == demo_ended_at + 30) Autopilot::click(320, 215);  // Start Game
  if (frame > demo_ended_at + 32) pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
  if (frame == demo_ended_at + 400) leave_soon(frame, 1);
}

void step(long frame) {
  if (scenario == "stereo" && finish_at < 0) {
    stereo_step(frame);
    return;
  }
  if (scenario == "demo" && finish_at < 0) {
    demo_step(frame);
    return;
  }
  if (scenario == "pad" && finish_at < 0) {
    pad_step(frame);
    return;
  }
  if (frame == 1) Autopilot::tap(SDL_SCANCODE_ESCAPE);  // skip the intro
  if (frame == 5) Autopilot::click(320, 215);           // Start Game
  if (frame < 8) return;

  if (finish_at >= 0) {
    pilot.release_all();
    // Escape pauses a game, a second Escape in the menu ends the program.
    if (frame == finish_at || frame == finish_at + 4) Autopilot::tap(SDL_SCANCODE_ESCAPE);
    return;
  }
  if (frame > 20000) leave_soon(frame, 1);

  if (scenario == "lose") {
    pilot.ram_nearest();
    if (GameState == kStateMenu) leave_soon(frame, 30);
  } else if (scenario == "bonus") {
    pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
    if (game_world.player.level >= 2) leave_soon(frame, 120);
  } else if (scenario == "saucer") {
    pilot.fly(/*cloak=*/true, /*hunt_saucer=*/true);
    // Shot down: the saucer vanished in the frame its value was scored.
    const bool gone = last_ufo_active && !game_world.ufo_active;
    if (gone && game_world.player.score - last_score >= game_world.player.level * 200) {
      std::fprintf(stderr, "saucer shot down in frame %ld\n", frame);
      leave_soon(frame, 40);
    }
    last_ufo_active = game_world.ufo_active;
    last_score = game_world.player.score;
  } else if (scenario == "pause") {
    if (frame == 300) Autopilot::tap(SDL_SCANCODE_ESCAPE);  // pause
    if (frame == 380) Autopilot::tap(SDL_SCANCODE_SPACE);   // resume
    if (frame < 300 || frame > 385) pilot.fly(/*cloak=*/true, /*hunt_saucer=*/false);
    if (frame == 600) leave_soon(frame, 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(
        stderr,
        "usage: qk_replaymaker lose|bonus|saucer|pause|stereo|demo|pad OUT.qkr [DEMO.qkr]\n");
    return 2;
  }
  const std::string demo_out = argc == 4 ? std::filesystem::absolute(argv[3]).string() : "";
  scenario = argv[1];
  GameOptions options;
  options.windowed = options.fast = options.headless = true;
  options.report = true;
  options.record = std::filesystem::absolute(argv[2]).string();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // A fresh directory: no saved best score or glasses mode.
  const auto dir = std::filesystem::temp_directory_path() / "qk_replaymaker";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  std::filesystem::current_path(dir);
  if (scenario == "demo") {
    std::filesystem::copy(QK_DEMOS_DIR, dir / "data" / kShippedDemosDir);
  }

  set_frame_observer(step);
  const int status = run_game(options);
  if (status != 0 || demo_out.empty()) return status;
  const HallOfFame table = load_hall_of_fame();
  std::error_code error;
  if (table.empty() ||
      !std::filesystem::copy_file(game_recording_path(demo_name(table[0].recording)), demo_out,
                                  std::filesystem::copy_options::overwrite_existing, error)) {
    std::fprintf(stderr, "qk_replaymaker: the game left no demo\n");
    return 1;
  }
  return 0;
}
