/*
 * Reads a file back under a cross-process lock, lets a caller merge into it and writes the result
 * through ReplaceFile. ReadSmallFile separates a missing file (true, no bytes) from an unreadable
 * one (false), and MergeIntoFile refuses to write over what it could not read.
 */
#include "platform/file_merge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/file_system.h"

bool ReadSmallFile(const std::string& path, size_t max_bytes, std::optional<std::string>& bytes,
                   std::string& error) {
  bytes.reset();
  // Non-blocking: a pipe at the name is refused, not waited on.
  const int fd = OpenForReading(path);
  if (fd < 0) {
    // A missing file is no error: bytes stays empty, so the merge sees nothing on disk.
    if (errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    error = !known                ? std::strerror(errno)
            : S_ISDIR(st.st_mode) ? "it is a directory"
                                  : "not a regular file";
    ::close(fd);
    return false;
  }
  // At most max_bytes are read; a longer file is cut there, and the buffer shrinks to what
  // arrived.
  std::string data(max_bytes, '\0');
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  bytes = std::move(data);
  return true;
}

bool MergeIntoFile(const std::string& path, const std::string& lock_path, size_t max_bytes,
                   const FileMerge& merge, std::string& error) {
  // The lock lasts until return, so the re-read, merge and replace all run under it; stale
  // temporaries go only when it is held.
  const FileLock lock(lock_path);
  if (lock.held()) RemoveStaleTemporaries(path);
  std::optional<std::string> on_disk;
  std::string why;
  if (!ReadSmallFile(path, max_bytes, on_disk, why)) {
    const std::string target = FollowLinks(path);
    // When path is a link, the reason names its target.
    if (target != path) why = target + ": " + why;
    error = "cannot read it again (" + why + "); left as it is";
    return false;
  }
  std::string bytes;
  // A merge that declines counts as success with nothing written.
  if (!merge(on_disk, bytes)) return true;
  return ReplaceFile(path, bytes, error);
}
