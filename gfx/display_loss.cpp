#include "gfx/display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace {

DisplayLostHandler lost_handler = nullptr;

// Xlib's fatal I/O error hook. Its default prints and calls exit(), whose
// handlers would close the window on the dead connection: never return.
int OnXlibIOError(void*) {
  DisplayLost();
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) {
  lost_handler = handler;
}

void DisplayLost() {
  static bool ending = false;
  if (!ending) {
    ending = true;
    if (lost_handler) {
      lost_handler();
    } else {
      std::fputs("the connection to the display was lost\n", stderr);
    }
  }
  std::fflush(nullptr);
  _exit(1);
}

void WatchX11Connection() {
  // SDL has loaded Xlib already; take the same copy, never a second one.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using IOErrorHandler = int (*)(void*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
    set(OnXlibIOError);
  }
  dlclose(xlib);  // only drops the reference NOLOAD took
}
