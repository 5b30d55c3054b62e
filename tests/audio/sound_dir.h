#pragma once
// Removing a test's directory of sound files. The decoding thread lets go
// of a dropped music track's file only at its next chunk, and Windows
// removes no file that is still open: the removal is tried again until then.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

inline void RemoveSoundDir(const std::filesystem::path& dir) {
  std::error_code error;
  for (int tries = 0; tries < 500; ++tries) {  // only a hang guard
    std::filesystem::remove_all(dir, error);
    if (!error) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "cannot remove " << dir << ": " << error.message();
}
