/*
 * Decodes through libvorbisfile in reads of up to 4096 samples per channel and interleaves each
 * read frame by frame. A failed open or a decode error gives an empty result.
 */
#include "tools/soundgen/ogg_in.h"

#include <vorbis/vorbisfile.h>

namespace sfx {

std::vector<float> ReadOgg(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return {};
  const int channels = ov_info(&vf, -1)->channels;
  std::vector<float> out;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      out.clear();
      break;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return out;
}

}  // namespace sfx
