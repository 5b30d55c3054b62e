#pragma once
// The sample loaders of the chain: Ogg Vorbis and RIFF WAVE (PCM 8/16-bit).

#include "platform/audio.h"

class TAudioSampleLoaderOGG : public TAudioSampleLoader {
 public:
  // Decodes the whole stream; stops where the decoder ends, even before the
  // length the file announced. Null on a decode error.
  std::shared_ptr<TAudioSample> LoadAudioSample(std::shared_ptr<TStream> stream) override;
};

class TAudioSampleLoaderWAV : public TAudioSampleLoader {
 public:
  std::shared_ptr<TAudioSample> LoadAudioSample(std::shared_ptr<TStream> stream) override;
};
