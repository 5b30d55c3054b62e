// Windows-style relative paths on a case-sensitive, slash-separated system.
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string_view>

namespace {

// lstat, so a dangling symbolic link still counts as existing and is never replaced by a caseless
// match.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Entry of `dir` whose name equals `name` ignoring ASCII case; the smallest
// one when several match, so the choice does not depend on directory order.
std::string FindCaseless(const std::string& dir, const std::string& name) {
  std::string best;
  // An empty directory means the working directory; an unreadable one yields no match.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return best;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name)) {
      best = e->d_name;
    }
  }
  closedir(d);
  return best;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (p.empty() || Exists(p)) return p;

  // Example: for "Data/HiScore.dat" with only "data/hiscore.dat" on disk, "Data" is missing and
  // FindCaseless finds "data", then "HiScore.dat" is matched inside it, giving "data/hiscore.dat".
  std::string out = p[0] == '/' ? "/" : "";
  bool matching = true;
  size_t start = 0;
  // The <= lets the last component be taken; empty components from doubled or trailing slashes are
  // skipped.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string dir = out;
    std::string joined = dir.empty() || dir.back() == '/' ? dir + part : dir + "/" + part;
    // "." and ".." are never searched for.
    if (matching && part != "." && part != ".." && !Exists(joined)) {
      std::string found = FindCaseless(dir, part);
      if (found.empty()) {
        matching = false;
      } else {
        joined = dir.empty() || dir.back() == '/' ? dir + found : dir + "/" + found;
      }
    }
    out = joined;
  }
  if (p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string ProgramDirectory() {
  char buf[PATH_MAX];
  // readlink does not terminate the string, so n is used as the length; a program at the root
  // gives "/".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return exe.substr(0, slash);
}

bool ChangeToProgramDirectory() {
  std::string dir = ProgramDirectory();
  return !dir.empty() && chdir(dir.c_str()) == 0;
}

std::string AbsolutePath(const std::string& path) {
  return std::filesystem::absolute(path).string();
}
