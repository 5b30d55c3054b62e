#include "game/shell/intro.h"

#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/frame.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "platform/input.h"

int play_intro(int dy) {
  auto img_logo = LoadImageResource(kLogoResource, -1);
  CentreImageHandle(img_logo);

  const float cx = static_cast<float>(GraphicsWidth() / 2);
  const float cy = static_cast<float>(GraphicsHeight() / 2 + dy);
  float alpha = 1.0f;
  float scale = 0.1f;
  float sep = -4.0f;
  int frames = 0;

  do {
    draw_backdrop(1);
    draw_scanlines(kSequenceScanLevel);
    SetColor(255, 255, 255);
    if (glasses_mode != 0) {
      stereo.sip(BLEND_LIGHT, alpha, 0, scale, scale);
      stereo.i3d(img_logo, cx, cy, 0, sep, 0, 2);
      scale += 0.004f;
      sep += 0.05f;
      if (scale > 1.1f) alpha -= 0.01f;
    } else {
      // Full size; `scale` only counts time until the fade.
      stereo.sip(BLEND_ALPHA, alpha, 0, 1, 1);
      stereo.i3d(img_logo, cx, cy, 0, 0, 0, 0);
      if (scale > 1.0f) {
        alpha -= 0.01f;
      } else {
        scale += 0.004f;
      }
    }
    if (alpha < 0) alpha = 0;
    present_frame();
    ++frames;

    // Nothing plays yet, so there is nothing to pause while away.
    wait_until_resumed();
    FrameInput& in = frame_input();
    if (in.take_quit_request()) {
      exit_flag = 1;
      break;
    }
    if (in.take_key_presses(KEY_ESCAPE) || in.take_key_presses(KEY_SPACE) ||
        in.take_mouse_presses(MOUSE_LEFT) || in.take_pad_presses(0)) {
      break;
    }
  } while (alpha > 0);

  SetColor(255, 255, 255);
  stereo.sip(BLEND_MASK, 1, 0, 1, 1);
  frame_input().clear_keys();
  frame_input().clear_mouse();
  return frames;
}
