#include "gfx/frame_probe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"
#include "platform/key_injection.h"

namespace {

// One step of QK_TEST_INPUT.
struct InputStep {
  int first = 0, last = 0, every = 1;
  std::string action;  // tap, down, up, click
  std::string key;
  int x = 0, y = 0;
};

struct Probe {
  int escape_after = 0;  // 0: off
  int dump_frame = 0;
  std::string frame_path;
  std::string screen_path;
  std::string hashes_path;
  std::FILE* hashes = nullptr;
  std::vector<InputStep> input;
  int frames = 0;
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  const size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A step that does not parse is reported and left out.
std::vector<InputStep> ParseInput(const std::string& script) {
  std::vector<InputStep> steps;
  std::stringstream all(script);
  std::string text;
  while (std::getline(all, text, ';')) {
    text = Trim(text);
    if (text.empty()) continue;
    InputStep step;
    char dash = 0, slash = 0;
    std::istringstream in(text);
    bool ok = static_cast<bool>(in >> step.first);
    step.last = step.first;
    if (ok && in.peek() == '-') ok = static_cast<bool>(in >> dash >> step.last);
    if (ok && in.peek() == '/') ok = static_cast<bool>(in >> slash >> step.every);
    ok = ok && in >> step.action && step.first > 0 && step.last >= step.first && step.every > 0;
    if (ok && step.action == "click") {
      ok = static_cast<bool>(in >> step.x >> step.y);
    } else if (ok && (step.action == "tap" || step.action == "down" || step.action == "up")) {
      std::getline(in, step.key);
      step.key = Trim(step.key);
      ok = !step.key.empty();
    } else {
      ok = false;
    }
    if (ok) {
      steps.push_back(step);
    } else {
      std::fprintf(stderr, "frame probe: cannot understand input step \"%s\"\n", text.c_str());
    }
  }
  return steps;
}

void PlayInput(const std::vector<InputStep>& steps, int frame) {
  for (const InputStep& step : steps) {
    if (frame < step.first || frame > step.last || (frame - step.first) % step.every != 0) continue;
    bool ok = true;
    if (step.action == "click") {
      InjectClick(step.x, step.y);
    } else if (step.action == "tap") {
      ok = InjectKey(step.key, true) && InjectKey(step.key, false);
    } else {
      ok = InjectKey(step.key, step.action == "down");
    }
    if (!ok) std::fprintf(stderr, "frame probe: no key named \"%s\"\n", step.key.c_str());
  }
}

void Report(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "frame probe: cannot write %s\n", path.c_str());
}

Probe& State() {
  static Probe probe = [] {
    Probe p;
    p.escape_after = std::max(0, std::atoi(Env("QK_TEST_ESCAPE_AFTER").c_str()));
    p.dump_frame = std::max(0, std::atoi(Env("QK_TEST_DUMP_FRAME").c_str()));
    if (p.dump_frame == 0) p.dump_frame = p.escape_after;
    p.frame_path = Env("QK_TEST_FRAME_DUMP");
    p.screen_path = Env("QK_TEST_SCREEN_DUMP");
    p.hashes_path = Env("QK_TEST_FRAME_HASHES");
    if (!p.hashes_path.empty()) {
      p.hashes = std::fopen(p.hashes_path.c_str(), "w");
      Report(p.hashes != nullptr, p.hashes_path);
    }
    p.input = ParseInput(Env("QK_TEST_INPUT"));
    return p;
  }();
  return probe;
}

}  // namespace

void FrameProbeBeforePresent() {
  Probe& p = State();
  if (p.escape_after == 0 && p.dump_frame == 0 && p.input.empty() && !p.hashes) return;
  ++p.frames;
  if (p.hashes) CapturePresents(true);
  if (p.frames == p.dump_frame && !p.frame_path.empty()) {
    auto surface = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
    Report(surface && WritePixmapPPM(*surface, p.frame_path), p.frame_path);
  }
  if (p.frames == p.dump_frame && !p.screen_path.empty()) CapturePresents(true);
  if (p.escape_after != 0 && p.frames >= p.escape_after) InjectEscapePress();
  PlayInput(p.input, p.frames);
}

void FrameProbeAfterPresent() {
  Probe& p = State();
  if (p.hashes) {
    const auto screen = LastPresentCapture();
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; screen && y < screen->height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(screen->PixelPtr(0, y));
      for (int x = 0; x < screen->width; ++x) hash = (hash ^ row[x]) * 0x100000001b3ull;
    }
    std::fprintf(p.hashes, "%d %016llx\n", p.frames, static_cast<unsigned long long>(hash));
    std::fflush(p.hashes);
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
      const char rgb[3] = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8),
                           static_cast<char>(argb)};
      out.write(rgb, 3);
    }
  }
  return static_cast<bool>(out);
}
