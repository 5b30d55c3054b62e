#include "platform/sdl/sdl_audio_device.h"

#include <cstdint>

#include "platform/sdl/alsa_messages.h"

namespace softmix {

sdldevice::~sdldevice() {
  close();
}

int sdldevice::open() {
  if (device_) return 0;
  RouteAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
  subsystem_ = true;

  make_mixer(kBlockSamples);
  ring_ = std::make_unique<outputring>(kBlockSamples, [this](int16_t* out) { mix_block(out); });

  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBlockSamples / 2;
  want.callback = &sdldevice::callback;
  want.userdata = this;
  // No allowed changes: SDL converts if the hardware wants something else,
  // so the callback always gets our format.
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) return -1;
  SDL_PauseAudioDevice(device_, 0);
  return 0;
}

void sdldevice::close() {
  // Closing waits for a running callback, so nothing mixes afterwards.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SDLCALL sdldevice::callback(void* self, Uint8* stream, int len) {
  auto* device = static_cast<sdldevice*>(self);
  device->ring_->read(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
}

}  // namespace softmix
