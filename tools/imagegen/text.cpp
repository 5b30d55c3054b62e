/*
 * Typeface wraps one FreeType library and one face. If either fails to initialise, face_ stays
 * null, and then Measure, CapHeight and Draw return 0 or do nothing. Every call first runs
 * Prepare, which sets the face's pixel size and a stretch-and-slant transform. This is state on
 * the shared face that the next call replaces. Measure and CapHeight load glyphs at 4x size and
 * divide back to final pixels. Draw adds rendered coverage into a Mask held at ss times final
 * resolution.
 */
#include "tools/imagegen/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

struct Typeface::Lib {
  FT_Library ft = nullptr;
};

namespace {
FT_Face F(void* f) {
  return static_cast<FT_Face>(f);
}
}  // namespace

Typeface::Typeface(const std::string& path) : lib_(std::make_unique<Lib>()) {
  if (FT_Init_FreeType(&lib_->ft) != 0) return;
  FT_Face face = nullptr;
  if (FT_New_Face(lib_->ft, path.c_str(), 0, &face) == 0) face_ = face;
}

Typeface::~Typeface() {
  if (face_) FT_Done_Face(F(face_));
  if (lib_->ft) FT_Done_FreeType(lib_->ft);
}

void Typeface::Prepare(const Style& style, int ss) const {
  // The size is rounded to whole pixels: size 14 with ss 4 asks for 56.
  FT_Set_Pixel_Sizes(F(face_), 0, static_cast<FT_UInt>(std::lround(style.size * ss)));
  FT_Matrix m;
  // The matrix is in 16.16 fixed point, so stretch 1 becomes 0x10000. xy adds slant times y to
  // each glyph's x.
  m.xx = static_cast<FT_Fixed>(style.stretch * 65536);
  m.xy = static_cast<FT_Fixed>(style.slant * 65536);
  m.yx = 0;
  m.yy = 0x10000;
  FT_Set_Transform(F(face_), &m, nullptr);
}

float Typeface::Measure(const std::string& text, const Style& style) const {
  if (!face_) return 0;
  Prepare(style, 4);
  float pen = 0;
  for (unsigned char ch : text) {
    if (FT_Load_Char(F(face_), ch, FT_LOAD_DEFAULT) != 0) continue;
    // advance.x is in 26.6 fixed point: /64 gives pixels at 4x size, and /4 gives final pixels.
    pen += static_cast<float>(F(face_)->glyph->advance.x) / 64.0f / 4.0f + style.tracking;
  }
  // Tracking is added after every letter and then taken off once, so it only falls between
  // letters.
  return pen - style.tracking;
}

float Typeface::CapHeight(const Style& style) const {
  if (!face_) return 0;
  Prepare(style, 4);
  // If 'H' cannot load, the function falls back to 0.7 of the em size.
  if (FT_Load_Char(F(face_), 'H', FT_LOAD_DEFAULT) != 0) return style.size * 0.7f;
  return static_cast<float>(F(face_)->glyph->metrics.height) / 64.0f / 4.0f;
}

void Typeface::Draw(Mask& mask, int ss, const std::string& text, const Style& style, float x,
                    float baseline) const {
  if (!face_) return;
  Prepare(style, ss);
  float pen = x * ss;
  const float base = baseline * ss;
  for (unsigned char ch : text) {
    if (FT_Load_Char(F(face_), ch, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = F(face_)->glyph;
    const int ox = static_cast<int>(std::lround(pen)) + g->bitmap_left;
    // Bitmap rows grow downward, so the top of the glyph sits bitmap_top above the baseline.
    const int oy = static_cast<int>(std::lround(base)) - g->bitmap_top;
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        const int mx = ox + static_cast<int>(c), my = oy + static_cast<int>(r);
        if (mx < 0 || my < 0 || mx >= mask.w || my >= mask.h) continue;
        float& v = mask.v[static_cast<std::size_t>(my) * mask.w + mx];
        // Coverage adds and caps at 1, so overlapping glyphs saturate. Pixels outside the mask are
        // skipped.
        v = std::min(1.0f, v + g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f);
      }
    // Here the advance is already at ss scale, so it is not divided. Tracking is multiplied by ss
    // to match.
    pen += static_cast<float>(g->advance.x) / 64.0f + style.tracking * ss;
  }
}

}  // namespace art
