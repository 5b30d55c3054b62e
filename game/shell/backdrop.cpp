/*
 * Draws the scenery that frames start with: a cleared floor, the background through the stereo
 * drawer, the stars, the moon and the planet, and an optional darkening veil. The scan lines and
 * title banner are drawn only in flat mode. draw_moon and draw_planet set the colour back to white
 * afterwards, so either can be called on its own.
 */
#include "game/shell/backdrop.h"

#include "game/shell/assets.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"

namespace {

// A dark blue floor in stereo keeps both eyes' pictures from sinking into black.
void set_floor_colour() {
  if (glasses_mode != 0) {
    SetClsColor(10, 10, 20);
  } else {
    SetClsColor(0, 0, 0);
  }
}

}  // namespace

void draw_backdrop(int dim) {
  set_floor_colour();
  Cls();
  SetColor(255, 255, 255);
  stereo.sip(BLEND_LIGHT, 0.8f, 0, 1, 1);
  stereo.i3d(game_pictures.img_background, 0, 0, 0, -10, 0, 2);

  SetColor(180, 180, 230);
  for (const auto& star : star_list) star->update();

  draw_moon();
  draw_planet();

  // The veil is near-black at 0.7 alpha over the whole 640x480 frame, so about 30% of the scene's
  // brightness shows through.
  if (dim != 0) {
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.7f);
    SetColor(0, 0, 5);
    DrawRect(0, 0, 640, 480);
    SetAlpha(1);
    SetColor(255, 255, 255);
  }
  // Set in both branches, so the caller always gets full opacity back.
  SetAlpha(1);
}

void draw_moon() {
  SetColor(230, 230, 230);
  stereo.sip(BLEND_MASK, 1.0f, 0, 1, 1);
  stereo.i3d(game_pictures.img_moon, 320, 456, 0, -2, 0, 1);
  SetColor(255, 255, 255);
}

void draw_planet() {
  SetColor(180, 180, 230);
  stereo.sip(BLEND_LIGHT, 1.0f, 0, 1, 1);
  stereo.i3d(game_pictures.img_planet, 200, 120, 0, -6, 0, 1);
  SetColor(255, 255, 255);
}

void draw_scanlines(int level) {
  // With glasses on nothing is drawn and the blend is left untouched; otherwise the blend ends as
  // BLEND_MASK.
  if (glasses_mode != 0) return;
  SetColor(level, level, level);
  SetBlend(BLEND_SOLID);
  DrawScanLines(0, 1, 640, 479);
  SetBlend(BLEND_MASK);
}

void draw_title() {
  if (GameState != kStateMenu || glasses_mode != 0) return;
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawImageFrame(game_pictures.img_title, 320, 160, 0);
}
