/*
 * Writes frame dumps and per-frame hashes for test runs, set up once from environment variables.
 * FrameProbeBeforePresent counts the frame, reads back the drawn surface for the chosen frame, and
 * switches present capture on when a hash or a screen dump will need it. FrameProbeAfterPresent
 * must follow that same present: it reads the capture to hash or write it, then switches capture
 * off again. All state lives in one lazily made Probe.
 */
#include "gfx/frame_probe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"

namespace {

// dump_frame 0 means no frame is dumped; frames counts only while the probe is active.
struct Probe {
  int dump_frame = 0;
  std::string frame_path;
  std::string screen_path;
  std::string hashes_path;
  std::FILE* hashes = nullptr;
  int frames = 0;
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void Report(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "frame probe: cannot write %s\n", path.c_str());
}

Probe& State() {
  static Probe probe = [] {
    Probe p;
    // A missing, negative or non-numeric value gives 0.
    p.dump_frame = std::max(0, std::atoi(Env("QK_TEST_DUMP_FRAME").c_str()));
    // The frame the test input starts pressing Escape at, when none is named.
    if (p.dump_frame == 0)
      p.dump_frame = std::max(0, std::atoi(Env("QK_TEST_ESCAPE_AFTER").c_str()));
    p.frame_path = Env("QK_TEST_FRAME_DUMP");
    p.screen_path = Env("QK_TEST_SCREEN_DUMP");
    p.hashes_path = Env("QK_TEST_FRAME_HASHES");
    if (!p.hashes_path.empty()) {
      // The file is truncated on open; when it cannot be opened, hashing stays off.
      p.hashes = std::fopen(p.hashes_path.c_str(), "w");
      Report(p.hashes != nullptr, p.hashes_path);
    }
    return p;
  }();
  return probe;
}

}  // namespace

void FrameProbeBeforePresent() {
  Probe& p = State();
  // With neither a dump frame nor a hash file, frames are not counted at all.
  if (p.dump_frame == 0 && !p.hashes) return;
  ++p.frames;
  if (p.hashes) CapturePresents(true);
  // Frame numbers start at 1, since the count goes up first.
  if (p.frames == p.dump_frame && !p.frame_path.empty()) {
    auto surface = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
    Report(surface && WritePixmapPPM(*surface, p.frame_path), p.frame_path);
  }
  if (p.frames == p.dump_frame && !p.screen_path.empty()) CapturePresents(true);
}

void FrameProbeAfterPresent() {
  Probe& p = State();
  if (p.hashes) {
    const auto screen = LastPresentCapture();
    // FNV-1a over whole 32-bit pixels, XORing each pixel at once rather than byte by byte; without
    // a capture, the line holds the bare offset basis.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; screen && y < screen->height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(screen->PixelPtr(0, y));
      for (int x = 0; x < screen->width; ++x) hash = (hash ^ row[x]) * 0x100000001b3ull;
    }
    std::fprintf(p.hashes, "%d %016llx\n", p.frames, static_cast<unsigned long long>(hash));
    std::fflush(p.hashes);
    // Capture stays on through the dump frame, so the screen dump below can still read it.
    if (p.frames != p.dump_frame) CapturePresents(false);
  }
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
      // Alpha is dropped; red, green and blue come from bits 23..16, 15..8 and 7..0.
      const char rgb[3] = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8),
                           static_cast<char>(argb)};
      out.write(rgb, 3);
    }
  }
  // False when any write failed, not only the open.
  return static_cast<bool>(out);
}
