/*
 * Runs the title intro from the main loop: begin_intro loads and centres the logo, then while
 * intro_goes_on holds, each pass draws one intro_frame, which advances alpha, scale and sep, and
 * end_intro closes it.
 */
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

Intro begin_intro(int dy) {
  Intro intro;
  intro.logo = LoadImageResource(kLogoResource, -1);
  CentreImageHandle(intro.logo);
  intro.cx = static_cast<float>(GraphicsWidth() / 2);
  intro.cy = static_cast<float>(GraphicsHeight() / 2 + dy);
  return intro;
}

bool intro_goes_on(Intro& intro) {
  // The first frame is always shown, before any input is read.
  if (intro.frames == 0) return true;
  FrameInput& in = frame_input();
  if (in.take_quit_request()) {
    exit_flag = 1;
    return false;
  }
  // The || stops at the first press it finds, so any other press stays pending until end_intro
  // clears it.
  if (in.take_key_presses(KEY_ESCAPE) || in.take_key_presses(KEY_SPACE) ||
      in.take_mouse_presses(MOUSE_LEFT) || in.take_pad_presses(0)) {
    return false;
  }
  return intro.alpha > 0;
}

void intro_frame(Intro& intro) {
  draw_backdrop(1);
  draw_scanlines(kSequenceScanLevel);
  SetColor(255, 255, 255);
  if (glasses_mode != 0) {
    stereo.sip(BLEND_LIGHT, intro.alpha, 0, intro.scale, intro.scale);
    stereo.i3d(intro.logo, intro.cx, intro.cy, 0, intro.sep, 0, 2);
    intro.scale += 0.004f;
    intro.sep += 0.05f;
    // From a scale of 0.1 growing 0.004 a frame, the fade starts after about 250 frames and, at
    // 0.01 a frame, ends about 100 frames later.
    if (intro.scale > 1.1f) intro.alpha -= 0.01f;
  } else {
    // Full size; `scale` only counts time until the fade.
    stereo.sip(BLEND_ALPHA, intro.alpha, 0, 1, 1);
    stereo.i3d(intro.logo, intro.cx, intro.cy, 0, 0, 0, 0);
    if (intro.scale > 1.0f) {
      intro.alpha -= 0.01f;
    } else {
      intro.scale += 0.004f;
    }
  }
  if (intro.alpha < 0) intro.alpha = 0;
  present_frame();
  ++intro.frames;
  // Nothing plays yet, so there is nothing to pause while away.
  wait_until_resumed();
}

void end_intro() {
  SetColor(255, 255, 255);
  stereo.sip(BLEND_MASK, 1, 0, 1, 1);
  frame_input().clear_keys();
  frame_input().clear_mouse();
}
