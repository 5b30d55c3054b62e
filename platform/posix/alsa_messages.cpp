#include "platform/sdl/alsa_messages.h"

#if defined(__linux__)

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// ALSA's own handler type, snd_lib_error_handler_t.
using alsa_error_handler = void (*)(const char* file, int line, const char* function, int err,
                                    const char* fmt, ...);

void to_log(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "ALSA lib %s:%i:(%s) %s%s%s", file, line, function, text,
               err ? ": " : "", err ? std::strerror(err < 0 ? -err : err) : "");
}

}  // namespace

void RouteAlsaMessagesToLog() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  // The library SDL loads at run time: opened by the same name it is one
  // copy in the process, and the handler set here is the one SDL's calls
  // meet. Kept open, since SDL uses it for as long as audio is open. No
  // link-time dependency on ALSA, so the program starts where it is missing.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using set_handler = int (*)(alsa_error_handler);
  if (auto set = reinterpret_cast<set_handler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&to_log);
  }
}

#else

void RouteAlsaMessagesToLog() {}

#endif
