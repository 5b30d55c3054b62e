#pragma once

#include <string>
#include <vector>

namespace sfx {

// Encodes interleaved float samples (-1..1) at 44100 Hz as Ogg Vorbis.
// The stream serial is fixed so the same samples give the same file.
bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              float quality);

}  // namespace sfx
