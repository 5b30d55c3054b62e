/*
 * Holds the global stereo drawer. slc, or apply_glasses from the glasses table, stores the two eye
 * tints. sip sets blend, alpha and transform and remembers the scale for centring text. i3d and
 * t3d then draw one plain copy, or a tinted pair shifted by ±sep, depending on glasses_mode. The
 * pair is drawn with light blending, so the two tints add where they overlap.
 */
#include "game/stereo/korveldraw.h"

#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/numeric.h"

korveldraw_tag stereo;

int korveldraw_tag::slc(int lr, int lg, int lb, int rr, int rg, int rb) {
  leye_r = lr;
  leye_g = lg;
  leye_b = lb;
  reye_r = rr;
  reye_g = rg;
  reye_b = rb;
  return 0;
}

int korveldraw_tag::sip(int blend, float alpha, float rotation, float xscale, float yscale) {
  SetBlend(blend);
  SetAlpha(alpha);
  SetTransform(rotation, xscale, yscale);
  txt_xs = xscale;
  txt_ys = yscale;
  return 0;
}

int korveldraw_tag::i3d(const std::shared_ptr<TImage>& image, float x, float y, int frame,
                        float sep, float twist, int count) {
  // The twist is undone to the whole degrees only: a fractional rotation set
  // before the call does not survive it.
  const int base = TruncateToInt(GetDrawRotation());
  if (glasses_mode != 0) {
    for (int i = 0; i < count; ++i) {
      // The pair always uses light blending, whatever the caller set, and leaves the second eye's
      // colour current; with the glasses off, the caller's blend and colour stand.
      SetBlend(BLEND_LIGHT);
      SetColor(leye_r, leye_g, leye_b);
      if (twist != 0.0f) SetDrawRotation(static_cast<float>(base) + twist);
      DrawImageFrame(image, x - sep, y, frame);
      SetColor(reye_r, reye_g, reye_b);
      if (twist != 0.0f) SetDrawRotation(static_cast<float>(base) - twist);
      DrawImageFrame(image, x + sep, y, frame);
    }
  } else {
    DrawImageFrame(image, x, y, frame);
  }
  if (twist != 0.0f) SetDrawRotation(static_cast<float>(base));
  return 0;
}

int korveldraw_tag::t3d(std::string_view text, float x, float y, float sep, int centre) {
  if (centre != 0) {
    // Centring uses the scales of the last sip(), not the current draw scale: a width of 80 with
    // txt_xs 2 moves x left by 80.
    x -= static_cast<float>(MeasureTextWidth(text)) * txt_xs / 2.0f;
    y -= static_cast<float>(FontLineHeight(text)) * txt_ys / 2.0f;
  }
  if (glasses_mode != 0) {
    SetBlend(BLEND_LIGHT);
    SetColor(leye_r, leye_g, leye_b);
    DrawString(text, x - sep, y);
    SetColor(reye_r, reye_g, reye_b);
    DrawString(text, x + sep, y);
  } else {
    DrawString(text, x, y);
  }
  return 0;
}

bool apply_glasses(korveldraw_tag& drawer, int mode) {
  // The table has 5 entries, so only modes 1 to 4 pass; mode 0 has no colours.
  if (mode < 1 || mode >= static_cast<int>(glasses_table.size())) return false;
  const glasses_colours& c = glasses_table[static_cast<std::size_t>(mode)];
  drawer.slc(c.leye_r, c.leye_g, c.leye_b, c.reye_r, c.reye_g, c.reye_b);
  return true;
}
