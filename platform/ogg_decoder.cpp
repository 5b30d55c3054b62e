#include "platform/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/audio.h"
#include "platform/stream.h"

namespace {

// The decoder's view of a TStream. Exceptions never cross the C library:
// a failing read reports an error through errno, as the library expects.
size_t read_cb(void* ptr, size_t size, size_t count, void* source) {
  auto* stream = static_cast<TStream*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t want = std::min<size_t>(size * count, INT_MAX);
  try {
    const int got = stream->Read(ptr, static_cast<int>(want));
    errno = 0;
    return got > 0 ? static_cast<size_t>(got) / size : 0;
  } catch (...) {
    errno = EIO;
    return 0;
  }
}

int seek_cb(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<TStream*>(source);
  try {
    int64_t base = 0;
    if (whence == SEEK_CUR) base = stream->Pos();
    if (whence == SEEK_END) base = stream->Size();
    const int64_t to = base + offset;
    if (to < 0 || to > stream->Size()) return -1;
    return stream->Seek(static_cast<int>(to)) == to ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

long tell_cb(void* source) {
  try {
    return static_cast<TStream*>(source)->Pos();
  } catch (...) {
    return -1;
  }
}

// The most frames `bytes` of the file can decode to: every audio packet
// takes at least one byte and one lacing byte, and yields at most half the
// long block size.
int64_t MostFrames(OggVorbis_File* file, int64_t bytes) {
  long block = 0;
  for (long link = 0; link < ov_streams(file); ++link) {
    vorbis_info* vi = ov_info(file, static_cast<int>(link));
    if (vi) block = std::max<long>(block, vorbis_info_blocksize(vi, 1));
  }
  return (bytes / 2 + 1) * std::max<int64_t>(block / 2, 1);
}

}  // namespace

TOggDecoder::~TOggDecoder() {
  if (file_) ov_clear(file_.get());
}

std::unique_ptr<TOggDecoder> TOggDecoder::Open(std::shared_ptr<TStream> stream) {
  if (!stream) return nullptr;
  const int64_t bytes = std::max(0, stream->Size() - stream->Pos());
  std::unique_ptr<TOggDecoder> d(new TOggDecoder);
  d->file_ = std::make_unique<OggVorbis_File>();
  const ov_callbacks callbacks = {read_cb, seek_cb, nullptr, tell_cb};
  if (ov_open_callbacks(stream.get(), d->file_.get(), nullptr, 0, callbacks) != 0) {
    d->file_.reset();  // the library has already cleaned up
    return nullptr;
  }
  d->stream_ = std::move(stream);
  const vorbis_info* vi = ov_info(d->file_.get(), -1);
  if (!vi || vi->channels < 1 || vi->rate < 1 || vi->rate > kMaxSampleHertz) return nullptr;
  d->source_channels_ = vi->channels;
  d->channels_ = std::min(vi->channels, 2);
  d->hertz_ = static_cast<int>(vi->rate);
  const ogg_int64_t total = ov_pcm_total(d->file_.get(), -1);
  d->total_ = total >= 0 ? std::min<int64_t>(total, MostFrames(d->file_.get(), bytes)) : -1;
  return d;
}

int TOggDecoder::Decode(int16_t* out, int max_frames) {
  if (max_frames <= 0) return 0;
  const bool wide = source_channels_ > 2;
  int16_t* target = out;
  if (wide) {
    wide_.resize(static_cast<size_t>(max_frames) * source_channels_);
    target = wide_.data();
  }
  const int frame_bytes = source_channels_ * 2;
  for (;;) {
    int link = 0;
    const long got = ov_read(file_.get(), reinterpret_cast<char*>(target), max_frames * frame_bytes,
                             0, 2, 1, &link);
    if (got == OV_HOLE) continue;  // a gap in the data, decoding goes on
    if (got < 0) return -1;
    if (got == 0) return 0;
    const vorbis_info* vi = ov_info(file_.get(), link);
    if (!vi || vi->channels != source_channels_ || vi->rate != hertz_) return 0;
    const int frames = static_cast<int>(got / frame_bytes);
    if (wide) {
      // Vorbis orders three and five-plus channels left, centre, right.
      const int right = (source_channels_ == 3 || source_channels_ >= 5) ? 2 : 1;
      for (int i = 0; i < frames; ++i) {
        out[2 * i] = wide_[static_cast<size_t>(i) * source_channels_];
        out[2 * i + 1] = wide_[static_cast<size_t>(i) * source_channels_ + right];
      }
    }
    return frames;
  }
}
