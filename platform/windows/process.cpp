#include "platform/process.h"

// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/windows/wide.h"

namespace {

bool hidden_windows = false;

// A windowed program has no console of its own. Started from one, it writes
// there, unless its output already goes somewhere (a pipe or a file).
void UseParentConsole() {
  const bool out = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
  const bool err = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
  if (out && err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

std::vector<std::string> StartProcess(int argc, char** argv) {
  UseParentConsole();
  // Lines end in LF as on Linux, so reports compare byte for byte.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

int ProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

void UseHeadlessDrivers() {
  // SDL's offscreen video needs EGL, which Windows lacks: the game draws in
  // a window of the desktop's driver that it never shows.
  _wputenv(L"SDL_AUDIODRIVER=dummy");
  hidden_windows = true;
}

bool WindowsStayHidden() {
  return hidden_windows;
}
