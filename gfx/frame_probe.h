#pragma once
// Test hook for end-to-end runs of a program on this engine, driven by the
// environment and applied at every Flip(-1) (the program's frames); the
// input of such runs is played in by platform/test_input.h:
//   QK_TEST_DUMP_FRAME=M     the frame to write out (default: the frame of
//                            QK_TEST_ESCAPE_AFTER);
//   QK_TEST_FRAME_DUMP=path  that frame as drawn, read back from the 640x480
//                            surface before it is presented (binary PPM);
//   QK_TEST_SCREEN_DUMP=path that frame as handed to the window system, at
//                            the window's size with scaling and bars (PPM);
//   QK_TEST_FRAME_HASHES=path  one line per frame: its number and a hash of
//                            the picture handed to the window system.
// Without these variables nothing happens.

#include <memory>
#include <string>

class TPixmap;

void FrameProbeBeforePresent();
void FrameProbeAfterPresent();

// Binary PPM of any pixmap; false when the file cannot be written.
bool WritePixmapPPM(const TPixmap& pixmap, const std::string& path);
