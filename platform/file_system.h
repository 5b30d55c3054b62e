#pragma once
// Files named by UTF-8 paths, whatever the system's own calls take.

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

// std::fopen for a UTF-8 path. A directory is no file: null for it, as for a
// name that cannot be opened.
std::FILE* OpenCFile(const std::string& path, const char* mode);

// Opens `path` read-only for read() and fstat(), without waiting for a
// writer when it is a pipe. -1, with errno set, when it cannot.
int OpenForReading(const std::string& path);

// stat() for a UTF-8 path: 0, or -1 with errno set.
int StatPath(const std::string& path, struct stat& st);

// What a non-regular file is, for messages: "a directory", "a pipe",
// "a device", "a socket" or "not a regular file".
const char* FileTypeName(unsigned mode);

// std::filesystem's path for a UTF-8 path, and the UTF-8 path (names
// joined by '/') for one of its paths. A plain string would be read in
// Windows' ANSI code page there, which mangles a folder named Zoë or 游戏.
inline std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}
