/*
 * Finds where the player's files belong on Windows and prepares that place: the roaming
 * application-data folder with the game's own folder under it, the login name, a check that a
 * directory takes new files, and creating a directory along with any missing parents. Paths go in
 * and come out as UTF-8 with forward slashes, and are widened to UTF-16 only at each Windows call.
 */
#include "platform/user_dirs.h"

// windows.h first: the shell headers build on it.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "platform/paths.h"
#include "platform/windows/wide.h"

std::string PlayerSaveDirectory() {
  wchar_t* folder = nullptr;
  std::string dir;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK) {
    dir = NormalizeSlashes(Narrow(folder));
  }
  // Freed on failure as well; folder stays null if the call never set it.
  CoTaskMemFree(folder);
  if (dir.empty()) return {};
  return dir + (dir.back() == '/' ? "" : "/") + "Quasarok 3D";
}

std::string LoginName() {
  wchar_t name[257];
  DWORD size = sizeof name / sizeof name[0];
  // The returned size counts the terminating null, so one is dropped: a four-letter name comes
  // back as 5.
  return GetUserNameW(name, &size) ? Narrow(std::wstring(name, size > 0 ? size - 1 : 0)) : "";
}

bool DirectoryWritable(const std::string& dir) {
  const std::wstring probe = Widen(dir + "/.quasarok-write-test");
  // Gone again when closed, whatever happens to the program.
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // A probe file that already exists still shows that new files can be made there.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

bool MakePrivateDirectories(const std::string& dir) {
  const std::wstring wide = Widen(dir);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // An existing path that is not a directory gives false.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t slash = dir.find_last_of('/');
  // Stops at a drive ("C:") or the top of a relative path.
  if (slash != std::string::npos && slash > 0 && dir[slash - 1] != ':') {
    // For "C:/Users/a/x" this first makes "C:/Users/a", which recurses to "C:/Users"; there the
    // slash follows "C:", so the recursion stops.
    if (!MakePrivateDirectories(dir.substr(0, slash))) return false;
  }
  // A directory made in the meantime by another process counts as success.
  return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}
