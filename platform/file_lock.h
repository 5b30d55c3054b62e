#pragma once
// An advisory lock on a small file of its own. Every copy of the game holds
// it around "read the saved file again, merge, replace it", so that two
// copies never interleave those steps and neither loses what the other wrote.

#include <cstdint>
#include <string>

class FileLock {
 public:
  // Creates the lock file when missing and waits for the lock, a few seconds
  // at most: a copy stopped while holding it must not hang the others.
  explicit FileLock(const std::string& lock_path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return lock_ != -1; }
  // Why it is not held.
  const std::string& error() const { return error_; }

 private:
  intptr_t lock_ = -1;  // the open lock file: a descriptor, or a handle on Windows
  std::string error_;
};
