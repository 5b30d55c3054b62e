// Contact sheet: each picture flat and as red/cyan glasses see it, so the art
// can be judged in both modes at a glance. Small sprites also get a 4x view.
#include <algorithm>

#include "tools/imagegen/pictures.h"

namespace art {

namespace {

constexpr int kSep = 3;  // eye shift for the glasses view, pixels
constexpr int kGap = 12, kLabel = 20, kZoom = 4;
constexpr std::uint8_t kPaper[3] = {16, 18, 30};

// This is a nearest-neighbour upscale: each destination pixel (x, y) copies source pixel (x/k,
// y/k). It reads and writes 3 bytes per pixel, so it expects RGB pictures.
Picture Zoom(const Picture& p, int k) {
  Picture z{p.name, p.width * k, p.height * k, {}};
  z.rgb.resize(static_cast<std::size_t>(z.width) * z.height * 3);
  for (int y = 0; y < z.height; ++y)
    for (int x = 0; x < z.width; ++x)
      for (int ch = 0; ch < 3; ++ch)
        z.rgb[(static_cast<std::size_t>(y) * z.width + x) * 3 + ch] =
            p.rgb[(static_cast<std::size_t>(y / k) * p.width + x / k) * 3 + ch];
  return z;
}

class Sheet {
 public:
  Sheet(int w, int h) : pic_{"contact_sheet.png", w, h, {}} {
    pic_.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    // The three paper bytes repeat across the buffer, one per channel.
    for (std::size_t i = 0; i < pic_.rgb.size(); ++i) pic_.rgb[i] = kPaper[i % 3];
  }
  // Black is transparent, as in the game's masked drawing.
  void Flat(const Picture& p, int ox, int oy) {
    // A source pixel is copied only if one of its channels is nonzero.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (Src(p, x, y, 0) | Src(p, x, y, 1) | Src(p, x, y, 2))
          for (int ch = 0; ch < 3; ++ch)
            Px(ox + x, oy + y)[ch] = static_cast<std::uint8_t>(Src(p, x, y, ch));
  }
  // The red eye's copy shifted left, the cyan eye's right, added on.
  void Glasses(const Picture& p, int ox, int oy, int sep) {
    // The output spans width + 2*sep columns. Red reads the source at x, while green and blue read
    // it at x - 2*sep, so the cyan copy lands 2*sep pixels right of the red one. Sums clamp at
    // 255.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width + 2 * sep; ++x) {
        std::uint8_t* o = Px(ox + x, oy + y);
        o[0] = static_cast<std::uint8_t>(std::min(255, o[0] + Src(p, x, y, 0)));
        o[1] = static_cast<std::uint8_t>(std::min(255, o[1] + Src(p, x - 2 * sep, y, 1)));
        o[2] = static_cast<std::uint8_t>(std::min(255, o[2] + Src(p, x - 2 * sep, y, 2)));
      }
  }
  Picture& picture() { return pic_; }

 private:
  static int Src(const Picture& p, int x, int y, int ch) {
    // Reads outside the picture return 0, so the shifted copies fade in from black instead of
    // reading past the row.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + ch];
  }
  // There is no bounds check here. Every offset passed to Flat and Glasses must keep the drawn
  // area inside the sheet.
  std::uint8_t* Px(int x, int y) {
    return &pic_.rgb[(static_cast<std::size_t>(y) * pic_.width + x) * 3];
  }
  Picture pic_;
};

}  // namespace

Picture DrawContactSheet(const std::vector<Picture>& pictures, const Typeface& face) {
  const int W = 1320;
  Typeface::Style style;
  style.size = 14;
  struct Tile {
    const Picture* p;
    Picture zoomed;
    int x = 0, y = 0, w = 0, h = 0;
    std::string label;
  };
  std::vector<Tile> tiles;
  for (const Picture& p : pictures) {
    Tile t{&p,
           {},
           0,
           0,
           0,
           0,
           p.name + "  " + std::to_string(p.width) + "x" + std::to_string(p.height)};
    // The width covers the flat copy, one gap and the glasses copy, which is width + 2*kSep wide.
    // For a 28-wide star that is 56 + 6 + 12 = 74.
    t.w = p.width * 2 + 2 * kSep + kGap;
    // Sprites under 6400 pixels also get a 4x view. The 28x26 star (728 pixels) and the 74x73
    // asteroid (5402 pixels) both qualify.
    if (p.width * p.height < 80 * 80) {
      t.zoomed = Zoom(p, kZoom);
      // This adds a gap, the zoomed flat copy, and the zoomed glasses copy, whose shift grows to
      // kSep*kZoom. A trailing gap follows.
      t.w += kGap + t.zoomed.width * 2 + 2 * kSep * kZoom + kGap;
      t.label += "  (and x4)";
    }
    // A long label can widen the tile beyond its images.
    t.w = std::max(t.w, static_cast<int>(face.Measure(t.label, style)) + 4);
    t.h = std::max(p.height, t.zoomed.height) + kLabel;
    tiles.push_back(std::move(t));
  }
  // Shelf packing in the given order.
  int x = kGap, y = kGap, shelf = 0;
  for (Tile& t : tiles) {
    // When a tile would cross the right margin, it starts a new shelf below the tallest tile of
    // the current one. A tile wider than the sheet still gets placed at kGap.
    if (x + t.w > W - kGap) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    t.x = x;
    t.y = y;
    x += t.w + kGap * 3;
    shelf = std::max(shelf, t.h);
  }
  const int H = y + shelf + kGap;
  Sheet sheet(W, H);
  Mask labels;
  labels.w = W;
  labels.h = H;
  labels.v.assign(static_cast<std::size_t>(W) * H, 0.0f);
  for (const Tile& t : tiles) {
    const Picture& p = *t.p;
    sheet.Flat(p, t.x, t.y);
    sheet.Glasses(p, t.x + p.width + kGap, t.y, kSep);
    if (t.zoomed.width) {
      // The zoomed view begins after the flat copy, a gap, the glasses copy (p.width + 2*kSep) and
      // another gap.
      const int zx = t.x + p.width * 2 + 2 * kSep + kGap * 2;
      sheet.Flat(t.zoomed, zx, t.y);
      sheet.Glasses(t.zoomed, zx + t.zoomed.width + kGap, t.y, kSep * kZoom);
    }
    // The label baseline sits 5 pixels above the tile bottom, inside the kLabel strip below the
    // images.
    face.Draw(labels, 1, t.label, style, static_cast<float>(t.x),
              static_cast<float>(t.y + t.h - 5));
  }
  Picture& out = sheet.picture();
  for (std::size_t i = 0; i < labels.v.size(); ++i)
    for (int ch = 0; ch < 3; ++ch) {
      std::uint8_t& o = out.rgb[i * 3 + ch];
      // Each channel moves toward grey 170 by the label coverage. For example, coverage 0.5 over
      // paper value 16 gives 16 + 77 = 93.
      o = static_cast<std::uint8_t>(o + (170 - o) * labels.v[i]);
    }
  return out;
}

}  // namespace art
