#pragma once
// Ogg Vorbis decoding over one of our streams, as signed 16-bit
// little-endian PCM in one or two channels.

#include <cstdint>
#include <memory>
#include <vector>

class TStream;
struct OggVorbis_File;

class TOggDecoder {
 public:
  ~TOggDecoder();
  // Null when the stream does not hold Ogg Vorbis or its rate is out of
  // range. The decoder reads the stream from its current position and keeps
  // it while it lives.
  static std::unique_ptr<TOggDecoder> Open(std::shared_ptr<TStream> stream);

  int channels() const { return channels_; }  // 1 or 2
  int hertz() const { return hertz_; }
  // The length the file announces, but never more than its bytes could
  // decode to; -1 when unknown.
  int64_t total_frames() const { return total_; }

  // Up to max_frames frames into `out`; 0 at the end (also when a later part
  // of a chained file changes channels or rate), -1 on a decode error.
  int Decode(int16_t* out, int max_frames);

 private:
  TOggDecoder() = default;

  std::unique_ptr<OggVorbis_File> file_;
  std::shared_ptr<TStream> stream_;
  int source_channels_ = 0;
  int channels_ = 0;
  int hertz_ = 0;
  int64_t total_ = -1;
  std::vector<int16_t> wide_;  // files with more than two channels
};
