// Image preparation: masking with colour bleeding, and bilinear resizing.
#include <cmath>
#include <vector>

#include "gfx/pixmap.h"

namespace {

// The source as RGBA: itself when it already is, else a converted copy kept
// alive by `holder`.
const TPixmap* AsRgba(const TPixmap& pixmap, std::shared_ptr<TPixmap>& holder) {
  if (pixmap.format == PIX_RGBA8888) return &pixmap;
  holder = pixmap.Convert(PIX_RGBA8888);
  return holder.get();
}

// Source index and weight of the next sample along one axis.
struct Tap {
  int i0;
  int i1;
  float f;
};

Tap MakeTap(int out_index, float ratio, int src_size) {
  float s = (static_cast<float>(out_index) + 0.5f) * ratio - 0.5f;
  float base = std::floor(s);
  Tap t{static_cast<int>(base), static_cast<int>(base) + 1, s - base};
  if (t.i0 < 0) {
    t = {0, 0, 0.0f};
  } else if (t.i0 >= src_size - 1) {
    t = {src_size - 1, src_size - 1, 0.0f};
  }
  return t;
}

}  // namespace

std::shared_ptr<TPixmap> ApplyMaskColour(const TPixmap& pixmap, int r, int g, int b) {
  // Work in place on the RGBA copy: only masked pixels change colour, and
  // they read only unmasked neighbours, whose colour stays as it was.
  auto out = pixmap.Convert(PIX_RGBA8888);
  if (!out) return nullptr;
  const int w = out->width;
  const int h = out->height;

  // One flag per pixel plus a clear border, so the neighbour walk needs no
  // bounds checks.
  const int mw = w + 2;
  std::vector<uint8_t> masked(static_cast<size_t>(mw) * (h + 2), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = out->PixelPtr(0, y);
    uint8_t* m = &masked[static_cast<size_t>(y + 1) * mw + 1];
    for (int x = 0; x < w; ++x, p += 4) m[x] = p[0] == r && p[1] == g && p[2] == b;
  }

  for (int y = 0; y < h; ++y) {
    const uint8_t* m = &masked[static_cast<size_t>(y + 1) * mw + 1];
    uint8_t* d = out->PixelPtr(0, y);
    for (int x = 0; x < w; ++x, d += 4) {
      if (!m[x]) {
        d[3] = 255;
        continue;
      }
      // Transparent pixels take their opaque neighbours' average colour, so
      // filtering at a sprite's edge does not bleed the mask colour in.
      int sum_r = 0, sum_g = 0, sum_b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        const int ny = y + dy;
        if (ny < 0 || ny >= h) continue;
        const uint8_t* mrow = m + dy * mw;
        if (mrow[x - 1] & mrow[x] & mrow[x + 1]) continue;  // common inside masked areas
        const uint8_t* row = out->PixelPtr(0, ny);
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          if (nx < 0 || nx >= w || mrow[x + dx]) continue;
          const uint8_t* q = row + nx * 4;
          sum_r += q[0], sum_g += q[1], sum_b += q[2];
          ++n;
        }
      }
      if (n > 0) {
        d[0] = static_cast<uint8_t>(sum_r / n);
        d[1] = static_cast<uint8_t>(sum_g / n);
        d[2] = static_cast<uint8_t>(sum_b / n);
      } else {
        d[0] = d[1] = d[2] = 0;
      }
      d[3] = 0;
    }
  }
  return out;
}

std::shared_ptr<TPixmap> ResamplePixmap(const TPixmap& pixmap, int new_width, int new_height) {
  if (new_width <= 0 || new_height <= 0 || pixmap.width <= 0 || pixmap.height <= 0) {
    return nullptr;
  }
  std::shared_ptr<TPixmap> holder;
  const TPixmap* src = AsRgba(pixmap, holder);
  if (!src) return nullptr;
  auto out = TPixmap::Create(new_width, new_height, pixmap.format, 4);
  if (!out) return nullptr;

  const float x_ratio = static_cast<float>(src->width) / static_cast<float>(new_width);
  const float y_ratio = static_cast<float>(src->height) / static_cast<float>(new_height);
  std::vector<Tap> columns(static_cast<size_t>(new_width));
  for (int j = 0; j < new_width; ++j) columns[j] = MakeTap(j, x_ratio, src->width);

  std::vector<uint8_t> row(static_cast<size_t>(new_width) * 4);
  for (int i = 0; i < new_height; ++i) {
    Tap ty = MakeTap(i, y_ratio, src->height);
    const uint8_t* r0 = src->PixelPtr(0, ty.i0);
    const uint8_t* r1 = src->PixelPtr(0, ty.i1);
    uint8_t* d = row.data();
    for (int j = 0; j < new_width; ++j, d += 4) {
      const Tap& tx = columns[j];
      const uint8_t* p00 = r0 + tx.i0 * 4;
      const uint8_t* p10 = r0 + tx.i1 * 4;
      const uint8_t* p01 = r1 + tx.i0 * 4;
      const uint8_t* p11 = r1 + tx.i1 * 4;
      for (int c = 0; c < 4; ++c) {
        float top = p00[c] + (p10[c] - p00[c]) * tx.f;
        float bottom = p01[c] + (p11[c] - p01[c]) * tx.f;
        d[c] = static_cast<uint8_t>(static_cast<int>(top + (bottom - top) * ty.f));
      }
    }
    ConvertPixelRun(row.data(), PIX_RGBA8888, out->PixelPtr(0, i), out->format, new_width);
  }
  return out;
}
