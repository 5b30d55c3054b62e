/*
 * Parses a test-input script into steps that cover ranges of frames, and plays them as injected
 * key and mouse events ahead of each poll of a wrapped system driver. The driver keeps track of
 * the last frame whose input went in. Before each Poll or Wait, it plays every frame presented
 * since then, in order, so frames that pass between polls still get their input. Environment
 * variables decide whether such a driver is made at all.
 */
#include "platform/test_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/key_injection.h"

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  const size_t b = s.find_last_not_of(' ');
  // When a is npos the string is all spaces; otherwise b - a + 1 is the length from the first
  // non-space to the last.
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

void Play(const TestInputStep& step) {
  bool ok = true;
  if (step.action == "click") {
    InjectClick(step.x, step.y);
  } else if (step.action == "tap") {
    // A tap is a press and then a release in the same frame; the release is not sent if the press
    // fails.
    ok = InjectKey(step.key, true) && InjectKey(step.key, false);
  } else {
    // Every action other than click or tap ends up here; the parser only passes down and up, so
    // anything that is not "down" is a release.
    ok = InjectKey(step.key, step.action == "down");
  }
  if (!ok) std::fprintf(stderr, "test input: no key named \"%s\"\n", step.key.c_str());
}

}  // namespace

std::vector<TestInputStep> ParseTestInput(const std::string& script) {
  std::vector<TestInputStep> steps;
  std::stringstream all(script);
  std::string text;
  while (std::getline(all, text, ';')) {
    text = Trim(text);
    if (text.empty()) continue;
    TestInputStep step;
    char dash = 0, slash = 0;
    std::istringstream in(text);
    bool ok = static_cast<bool>(in >> step.first);
    step.last = step.first;
    // Since peek looks right after the number, no space may come before "-" or "/": "5-20/5 tap
    // Space" gives first 5, last 20 and every 5.
    if (ok && in.peek() == '-') ok = static_cast<bool>(in >> dash >> step.last);
    if (ok && in.peek() == '/') ok = static_cast<bool>(in >> slash >> step.every);
    // A range must start at frame 1 or later and must not run backwards, and every must be
    // positive because it is used as a divisor when playing.
    ok = ok && in >> step.action && step.first > 0 && step.last >= step.first && step.every > 0;
    if (ok && step.action == "click") {
      ok = static_cast<bool>(in >> step.x >> step.y);
    } else if (ok && (step.action == "tap" || step.action == "down" || step.action == "up")) {
      // The rest of the step is taken as the key name, so names with spaces such as "Left Ctrl"
      // stay whole.
      std::getline(in, step.key);
      step.key = Trim(step.key);
      ok = !step.key.empty();
    } else {
      ok = false;
    }
    if (ok) {
      steps.push_back(step);
    } else {
      std::fprintf(stderr, "test input: cannot understand step \"%s\"\n", text.c_str());
    }
  }
  return steps;
}

TTestInputDriver::TTestInputDriver(TSystemDriver& wrapped, std::function<long()> frames_presented,
                                   std::vector<TestInputStep> steps, int escape_after)
    : wrapped_(wrapped),
      frames_presented_(std::move(frames_presented)),
      steps_(std::move(steps)),
      escape_after_(escape_after) {}

void TTestInputDriver::PlayDueFrames() {
  // now is read once; with played_ at 3 and now at 5, frames 4 and 5 are played in order.
  for (const long now = frames_presented_(); played_ < now; ++played_) {
    const long frame = played_ + 1;
    // Escape is queued at every frame from escape_after_ on, not just once.
    if (escape_after_ > 0 && frame >= escape_after_) InjectEscapePress();
    for (const TestInputStep& step : steps_) {
      // A step of 5-20/5 fires at frames 5, 10, 15 and 20.
      if (frame >= step.first && frame <= step.last && (frame - step.first) % step.every == 0) {
        Play(step);
      }
    }
  }
}

void TTestInputDriver::Poll() {
  PlayDueFrames();
  wrapped_.Poll();
}

void TTestInputDriver::Wait() {
  PlayDueFrames();
  wrapped_.Wait();
}

std::unique_ptr<TTestInputDriver> TestInputFromEnvironment(TSystemDriver& wrapped,
                                                           std::function<long()> frames_presented) {
  const char* escape = std::getenv("QK_TEST_ESCAPE_AFTER");
  const char* script = std::getenv("QK_TEST_INPUT");
  // Negative values count as 0, which turns the Escape presses off.
  const int escape_after = escape ? std::max(0, std::atoi(escape)) : 0;
  std::vector<TestInputStep> steps = ParseTestInput(script ? script : "");
  // Returns null when neither variable asks for anything, so the caller keeps the plain driver.
  if (escape_after == 0 && steps.empty()) return nullptr;
  return std::make_unique<TTestInputDriver>(wrapped, std::move(frames_presented), std::move(steps),
                                            escape_after);
}
