/*
 * Gives each test its own directory under the system temp directory, named from the clock and a
 * shared counter, and removes it when the object is destroyed. Write and Read move whole files as
 * raw bytes by name inside the directory, and copying is deleted so only one object removes a
 * given directory.
 */
#pragma once
// A fresh directory per test, removed afterwards (tests run in parallel).

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchDir {
 public:
  // Named after the test program's start and a count: test programs run in
  // parallel, and an existing name is skipped.
  ScratchDir() {
    static std::atomic<int> count{0};
    const auto base = std::filesystem::temp_directory_path();
    const auto stamp = std::filesystem::file_time_type::clock::now().time_since_epoch().count();
    // At most 100 names are tried; if every one already exists, path_ stays empty.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto dir = base / ("qk-stream-" + std::to_string(stamp) + "-" + std::to_string(count++));
      std::error_code ec;
      if (std::filesystem::create_directory(dir, ec)) path_ = dir.generic_string();
    }
  }
  ~ScratchDir() {
    std::error_code ec;
    // Owner permissions are added back first, so a directory a test made unreadable can still be
    // removed; the error codes keep both calls from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::vector<unsigned char> Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};
