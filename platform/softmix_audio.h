#pragma once
// The "SoftMix" audio driver: sounds and channels as thin objects over the
// software mixer's sample objects and channel handles.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/mixer.h"

class TSoftMixChannel : public TChannel {
 public:
  static std::shared_ptr<TSoftMixChannel> CreateWithChannel(int32_t handle);
  ~TSoftMixChannel() override;

  // After Stop the object reaches nothing any more.
  void Stop() override;
  void SetPaused(int paused) override;
  void SetVolume(float volume) override;
  void SetPan(float pan) override;
  void SetDepth(float depth) override;
  void SetRate(float rate) override;
  int Playing() override;
  // Frames played since the voice started, loops included.
  int Position();

  int32_t sm_channel = 0;
};

class TSoftMixSound : public TSound {
 public:
  // Takes over one reference to `sm_sound`.
  static std::shared_ptr<TSoftMixSound> CreateWithSound(MixerSample* sm_sound);
  ~TSoftMixSound() override;

  std::shared_ptr<TChannel> Play(std::shared_ptr<TChannel> channel = nullptr) override;
  std::shared_ptr<TChannel> Cue(std::shared_ptr<TChannel> channel = nullptr) override;

  MixerSample* sm_sound = nullptr;

 private:
  std::shared_ptr<TChannel> Start(std::shared_ptr<TChannel> channel, int paused);
};

class TSoftMixAudioDriver : public TAudioDriver {
 public:
  using DeviceMaker = std::function<std::unique_ptr<softmix::audiodevice>()>;

  // mode 0: the platform output, 1: the DirectSound output (none here),
  // -1: whichever opens.
  static std::shared_ptr<TSoftMixAudioDriver> Create(const std::string& name, int mode);
  // A driver over a device of the caller's (tests pull blocks by hand).
  static std::shared_ptr<TSoftMixAudioDriver> CreateWithDevice(const std::string& name,
                                                               DeviceMaker make_device);

  std::string Name() override { return _name; }
  int Startup() override;
  void Shutdown() override;
  std::shared_ptr<TSound> CreateSound(std::shared_ptr<TAudioSample> sample, int flags) override;
  std::shared_ptr<TChannel> AllocChannel() override;
  std::shared_ptr<TSound> CreateFedSound(int length, int hertz, int format, int flags,
                                         std::shared_ptr<TSoundFeed>* feed) override;

  std::string _name;
  int _mode = -1;

 private:
  DeviceMaker make_device_;
};
