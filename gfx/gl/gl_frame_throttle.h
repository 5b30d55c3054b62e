#pragma once
// Keeps the renderer at most one frame behind the program. A software
// renderer bins each frame on the program's thread and fills it on its own
// threads; unpaced, or on a surface whose swap does not wait (headless), the
// program would otherwise run ahead and the queued frames pile up in memory.

// Called once a frame is handed over: waits until the frame before it has
// been drawn. `context` tells surfaces apart: the fence of another one (a
// closed surface, say) is only deleted, which any context sharing names with
// it may do. Does nothing without fence support.
void WaitForPreviousFrame(const void* context);
