// RIFF WAVE bytes through the WAV sample loader.
#include <cstddef>
#include <cstdint>

#include "platform/audio_loaders.h"
#include "platform/memory_stream.h"

// Inputs larger than 1 MiB are skipped before the loader sees them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  TAudioSampleLoaderWAV loader;
  auto sample = loader.LoadAudioSample(TRamStream::Create(data, static_cast<int>(size), 1, 0));
  if (sample) {
    volatile int sum = 0;
    // This reads every byte the sample claims to hold (length in frames times bytes per frame), so
    // a length larger than its buffer reads past the end.
    const int bytes = sample->length * SampleBytesPerFrame(sample->format);
    for (int i = 0; i < bytes; ++i) sum = sum + sample->samples[i];
    // Every accepted sample is also converted to 16-bit stereo.
    auto wide = sample->Convert(SF_STEREO16LE);
    if (wide) sum = sum + wide->length;
  }
  return 0;
}
