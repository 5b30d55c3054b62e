#pragma once

#include <string>

#include "tools/imagegen/canvas.h"

namespace art {

// 8-bit RGB, no alpha, no palette: the format the game's loader expects.
bool WritePng(const std::string& path, const Picture& pic);

}  // namespace art
