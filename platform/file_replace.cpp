#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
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
  mode_t mode = 0644;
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

  const std::string temp = target + ".new";
  // O_NOFOLLOW: a link planted at the temporary name is not written through.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return Fail(error, "cannot create a file beside it");
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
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
  // The umask may have narrowed the bits an existing file had.
  if (existed) ::chmod(temp.c_str(), mode);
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
