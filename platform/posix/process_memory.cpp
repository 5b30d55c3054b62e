#include "platform/process_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// One "Name:  123 kB" figure of /proc/self/status in MiB; 0 when missing.
double StatusMiB(const std::string& status, const char* name) {
  const std::string key = std::string("\n") + name + ":";
  const size_t at = status.find(key);
  if (at == std::string::npos) return 0;
  return std::strtod(status.c_str() + at + key.size(), nullptr) / 1024.0;
}

std::string ReadStatus() {
  std::ifstream in("/proc/self/status");
  // A leading newline lets the first field be found like every other.
  std::string text = "\n";
  for (std::string line; std::getline(in, line);) text += line + "\n";
  return text;
}

}  // namespace

double AnonymousResidentMiB() {
  // Pages: size, resident, resident in files and shared memory, ...
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0, shared = 0;
  if (!(in >> size >> resident >> shared)) return 0;
  return static_cast<double>(resident - shared) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

double PeakResidentMiB() {
  return StatusMiB(ReadStatus(), "VmHWM");
}

// Anonymous resident memory outside file mappings, in MiB: heap, stacks and
// anonymous maps. RssAnon alone would also count the pages every shared
// library dirties while being relocated (8 MiB for the GL driver's LLVM).
double OwnMemoryMiB() {
  std::ifstream in("/proc/self/smaps");
  double kib = 0;
  bool own = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const char c = line[0];
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
      // "start-end perms offset dev inode [path]": own when the path is
      // missing or a kernel name such as [heap] or [stack].
      size_t at = 0;
      for (int field = 0; field < 5 && at != std::string::npos; ++field) {
        at = line.find(' ', at);
        if (at != std::string::npos) at = line.find_first_not_of(' ', at);
      }
      own = at == std::string::npos || line[at] == '[';
    } else if (own && line.compare(0, 10, "Anonymous:") == 0) {
      kib += std::strtod(line.c_str() + 10, nullptr);
    }
  }
  return kib / 1024.0;
}
