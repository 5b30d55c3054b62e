#pragma once
// Presenting part of a window under X: GLX_MESA_copy_sub_buffer copies a
// rectangle of the back buffer onto the window and leaves the back buffer as
// it was, so a back buffer that is never swapped stays ours.

// Whether the current context's window can do it.
bool GLCanCopySubBuffer();
// A rectangle of the current window in GL's pixels (rows from the bottom).
void GLCopySubBuffer(int x, int y, int width, int height);

// Every copy waits for the X server's answer; a few more pixels in one copy
// cost less than another round trip, up to about a quarter of the window.
inline constexpr int kCopyCost = 320 * 240;
