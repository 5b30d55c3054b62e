#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kWaitMilliseconds = 5000;
constexpr int kRetryMilliseconds = 10;

}  // namespace

FileLock::FileLock(const std::string& lock_path) {
  // Read-only is enough for flock, so a lock file another player made in a
  // shared folder still serves. O_NOFOLLOW: a link planted at the lock's name
  // does not create a file elsewhere.
  const int fd = ::open(lock_path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = "cannot open the lock " + lock_path + " (" + std::strerror(errno) + ")";
    return;
  }
  for (int waited = 0;; waited += kRetryMilliseconds) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= kWaitMilliseconds) {
      errno = EWOULDBLOCK;
      break;
    }
    // The real clock, even while a replay runs on a clock of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
  }
  error_ = "cannot lock " + lock_path + " (" + std::strerror(errno) + ")";
  ::close(fd);
}

FileLock::~FileLock() {
  if (lock_ >= 0) ::close(static_cast<int>(lock_));  // closing lets go of the lock
}
