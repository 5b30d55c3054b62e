/*
 * Decodes sound files into TAudioSample PCM for the loader chain. The Ogg Vorbis loader pulls
 * 16-bit frames from TOggDecoder in fixed chunks until one comes back empty. The WAV loader walks
 * RIFF chunks until it reaches the data chunk, taking the format from an earlier fmt chunk.
 */
#include "platform/audio_loaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ogg_decoder.h"
#include "platform/stream.h"

std::shared_ptr<TAudioSample> TAudioSampleLoaderOGG::LoadAudioSample(
    std::shared_ptr<TStream> stream) {
  auto decoder = TOggDecoder::Open(std::move(stream));
  if (!decoder) return nullptr;
  const int channels = decoder->channels();
  constexpr int kChunk = 4096;
  std::vector<int16_t> pcm;
  // A corrupt header may announce any length: reserve no more than ten minutes.
  const int64_t expected = std::clamp<int64_t>(decoder->total_frames(), 0, 600 * 48000);
  pcm.reserve(static_cast<size_t>(expected) * channels);
  for (;;) {
    const size_t at = pcm.size();
    // Room for a whole chunk is added, then trimmed to what Decode gave; a result of 0 ends the
    // loop after trimming.
    pcm.resize(at + static_cast<size_t>(kChunk) * channels);
    const int got = decoder->Decode(pcm.data() + at, kChunk);
    if (got < 0) return nullptr;
    pcm.resize(at + static_cast<size_t>(got) * channels);
    if (got == 0) break;
  }
  const int frames = static_cast<int>(pcm.size() / channels);
  auto sample =
      TAudioSample::Create(frames, decoder->hertz(), channels == 2 ? SF_STEREO16LE : SF_MONO16LE);
  if (sample) std::memcpy(sample->samples, pcm.data(), pcm.size() * sizeof(int16_t));
  return sample;
}

namespace {

uint32_t le32(const uint8_t* p) {
  // The last byte is widened to uint32_t before the 24-bit shift, so that shift is not done on a
  // signed int.
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::shared_ptr<TAudioSample> TAudioSampleLoaderWAV::LoadAudioSample(
    std::shared_ptr<TStream> stream) {
  uint8_t header[12];
  if (stream->Read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0) {
    return nullptr;
  }
  int format = SF_NONE;
  int hertz = 0;
  for (;;) {
    uint8_t chunk[8];
    if (stream->Read(chunk, 8) != 8) return nullptr;
    const uint32_t size = le32(chunk + 4);
    // Chunks are padded to even sizes; a size past the end just ends the walk.
    const int64_t next = std::min<int64_t>(int64_t{stream->Pos()} + size + (size & 1), INT32_MAX);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < 16 || stream->Read(fmt, 16) != 16 || le16(fmt) != 1) return nullptr;  // PCM only
      const int channels = le16(fmt + 2);
      const int bits = le16(fmt + 14);
      const uint32_t rate = le32(fmt + 4);
      hertz = rate > kMaxSampleHertz ? 0 : static_cast<int>(rate);
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || hertz < 1)
        return nullptr;
      format = bits == 8 ? (channels == 1 ? SF_MONO8 : SF_STEREO8)
                         : (channels == 1 ? SF_MONO16LE : SF_STEREO16LE);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A data chunk that comes before any fmt chunk has no format and is refused.
      if (format == SF_NONE) return nullptr;
      // A truncated file keeps the frames that are there.
      const int64_t left = std::max(0, stream->Size() - stream->Pos());
      const int bpf = SampleBytesPerFrame(format);
      // For example, a declared size of 1000 with 600 bytes left and 4 bytes per frame gives 150
      // frames.
      const int frames = static_cast<int>(std::min<int64_t>(size, left) / bpf);
      auto sample = TAudioSample::Create(frames, hertz, format);
      if (!sample) return nullptr;
      const int got = stream->Read(sample->samples, frames * bpf);
      // length shrinks to the whole frames actually read, and a failed read gives 0.
      sample->length = std::max(0, got) / bpf;
      return sample;
    }
    if (next > stream->Size() || stream->Seek(static_cast<int>(next)) != next) return nullptr;
  }
}
