#include "platform/file_replace.h"

#include "platform/file_system.h"
#include "platform/windows/wide.h"

// windows.h names its own ReplaceFileW so; ours is another function.
#undef ReplaceFile

namespace {

// As on Linux: the target's name, this suffix and six characters.
constexpr const wchar_t* kTemporarySuffix = L".new-";
constexpr size_t kUniqueLength = 6;

std::wstring DirectoryOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring BaseName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Makes a new, empty file of a unique temporary name beside `target`.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& temp) {
  static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned counter = 0;
  unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (++counter * 40503u);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + kTemporarySuffix;
    for (size_t i = 0; i < kUniqueLength; ++i) {
      seed = seed * 1103515245u + 12345u;
      temp += kLetters[(seed >> 16) % 36];
    }
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool Fail(std::string& error, const std::string& what, DWORD code) {
  error = what + ": " + SystemErrorText(code);
  return false;
}

}  // namespace

// Symbolic links on Windows need a privilege to make and are rare; a file
// is replaced where it is named.
std::string FollowLinks(const std::string& path) {
  return path;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::wstring target = Widen(path);
  // Renaming over a directory or a device fails or would destroy it.
  struct stat st;
  if (StatPath(path, st) == 0 && (st.st_mode & S_IFMT) != S_IFREG) {
    error = "not a regular file";
    return false;
  }

  std::wstring temp;
  HANDLE file = CreateTemporary(target, temp);
  if (file == INVALID_HANDLE_VALUE) {
    return Fail(error, "cannot create a file beside it", GetLastError());
  }
  DWORD code = 0;
  while (!bytes.empty() && code == 0) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      code = GetLastError();
      if (code == 0) code = ERROR_WRITE_FAULT;
    }
    bytes.remove_prefix(written);
  }
  if (code == 0 && !FlushFileBuffers(file)) code = GetLastError();
  if (!CloseHandle(file) && code == 0) code = GetLastError();
  if (code != 0) {
    DeleteFileW(temp.c_str());
    return Fail(error, "cannot write", code);
  }
  // WRITE_THROUGH: the call returns once the new name is on the disk.
  if (!MoveFileExW(temp.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    code = GetLastError();
    DeleteFileW(temp.c_str());
    return Fail(error, "cannot rename the new file over it", code);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::wstring target = Widen(path);
  const std::wstring dir = DirectoryOf(target);
  const std::wstring prefix = BaseName(target) + kTemporarySuffix;
  const std::wstring legacy = BaseName(target) + L".new";  // the one name older copies used
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"/" + BaseName(target) + L".new*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    const bool ours = name == legacy || (name.size() == prefix.size() + kUniqueLength &&
                                         name.compare(0, prefix.size(), prefix) == 0);
    if (ours && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      DeleteFileW((dir + L"/" + name).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}
