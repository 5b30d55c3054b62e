#include "game/playfield/player.h"

#include "game/playfield/astro.h"
#include "game/playfield/play.h"
#include "game/playfield/shot.h"
#include "game/playfield/ufo.h"
#include "game/shell/assets.h"
#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "platform/input.h"
#include "platform/numeric.h"
#include "platform/random.h"

player_tag player;

int player_tag::reset(int new_game) {
  if (new_game != 0) {
    wave_size = 1;
    ufo.scale = 1.0f;
    player.score = 0;
    player.level = 1;
    player.lives = 3;
    ufo_active = 0;
    ufo.shot_on = 0;
    player.new_bs = 0;
    clear_playfield();
    ufo_timer = TruncateToInt(RandomRange(100, 1000));
    astro_tag::create_new(0, 1, 0.0f, 0.0f, 1.0f, 0.4f);
  }
  player.shot_tmr = 0;
  player.direction = 0.0f;
  player.rotation = 0.0f;
  player.speed = 0.0f;
  player.thrust_on = 0;
  player.x = 320.0f;
  player.y = 220.0f;
  return 0;
}

int player_tag::get_inputs() {
  // Each alternative is read only when the ones before it did not hold, so a
  // later one's hit count survives to the next frame.
  if (IsKeyDown(KEY_LEFT) || JoystickAxisX(0) == -1.0f) rotation -= 4.0f;
  if (IsKeyDown(KEY_RIGHT) || JoystickAxisX(0) == 1.0f) rotation += 4.0f;

  if (IsKeyDown(KEY_UP) || JoystickAxisY(0) == -1.0f) {
    if (thrust_on == 0) {
      play_sfx(snd_thrust);
      thrust_on = 1;
    }
    // Raw angles on purpose: after a full turn the nose counts as far off the
    // heading, and the ship brakes before it swings round.
    if (speed > 0.2f && direction > rotation + 45.0f) {
      speed -= 0.01f;
    } else if (speed > 0.2f && direction < rotation - 45.0f) {
      speed -= 0.01f;
    } else {
      speed += 0.02f;
      direction = rotation;
    }
  } else {
    thrust_on = 0;
  }

  // While a timer runs its keys are not read: a press made meanwhile stays
  // counted and acts on the first frame the timer allows.
  if (shot_tmr == 0) {
    if (KeyHitCount(KEY_LCONTROL) > 0 || JoystickHitCount(0, 0) > 0) {
      shot_tag::create_new(x, y, rotation);
      play_sfx(snd_shoot);
      shot_tmr = 10;
    }
  } else {
    shot_tmr -= 1;
  }

  if (cloak_ctr == 0) {
    if (KeyHitCount(KEY_LALT) > 0 || JoystickHitCount(1, 0) > 0) {
      cloak_ctr = 200;
      play_sfx(snd_cloak);
    }
  } else {
    cloak_ctr -= 1;
  }

  if (KeyHitCount(KEY_SPACE) > 0 || KeyHitCount(KEY_ESCAPE) > 0 || JoystickHitCount(2, 0) > 0) {
    if (music_channel) music_channel->Stop();
    game_paused = 1;
    GameState = kStateMenu;
    play_music(1);
    MoveMouse(310, 220);
    ClearKeyState();
    ClearMouseState();
    if (ufo_active != 0 && effects_channel) effects_channel->Stop();
  }
  return 0;
}

int player_tag::update() {
  SetBlend(BLEND_MASK);
  if (speed > 0.0f) {
    // Constant drag, not a fraction of the speed.
    speed -= 0.002f;
    x = static_cast<float>(x + SinDeg(direction) * speed);
    y = static_cast<float>(y - CosDeg(direction) * speed);
  }

  if (thrust_on != 0) {
    const float stretch = static_cast<float>(RandomRange(0.5, 1.5));  // flicker
    const int32_t fx = TruncateToInt(x - SinDeg(rotation) * 15);
    const int32_t fy = TruncateToInt(y + CosDeg(rotation) * 15);
    SetTransform(rotation, 1.0f, stretch);
    if (cloak_ctr != 0) {
      SetColor(100, 100, 100);
    } else {
      SetColor(255, 255, 255);
    }
    DrawImageFrame(img_fire, static_cast<float>(fx), static_cast<float>(fy), 0);
  }

  SetTransform(rotation, 0.9f, 0.7f);
  if (cloak_ctr != 0) {
    SetColor(100, 100, 100);
    if (cloak_ctr == 1) play_sfx(snd_cloak);  // the cloak ends this frame
  } else {
    SetColor(255, 255, 255);
  }
  DrawImageFrame(img_ship, x, y, 0);
  SetTransform(0.0f, 1.0f, 1.0f);

  if (x < -20.0f) {
    x = 660.0f;
  } else if (x > 660.0f) {
    x = -20.0f;
  }
  if (y < -20.0f) {
    y = 500.0f;
  } else if (y > 500.0f) {
    y = -20.0f;
  }
  return 0;
}
