#pragma once
// Writes small Ogg Vorbis files for the audio tests and benchmarks.

#include <functional>
#include <string>

// frames of `channels` channels at `hertz`; value(frame, channel) in -1..1.
// False when the file cannot be written.
bool EncodeOgg(const std::string& path, int channels, int hertz, int frames,
               const std::function<float(int, int)>& value);
