#pragma once
// Starts the SoftMix driver on SDL's disk output, which writes whatever it
// plays to `file` and, without a delay, pulls blocks back to back. Later
// drivers go back to the dummy output.

#include <cstdlib>

#include "platform/audio.h"

inline bool StartDiskOutput(const char* file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file, 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const int started = SetAudioDriver("SoftMix");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return started != 0;
}
