// Decoded PCM and conversions between its six formats.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/audio.h"

namespace {

// Channel count and bytes per frame for a format; {0, 0} marks a value that is none of the six,
// which Create and Convert use to reject it.
struct format_info {
  int channels;
  int bytes_per_frame;
};

format_info info(int format) {
  switch (format) {
    case SF_MONO8:
      return {1, 1};
    case SF_MONO16LE:
    case SF_MONO16BE:
      return {1, 2};
    case SF_STEREO8:
      return {2, 2};
    case SF_STEREO16LE:
    case SF_STEREO16BE:
      return {2, 4};
    default:
      return {0, 0};
  }
}

bool big_endian(int format) {
  return format == SF_MONO16BE || format == SF_STEREO16BE;
}
bool eight_bit(int format) {
  return format == SF_MONO8 || format == SF_STEREO8;
}

// One side of frame `i` as a signed 16-bit value.
int read_side(const uint8_t* data, int format, int64_t i, int side) {
  const format_info f = info(format);
  // Each side takes bytes_per_frame / channels bytes, so in a 16-bit stereo format frame 3, side 1
  // starts at 3 * 4 + 2 = 14.
  const uint8_t* p = data + i * f.bytes_per_frame + side * (f.bytes_per_frame / f.channels);
  // Unsigned 8-bit is centred on 128 and scaled to 16 bits: byte 200 gives (200 - 128) * 256 =
  // 18432.
  if (eight_bit(format)) return (p[0] - 128) * 256;
  const int v = big_endian(format) ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
  // The cast makes 0xFFFF read as -1.
  return static_cast<int16_t>(v);
}

void write_side(uint8_t* data, int format, int64_t i, int side, int value) {
  const format_info f = info(format);
  uint8_t* p = data + i * f.bytes_per_frame + side * (f.bytes_per_frame / f.channels);
  if (eight_bit(format)) {
    // The inverse of read_side: 18432 >> 8 = 72, plus 128, gives back 200, and the low byte of the
    // 16-bit value is dropped.
    p[0] = static_cast<uint8_t>((value >> 8) + 128);
  } else if (big_endian(format)) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
  } else {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
  }
}

}  // namespace

int SampleChannels(int format) {
  return info(format).channels;
}
int SampleBytesPerFrame(int format) {
  return info(format).bytes_per_frame;
}

std::shared_ptr<TAudioSample> TAudioSample::Create(int length, int hertz, int format) {
  // SF_NONE passes with any length and gets zero bytes per frame.
  if (length < 0 || (format != SF_NONE && info(format).channels == 0)) return nullptr;
  const size_t bytes = static_cast<size_t>(length) * SampleBytesPerFrame(format);
  auto s = std::make_shared<TAudioSample>();
  // At least one byte is allocated so an empty sample still has a non-null buffer; the trailing ()
  // zeroes it.
  s->owned_.reset(new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)]());
  if (!s->owned_) return nullptr;
  s->samples = s->owned_.get();
  s->length = length;
  s->hertz = hertz;
  s->format = format;
  // Counts the owned bytes, clamped to fit int32_t.
  s->capacity = static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX));
  return s;
}

std::shared_ptr<TAudioSample> TAudioSample::CreateStatic(uint8_t* samples, int length, int hertz,
                                                         int format) {
  if (length < 0 || (format != SF_NONE && info(format).channels == 0)) return nullptr;
  auto s = std::make_shared<TAudioSample>();
  s->samples = samples;
  s->length = length;
  s->hertz = hertz;
  s->format = format;
  // -1 marks a buffer that is not owned here.
  s->capacity = -1;
  return s;
}

std::shared_ptr<TAudioSample> TAudioSample::Copy() const {
  auto s = Create(length, hertz, format);
  if (s && samples) {
    std::memcpy(s->samples, samples, static_cast<size_t>(length) * SampleBytesPerFrame(format));
  }
  return s;
}

std::shared_ptr<TAudioSample> TAudioSample::Convert(int to) const {
  if (to == format) return Copy();
  if (info(to).channels == 0 || info(format).channels == 0) return nullptr;
  auto s = Create(length, hertz, to);
  // A sample without data yields a zeroed sample of the new format.
  if (!s || !samples) return s;
  const int from_channels = SampleChannels(format);
  for (int64_t i = 0; i < length; ++i) {
    const int left = read_side(samples, format, i, 0);
    // Mono input feeds both sides, so mono to stereo duplicates each frame.
    const int right = from_channels == 2 ? read_side(samples, format, i, 1) : left;
    if (SampleChannels(to) == 2) {
      write_side(s->samples, to, i, 0, left);
      write_side(s->samples, to, i, 1, right);
    } else {
      // Stereo to mono averages the sides, truncating toward zero: left 1000, right -3001 gives
      // -1000.
      write_side(s->samples, to, i, 0, (left + right) / 2);
    }
  }
  return s;
}
