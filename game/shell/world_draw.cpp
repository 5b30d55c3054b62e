/*
 * Turns the sprite list left by the play field's last step into draw calls, in list order, with
 * one case per sprite kind. Each case sets its own blend and colour before drawing. Sprites that
 * turn or scale set the transform themselves. The bonus text takes its words from the world and
 * its placement from the sprite.
 */
#include "game/shell/world_draw.h"

#include "game/playfield/world.h"
#include "game/shell/assets.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace {

// Dim sprites are drawn in grey 100, 100, 100 instead of white.
void set_ship_colour(bool dim) {
  if (dim) {
    SetColor(100, 100, 100);
  } else {
    SetColor(255, 255, 255);
  }
}

// A green oval 2 px to the right and a red one 2 px to the left, both at alpha 0.6; then a white
// masked oval at full alpha on top, at the centre.
void draw_saucer_shot(const Sprite& s) {
  SetBlend(BLEND_ALPHA);
  SetAlpha(0.6f);
  SetColor(60, 250, 60);
  DrawOval(s.x + 2.0f, s.y, 3.0f, 3.0f);
  SetColor(250, 60, 60);
  DrawOval(s.x - 2.0f, s.y, 3.0f, 3.0f);
  SetAlpha(1.0f);
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawOval(s.x, s.y, 3.0f, 3.0f);
}

void draw_bonus_text(const std::string& text, const Sprite& s) {
  SetBlend(BLEND_ALPHA);
  SetAlpha(s.alpha);
  SetDrawScale(s.scale_x, s.scale_y);
  SetColor(250, 250, 60);
  // Centred on (320, 220) at the sprite's scale: a width of 100 at scale_x 1.5 gives x = 320 - 75
  // = 245.
  const int w = MeasureTextWidth(text);
  const int h = FontLineHeight(text);
  stereo.t3d(text, 320.0f - static_cast<float>(w) * s.scale_x / 2.0f,
             220.0f - static_cast<float>(h) * s.scale_y / 2.0f, s.sep, 0);
  // Scale and alpha go back to 1; the blend is left at alpha.
  SetDrawScale(1.0f, 1.0f);
  SetAlpha(1.0f);
}

}  // namespace

void draw(const World& world) {
  for (const Sprite& s : world.picture) {
    switch (s.kind) {
      case Sprite::kFlame:
        SetBlend(BLEND_MASK);
        SetTransform(s.rotation, s.scale_x, s.scale_y);
        set_ship_colour(s.dim);
        DrawImageFrame(game_pictures.img_fire, s.x, s.y, 0);
        break;
      case Sprite::kShip:
        SetBlend(BLEND_MASK);
        SetTransform(s.rotation, s.scale_x, s.scale_y);
        set_ship_colour(s.dim);
        DrawImageFrame(game_pictures.img_ship, s.x, s.y, 0);
        // Identity again after the ship, so that sprites which set no transform, such as shots,
        // are not turned or scaled.
        SetTransform(0.0f, 1.0f, 1.0f);
        break;
      case Sprite::kRock:
        SetTransform(s.rotation, s.scale_x, s.scale_y);
        SetBlend(BLEND_MASK);
        SetColor(255, 255, 255);
        DrawImageFrame(game_pictures.img_asteroid, s.x, s.y, 0);
        SetTransform(0.0f, 1.0f, 1.0f);
        break;
      case Sprite::kShot:
        SetBlend(BLEND_MASK);
        SetColor(255, 255, 255);
        DrawOval(s.x, s.y, 3.0f, 3.0f);
        break;
      case Sprite::kFragment:
        SetColor(250, 250, 250);
        // sip also sets the mask blend and alpha 1; the fragment goes through the stereo drawer so
        // that it gets its own eye separation, s.sep.
        stereo.sip(BLEND_MASK, 1.0f, s.rotation, s.scale_x, s.scale_y);
        stereo.i3d(game_pictures.img_frag, s.x, s.y, 0, s.sep, 0.0f, 2);
        stereo.sip(BLEND_MASK, 1.0f, 0.0f, 1.0f, 1.0f);
        break;
      case Sprite::kSaucer:
        SetDrawScale(s.scale_x, s.scale_y);
        SetBlend(BLEND_MASK);
        SetColor(255, 255, 255);
        DrawImageFrame(game_pictures.img_ufo, s.x, s.y, 0);
        SetDrawScale(1.0f, 1.0f);
        break;
      case Sprite::kSaucerShot:
        draw_saucer_shot(s);
        break;
      case Sprite::kBonusText:
        // The words come from world.bonus; the sprite carries only position-free placement data:
        // alpha, scale and sep.
        draw_bonus_text(world.bonus.text, s);
        break;
    }
  }
}
