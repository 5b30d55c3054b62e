// Takes the keyboard focus away from the game's window, as switching to
// another program does. No window manager runs under Xvfb, so it first hands
// the focus to the game itself, then to a window of its own. Prints "away"
// once the focus has moved and keeps its window until it is killed.
//   focus_thief "Window Title"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

Window FindByName(Display* d, Window w, const char* name) {
  char* found = nullptr;
  if (XFetchName(d, w, &found) && found) {
    const bool match = std::strcmp(found, name) == 0;
    XFree(found);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window hit = 0;
  for (unsigned i = 0; i < count && !hit; ++i) hit = FindByName(d, children[i], name);
  if (children) XFree(children);
  return hit;
}

bool Viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  Window game = 0;
  for (int tries = 0; tries < 100 && !(game && Viewable(d, game)); ++tries) {
    game = FindByName(d, DefaultRootWindow(d), argv[1]);
    if (!game) usleep(100000);
  }
  if (!game) {
    std::fprintf(stderr, "focus_thief: no window named %s\n", argv[1]);
    return 1;
  }
  XSetInputFocus(d, game, RevertToParent, CurrentTime);
  XSync(d, False);
  sleep(1);  // SDL takes a focus change only after it has settled

  Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(d, own, StructureNotifyMask);
  XMapWindow(d, own);
  for (XEvent e; XNextEvent(d, &e), e.type != MapNotify;) {
  }
  XSetInputFocus(d, own, RevertToParent, CurrentTime);
  XSync(d, False);
  std::puts("away");
  std::fflush(stdout);
  for (;;) pause();
}
