#pragma once

#include <string>
#include <vector>

namespace sfx {

// Decodes an Ogg Vorbis file back to interleaved floats, so the tool can
// measure what the game will actually play. Empty on failure.
std::vector<float> ReadOgg(const std::string& path);

}  // namespace sfx
