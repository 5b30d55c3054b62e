/*
 * POSIX process helpers: arguments copied as given, the process id, headless SDL drivers forced
 * through the environment, and windows that never stay hidden.
 */
#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>

std::vector<std::string> StartProcess(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

int ProcessId() {
  return static_cast<int>(getpid());
}

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool WindowsStayHidden() {
  return false;
}
