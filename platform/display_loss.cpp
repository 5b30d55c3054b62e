/*
 * Holds the display-lost handler and ends the process through it, skipping normal teardown.
 */
#include "platform/display_loss.h"

#include <cstdio>
#include <cstdlib>

namespace {

DisplayLostHandler lost_handler = nullptr;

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
  // _Exit flushes no stdio buffers, so all are flushed here first.
  std::fflush(nullptr);
  std::_Exit(1);
}
