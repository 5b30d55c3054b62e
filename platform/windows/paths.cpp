// Windows takes either slash and matches names without regard to case, so
// resolving a path is only a matter of its slashes.
#include "platform/paths.h"

#include "platform/windows/wide.h"

std::string ResolvePath(const std::string& path) {
  return NormalizeSlashes(path);
}

std::string ProgramDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    // Truncated: the longest path Windows has is 32767 characters.
    if (buffer.size() > 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
  const std::string exe = NormalizeSlashes(Narrow(buffer));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  // "C:/quasarok.exe": the drive's root keeps its slash.
  if (slash == 2 && exe[1] == ':') return exe.substr(0, 3);
  return exe.substr(0, slash);
}

bool ChangeToProgramDirectory() {
  const std::string dir = ProgramDirectory();
  return !dir.empty() && SetCurrentDirectoryW(Widen(dir).c_str()) != 0;
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD used = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (used == 0 || used >= n) return path;
  full.resize(used);
  return NormalizeSlashes(Narrow(full));
}
