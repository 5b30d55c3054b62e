#pragma once

#include <string>

#include "tools/imagegen/canvas.h"

namespace art {

// 8-bit RGB, no palette: the format the game's loader expects (RGBA for the
// icons, which the game never loads).
bool WritePng(const std::string& path, const Picture& pic);

}  // namespace art
