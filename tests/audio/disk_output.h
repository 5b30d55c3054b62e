#pragma once
// Starts the SoftMix driver on SDL's disk output, which writes whatever it
// plays to `file` and, without a delay, pulls blocks back to back. Later
// drivers go back to the dummy output.

#include "platform/audio.h"
#include "tests/support/environment.h"

inline bool StartDiskOutput(const char* file) {
  SetEnv("SDL_AUDIODRIVER", "disk");
  SetEnv("SDL_DISKAUDIOFILE", file);
#ifndef _WIN32
  // SDL's getenv on Windows hands out one shared buffer: reading a second
  // variable there would overwrite the file name it has just read.
  SetEnv("SDL_DISKAUDIODELAY", "0");
#endif
  const int started = SetAudioDriver("SoftMix");
  UnsetEnv("SDL_DISKAUDIOFILE");
  UnsetEnv("SDL_DISKAUDIODELAY");
  SetEnv("SDL_AUDIODRIVER", "dummy");
  return started != 0;
}
