// Recorded-session files through the recording reader. Whatever it accepts
// must survive being written out and read back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "game/shell/replay_file.h"

namespace {

bool SameLog(const ReplayLog& a, const ReplayLog& b) {
  if (a.seed != b.seed || a.best_score != b.best_score || a.glasses_mode != b.glasses_mode ||
      a.end_frame != b.end_frame || a.joystick_answers != b.joystick_answers ||
      a.events.size() != b.events.size() || a.joystick_reads.size() != b.joystick_reads.size())
    return false;
  for (size_t i = 0; i < a.events.size(); ++i) {
    const ReplayEvent& x = a.events[i];
    const ReplayEvent& y = b.events[i];
    if (x.frame != y.frame || x.poll != y.poll || x.id != y.id || x.data != y.data ||
        x.mods != y.mods || x.x != y.x || x.y != y.y)
      return false;
  }
  for (size_t i = 0; i < a.joystick_reads.size(); ++i) {
    if (a.joystick_reads[i].index != b.joystick_reads[i].index ||
        a.joystick_reads[i].ok != b.joystick_reads[i].ok)
      return false;
  }
  return true;
}

std::string TempPath(const char* what) {
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/qk_fuzz_" + what + "_" + std::to_string(::getpid()) + ".qkr";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string output = TempPath("out");
  if (size > (1 << 20)) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReplayLog log;
  std::string error;
  if (parse_replay(in, "fuzz input", log, error)) {
    ReplayLog again;
    if (!write_replay(output, log, error) || !read_replay(output, again, error) ||
        !SameLog(log, again))
      __builtin_trap();
    std::remove(output.c_str());
  }
  return 0;
}
