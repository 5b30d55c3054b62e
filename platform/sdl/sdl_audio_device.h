#pragma once
// The mixer's output over SDL2 audio: 44100 Hz, 2 channels, signed 16-bit,
// pulled by SDL's callback in blocks of 512 frames through the output ring.

#include <SDL.h>

#include <memory>

#include "platform/mixer.h"
#include "platform/mixer_ring.h"

namespace softmix {

class sdldevice : public audiodevice {
 public:
  static constexpr int kBlockSamples = 1024;

  ~sdldevice() override;
  // -1 when SDL has no audio device to give (no driver, no hardware).
  int open() override;
  void close() override;

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::unique_ptr<outputring> ring_;
};

}  // namespace softmix
