#include "game/shell/backdrop.h"

#include <cstdint>
#include <functional>

#include "game/shell/assets.h"
#include "game/shell/globals.h"
#include "game/shell/layer_key.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "gfx/layer.h"

namespace {

// A dark blue floor in stereo keeps both eyes' pictures from sinking into black.
void set_floor_colour() {
  if (glasses_mode != 0) {
    SetClsColor(10, 10, 20);
  } else {
    SetClsColor(0, 0, 0);
  }
}

// The picture itself; the same every frame for as long as the key is.
void draw_backdrop_picture(int dim) {
  Cls();
  SetColor(255, 255, 255);
  stereo.sip(BLEND_LIGHT, 0.8f, 0, 1, 1);
  stereo.i3d(img_background, 0, 0, 0, -10, 0, 2);

  SetColor(180, 180, 230);
  for (const auto& star : star_list) star->update();

  draw_moon();
  draw_planet();

  if (dim != 0) {
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.7f);
    SetColor(0, 0, 5);
    DrawRect(0, 0, 640, 480);
    SetAlpha(1);
    SetColor(255, 255, 255);
  }
}

// The scan lines a kept picture carries: drawn unscaled and unturned, as the
// frame's own are at its end, whatever the picture left.
void draw_kept_scanlines(int level) {
  float scale_x = 1, scale_y = 1;
  GetDrawScale(scale_x, scale_y);
  const float rotation = GetDrawRotation();
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  draw_scanlines(level);
  SetDrawRotation(rotation);
  SetDrawScale(scale_x, scale_y);
}

int layers_mode = -1;  // glasses mode the cached layers were drawn in

}  // namespace

uint64_t backdrop_layer_key(int dim, int scan_level) {
  layer_key key;
  key.add(glasses_mode);
  key.add(dim != 0);
  key.add(scan_level);
  const int eyes[] = {stereo.leye_r, stereo.leye_g, stereo.leye_b,
                      stereo.reye_r, stereo.reye_g, stereo.reye_b};
  key.add(eyes);
  for (const auto* image : {&img_background, &img_star, &img_moon, &img_planet})
    key.add(image->get());
  float origin[4];
  GetDrawOrigin(origin[0], origin[1]);
  GetDrawHandle(origin[2], origin[3]);
  key.add(origin);
  for (const auto& star : star_list) {
    key.add(star->x);
    key.add(star->y);
    key.add(star->size);
  }
  return key.value();
}

void draw_backdrop(int dim, int scan_level) {
  set_floor_colour();
  if (glasses_mode != layers_mode) {
    DropCachedLayers();
    layers_mode = glasses_mode;
  }
  draw_kept_picture(
      backdrop_layer_key(dim, scan_level), scan_level,
      [dim] {
        draw_backdrop_picture(dim);
        SetAlpha(1);
      },
      [dim] { leave_backdrop_state(dim); });
}

void draw_kept_picture(uint64_t key, int scan_level, const std::function<void()>& draw,
                       const std::function<void()>& leave_state) {
  if (DrawCachedLayer(key)) {
    leave_state();
    return;
  }
  draw();
  if (scan_level != 0 && CanCacheLayers()) {
    draw_kept_scanlines(scan_level);
    leave_state();
  }
  CacheLayer(key);
}

void leave_backdrop_state(int dim) {
  set_floor_colour();
  SetColor(255, 255, 255);
  stereo.sip(BLEND_LIGHT, 1.0f, 0, 1, 1);
  if (dim != 0) SetBlend(BLEND_ALPHA);
  SetAlpha(1);
}

void draw_moon() {
  SetColor(230, 230, 230);
  stereo.sip(BLEND_MASK, 1.0f, 0, 1, 1);
  stereo.i3d(img_moon, 320, 456, 0, -2, 0, 1);
  SetColor(255, 255, 255);
}

void draw_planet() {
  SetColor(180, 180, 230);
  stereo.sip(BLEND_LIGHT, 1.0f, 0, 1, 1);
  stereo.i3d(img_planet, 200, 120, 0, -6, 0, 1);
  SetColor(255, 255, 255);
}

void draw_scanlines(int level) {
  if (glasses_mode != 0) return;
  SetColor(level, level, level);
  SetBlend(BLEND_SOLID);
  for (int y = 1; y < 480; y += 2)
    DrawLine(0, static_cast<float>(y), 639, static_cast<float>(y), 1);
  SetBlend(BLEND_MASK);
}

void draw_title() {
  if (GameState != kStateMenu || glasses_mode != 0) return;
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawImageFrame(img_title, 320, 160, 0);
}
