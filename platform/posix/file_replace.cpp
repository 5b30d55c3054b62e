/*
 * Replaces a file's contents in one step: the bytes go to a uniquely named temporary beside the
 * link-resolved target, are synced, then renamed over it, and the directory is synced.
 * RemoveStaleTemporaries sweeps leftover temporaries from interrupted writes, matching both the
 * current suffix pattern and the legacy fixed name.
 */
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kTemporarySuffix = ".new-";

// Examples: "a/b.dat" gives "a", "/b.dat" gives "/", and "b.dat" gives "." for the working
// directory.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Loops over partial writes and retries on EINTR; a write of zero bytes counts as failure, so the
// loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Fail(std::string& error, const std::string& what) {
  error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  // The kernel gives up after 40 links too.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // One byte more than the link's reported size, so a target that grew meanwhile shows up as n
    // filling the buffer, and the original path is returned.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
    target.resize(static_cast<size_t>(n));
    current = target[0] == '/' ? target : DirectoryOf(current) + "/" + target;
  }
  return path;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string target = FollowLinks(path);
  // A new file gets 0666 less the umask, e.g. 0644 under umask 022; an existing file keeps its own
  // permission bits.
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat st;
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed) {
    // Renaming over a device or a directory would destroy it, not write it.
    if (!S_ISREG(st.st_mode)) {
      error = target == path ? "not a regular file" : target + " is not a regular file";
      return false;
    }
    mode = st.st_mode & 07777;
  }

  // A name of its own for every write, so two writers never share one; the
  // file is made afresh, never through a link planted in its place.
  std::string temp = target + kTemporarySuffix + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot create a file beside it");
  ::fchmod(fd, mode);
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close can change it, and a close failure is reported only when the write
  // and sync themselves succeeded.
  int write_errno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    write_errno = errno;
  }
  if (!written) {
    errno = write_errno;
    Fail(error, "cannot write");
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    Fail(error, "cannot rename the new file over it");
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk only with its directory.
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string target = FollowLinks(path);
  const std::string base = BaseName(target);
  const std::string prefix = base + kTemporarySuffix;
  const std::string legacy = base + ".new";  // the one name older copies used
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(DirectoryOf(target), ec)) {
    const std::string name = entry.path().filename().string();
    // Only the legacy name, or a name made of the prefix plus exactly the six characters mkostemp
    // substitutes, is removed; errors from the listing are swallowed through ec.
    const bool ours = name == legacy || (name.size() == prefix.size() + 6 &&
                                         name.compare(0, prefix.size(), prefix) == 0);
    if (ours && entry.is_regular_file(ec)) ::unlink(entry.path().c_str());
  }
}
