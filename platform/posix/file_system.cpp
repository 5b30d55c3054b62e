#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

std::FILE* OpenCFile(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return nullptr;
  // Linux opens a directory for reading happily and then fails every read.
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

int OpenForReading(const std::string& path) {
  // Non-blocking, so a pipe is refused by its type instead of waiting.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int StatPath(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st);
}

const char* FileTypeName(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}
