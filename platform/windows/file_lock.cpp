#include "platform/file_lock.h"

#include <chrono>
#include <thread>

#include "platform/windows/wide.h"

namespace {

constexpr int kWaitMilliseconds = 5000;
constexpr int kRetryMilliseconds = 10;

}  // namespace

FileLock::FileLock(const std::string& lock_path) {
  // Read access is enough to lock, so a lock file another player made in a
  // shared folder still serves; the sharing lets every copy open it at once.
  HANDLE file = CreateFileW(Widen(lock_path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = "cannot open the lock " + lock_path + " (" + SystemErrorText(GetLastError()) + ")";
    return;
  }
  DWORD code = 0;
  for (int waited = 0;; waited += kRetryMilliseconds) {
    // Its first byte, which need not exist: Windows locks ranges, not files.
    OVERLAPPED at{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      lock_ = reinterpret_cast<intptr_t>(file);
      return;
    }
    code = GetLastError();
    if (code != ERROR_LOCK_VIOLATION || waited >= kWaitMilliseconds) break;
    // The real clock, even while a replay runs on a clock of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
  }
  error_ = "cannot lock " + lock_path + " (" + SystemErrorText(code) + ")";
  CloseHandle(file);
}

FileLock::~FileLock() {
  // Closing lets go of the lock.
  if (lock_ != -1) CloseHandle(reinterpret_cast<HANDLE>(lock_));
}
