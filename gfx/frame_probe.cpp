#include "gfx/frame_probe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"
#include "platform/key_injection.h"

namespace {

struct Probe {
  int escape_after = 0;  // 0: off
  int dump_frame = 0;
  std::string frame_path;
  std::string screen_path;
  int frames = 0;
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

Probe& State() {
  static Probe probe = [] {
    Probe p;
    p.escape_after = std::max(0, std::atoi(Env("QK_TEST_ESCAPE_AFTER").c_str()));
    p.dump_frame = std::max(0, std::atoi(Env("QK_TEST_DUMP_FRAME").c_str()));
    if (p.dump_frame == 0) p.dump_frame = p.escape_after;
    p.frame_path = Env("QK_TEST_FRAME_DUMP");
    p.screen_path = Env("QK_TEST_SCREEN_DUMP");
    return p;
  }();
  return probe;
}

void Report(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "frame probe: cannot write %s\n", path.c_str());
}

}  // namespace

void FrameProbeBeforePresent() {
  Probe& p = State();
  if (p.escape_after == 0 && p.dump_frame == 0) return;
  ++p.frames;
  if (p.frames == p.dump_frame && !p.frame_path.empty()) {
    auto surface = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
    Report(surface && WritePixmapPPM(*surface, p.frame_path), p.frame_path);
  }
  if (p.frames == p.dump_frame && !p.screen_path.empty()) CapturePresents(true);
  if (p.escape_after != 0 && p.frames >= p.escape_after) InjectEscapePress();
}

void FrameProbeAfterPresent() {
  Probe& p = State();
  if (p.frames != p.dump_frame || p.dump_frame == 0 || p.screen_path.empty()) return;
  auto screen = LastPresentCapture();
  CapturePresents(false);
  Report(screen && WritePixmapPPM(*screen, p.screen_path), p.screen_path);
}

bool WritePixmapPPM(const TPixmap& pixmap, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "P6\n" << pixmap.width << " " << pixmap.height << "\n255\n";
  for (int y = 0; y < pixmap.height; ++y) {
    for (int x = 0; x < pixmap.width; ++x) {
      const uint32_t argb = pixmap.ReadPixel(x, y);
      const char rgb[3] = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8),
                           static_cast<char>(argb)};
      out.write(rgb, 3);
    }
  }
  return static_cast<bool>(out);
}
