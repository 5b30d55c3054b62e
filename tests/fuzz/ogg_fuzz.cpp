// Ogg Vorbis bytes through the whole-file loader and the streamed decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_loaders.h"
#include "platform/memory_stream.h"
#include "platform/ogg_decoder.h"

namespace {

std::shared_ptr<TStream> Over(const uint8_t* data, size_t size) {
  return TRamStream::Create(data, static_cast<int>(size), 1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  TAudioSampleLoaderOGG loader;
  auto sample = loader.LoadAudioSample(Over(data, size));
  if (sample) {
    volatile int sum = 0;
    const int bytes = sample->length * SampleBytesPerFrame(sample->format);
    for (int i = 0; i < bytes; ++i) sum = sum + sample->samples[i];
  }

  // As the streamed music path uses it: total_frames sizes the buffer.
  auto decoder = TOggDecoder::Open(Over(data, size));
  if (decoder) {
    std::vector<int16_t> pcm(4096 * 2);
    int64_t frames = 0;
    for (int got; (got = decoder->Decode(pcm.data(), 4096)) > 0;) frames += got;
    (void)frames;
  }
  return 0;
}
