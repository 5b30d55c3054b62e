// Checks one frame of the program in flat mode, as drawn and as presented:
//   e2e_scanline_check frame.ppm screen.ppm
// frame.ppm, the 640x480 surface of a menu frame: every odd row is the grey 5
// scan line at both ends and wholly below the title; the picture is not blank.
// screen.ppm, the picture handed to the window: the surface scaled by a whole
// factor to fit, centred, each surface pixel an exact block, black bars round.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 3]; }
};

bool load(const char* path, Image& img) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> img.w >> img.h >> max;
  in.get();
  img.px.assign(std::istreambuf_iterator<char>(in), {});
  if (magic != "P6" || max != 255 || img.w <= 0 ||
      img.px.size() != static_cast<size_t>(img.w) * img.h * 3) {
    std::fprintf(stderr, "%s: not a binary PPM\n", path);
    return false;
  }
  return true;
}

bool is(const unsigned char* p, int r, int g, int b) {
  return p[0] == r && p[1] == g && p[2] == b;
}

int errors = 0;
void fail(const char* what, int x, int y, const unsigned char* p) {
  if (errors++ < 8)
    std::fprintf(stderr, "%s at (%d, %d): %d %d %d\n", what, x, y, p[0], p[1], p[2]);
}

}  // namespace

int main(int argc, char** argv) {
  Image frame, screen;
  if (argc != 3 || !load(argv[1], frame) || !load(argv[2], screen)) return 2;
  if (frame.w != 640 || frame.h != 480) {
    std::fprintf(stderr, "surface is %dx%d\n", frame.w, frame.h);
    return 1;
  }
  bool drawn = false;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const unsigned char* p = frame.at(x, y);
      if (y % 2 == 0) {
        drawn = drawn || !is(p, 0, 0, 0);
      } else if ((x < 8 || x >= 632 || y >= 400) && !is(p, 5, 5, 5)) {
        fail("scan line", x, y, p);
      }
    }
  }
  if (!drawn) {
    std::fprintf(stderr, "the surface shows nothing between the scan lines\n");
    ++errors;
  }

  const int scale = std::min(screen.w / 640, screen.h / 480);
  if (scale < 1 || (screen.w % 640 && screen.h % 480)) {
    std::fprintf(stderr, "window %dx%d is not a whole multiple in one direction\n", screen.w,
                 screen.h);
    return 1;
  }
  const int ox = (screen.w - 640 * scale) / 2, oy = (screen.h - 480 * scale) / 2;
  for (int y = 0; y < screen.h; ++y) {
    for (int x = 0; x < screen.w; ++x) {
      const unsigned char* p = screen.at(x, y);
      const int sx = x - ox, sy = y - oy;
      if (sx < 0 || sy < 0 || sx >= 640 * scale || sy >= 480 * scale) {
        if (!is(p, 0, 0, 0)) fail("bar", x, y, p);
      } else {
        const unsigned char* q = frame.at(sx / scale, sy / scale);
        if (!is(p, q[0], q[1], q[2])) fail("presented pixel", x, y, p);
      }
    }
  }
  if (errors) std::fprintf(stderr, "%d wrong pixels\n", errors);
  return errors ? 1 : 0;
}
