#include <dlfcn.h>
#include <string.h>

#include "platform/display_loss.h"

namespace {

// Xlib's fatal I/O error hook. Its default prints and calls exit(), whose
// handlers would close the window on the dead connection: never return.
int OnXlibIOError(void*) {
  DisplayLost();
}

}  // namespace

void WatchDisplayConnection(const char* driver) {
  if (!driver || strcmp(driver, "x11") != 0) return;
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
