#include "platform/file_system.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/windows/wide.h"

std::FILE* OpenCFile(const std::string& path, const char* mode) {
  // Windows refuses to open a directory as a file by itself.
  return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

int OpenForReading(const std::string& path) {
  // A named pipe or a device opens without waiting, and is refused by its
  // type afterwards.
  const int fd = _wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  // A directory cannot be opened as a file there; say what it is.
  struct stat st;
  if (fd < 0 && errno == EACCES && StatPath(path, st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR) {
    errno = EISDIR;
  }
  return fd;
}

namespace {

// Devices (NUL, CON, COM1) and pipes have no entry to stat; opening them
// tells what they are.
bool StatDevice(const std::wstring& path, struct stat& st) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) return false;
  st = {};
  st.st_mode = type == FILE_TYPE_CHAR ? S_IFCHR : S_IFIFO;
  return true;
}

}  // namespace

int StatPath(const std::string& path, struct stat& st) {
  const std::wstring wide = Widen(path);
  struct _stat64 wide_st;
  if (_wstat64(wide.c_str(), &wide_st) != 0) {
    const int error = errno;
    if (StatDevice(wide, st)) return 0;
    errno = error;
    return -1;
  }
  st = {};
  st.st_mode = wide_st.st_mode;
  st.st_size = static_cast<decltype(st.st_size)>(wide_st.st_size);
  st.st_mtime = static_cast<decltype(st.st_mtime)>(wide_st.st_mtime);
  return 0;
}

const char* FileTypeName(unsigned mode) {
  if ((mode & S_IFMT) == S_IFDIR) return "a directory";
  if ((mode & S_IFMT) == S_IFIFO) return "a pipe";
  if ((mode & S_IFMT) == S_IFCHR) return "a device";
  return "not a regular file";
}
