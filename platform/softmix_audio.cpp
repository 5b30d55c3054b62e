/*
 * Wraps the software mixer's integer channel handles and sample objects in the audio front end's
 * channel, sound and driver objects. The driver starts the mixer on a device from the caller or on
 * the SDL output. It turns audio samples into mixer samples, converting big-endian 16-bit data
 * first, and hands out sound objects. A sound's Play or Cue asks the mixer for a voice and returns
 * a channel object around the handle it gets back. For a fed sound, the sound and a feed object
 * share one mixer sample, each holding its own reference; the feed appends frames to that sample.
 */
#include "platform/softmix_audio.h"

#include "platform/sdl/sdl_audio_device.h"

std::shared_ptr<TSoftMixChannel> TSoftMixChannel::CreateWithChannel(int32_t handle) {
  auto channel = std::make_shared<TSoftMixChannel>();
  channel->sm_channel = handle;
  return channel;
}

TSoftMixChannel::~TSoftMixChannel() {
  // A handle of 0 means nothing is held, either never given or cleared by Stop, so the mixer is
  // not asked to free it.
  if (sm_channel) MixerFreeChannel(sm_channel);
}

void TSoftMixChannel::Stop() {
  MixerStopChannel(sm_channel);
  // Zeroing the handle makes the destructor skip MixerFreeChannel, and later setters and queries
  // go to handle 0.
  sm_channel = 0;
}

void TSoftMixChannel::SetPaused(int paused) {
  MixerSetPaused(sm_channel, paused);
}
void TSoftMixChannel::SetVolume(float volume) {
  MixerSetVolume(sm_channel, volume);
}
void TSoftMixChannel::SetPan(float pan) {
  MixerSetPan(sm_channel, pan);
}
void TSoftMixChannel::SetDepth(float depth) {
  MixerSetDepth(sm_channel, depth);
}
void TSoftMixChannel::SetRate(float rate) {
  MixerSetRate(sm_channel, rate);
}

int TSoftMixChannel::Playing() {
  const int32_t state = MixerChannelStatus(sm_channel);
  // A status of 0 reads as no voice; otherwise the voice counts as playing only while neither its
  // finished bit nor its paused bit is set.
  return state != 0 && !(state & MIXER_FINISHED) && !(state & MIXER_PAUSED);
}

int TSoftMixChannel::Position() {
  return MixerChannelPosition(sm_channel);
}

std::shared_ptr<TSoftMixSound> TSoftMixSound::CreateWithSound(MixerSample* sm_sound) {
  auto sound = std::make_shared<TSoftMixSound>();
  sound->sm_sound = sm_sound;
  return sound;
}

TSoftMixSound::~TSoftMixSound() {
  // Releases the one reference taken over in CreateWithSound; a fed sound's feed holds a separate
  // reference of its own.
  MixerFreeSample(sm_sound);
}

std::shared_ptr<TChannel> TSoftMixSound::Play(std::shared_ptr<TChannel> channel) {
  return Start(std::move(channel), 0);
}

std::shared_ptr<TChannel> TSoftMixSound::Cue(std::shared_ptr<TChannel> channel) {
  return Start(std::move(channel), 1);
}

// Play passes paused 0 and Cue passes 1, so a cued voice is set up paused.
std::shared_ptr<TChannel> TSoftMixSound::Start(std::shared_ptr<TChannel> channel, int paused) {
  std::shared_ptr<TSoftMixChannel> given;
  if (channel) {
    given = std::dynamic_pointer_cast<TSoftMixChannel>(channel);
    // A channel from another driver carries no mixer handle, so the request fails rather than
    // starting a fresh voice.
    if (!given) return nullptr;
  }
  // With a given channel, its handle is offered to the mixer for reuse; 0 lets the mixer pick the
  // voice.
  const int32_t handle = MixerPlay(sm_sound, paused, given ? given->sm_channel : 0);
  if (handle == 0) return nullptr;
  // When the mixer reused the offered handle, the caller's own object comes back and still
  // controls the voice; any other handle gets a new channel object.
  if (given && handle == given->sm_channel) return given;
  return TSoftMixChannel::CreateWithChannel(handle);
}

namespace {

class TSoftMixFeed : public TSoundFeed {
 public:
  // Retains the sample so it outlives a sound object dropped first; the destructor marks the
  // sample finished before releasing this reference.
  explicit TSoftMixFeed(MixerSample* sample) : sample_(sample) { MixerRetainSample(sample); }
  ~TSoftMixFeed() override {
    MixerSampleFinish(sample_);
    MixerFreeSample(sample_);
  }
  // Our own reference is the last one: the sound was dropped and no voice plays it.
  bool Wanted() override { return MixerSampleUsers(sample_) > 1; }
  int Append(const void* frames, int count) override {
    return MixerSampleAppend(sample_, frames, count);
  }
  void Finish() override { MixerSampleFinish(sample_); }

 private:
  MixerSample* sample_;
};

// Formats the mixer takes as they are, once 16-bit data is in machine order.
int mixer_format(int format) {
  if (format == SF_MONO16BE) return SF_MONO16LE;
  if (format == SF_STEREO16BE) return SF_STEREO16LE;
  return format;
}

}  // namespace

std::shared_ptr<TSoftMixAudioDriver> TSoftMixAudioDriver::Create(const std::string& name,
                                                                 int mode) {
  auto driver = std::make_shared<TSoftMixAudioDriver>();
  driver->_name = name;
  driver->_mode = mode;
  return driver;
}

std::shared_ptr<TSoftMixAudioDriver> TSoftMixAudioDriver::CreateWithDevice(
    const std::string& name, DeviceMaker make_device) {
  auto driver = Create(name, 0);
  driver->make_device_ = std::move(make_device);
  return driver;
}

int TSoftMixAudioDriver::Startup() {
  // A device maker set through CreateWithDevice takes precedence over the mode; MixerInit
  // returning 0 means success, which is reported as 1.
  if (make_device_) return MixerInit(make_device_()) == 0;
  // There is no DirectSound here: mode 1 never opens, -1 means the SDL output.
  if (_mode == 1) return 0;
  // Reached for mode 0 and mode -1 alike.
  return MixerInit(std::make_unique<softmix::sdldevice>()) == 0;
}

void TSoftMixAudioDriver::Shutdown() {
  MixerClose();
}

std::shared_ptr<TSound> TSoftMixAudioDriver::CreateSound(std::shared_ptr<TAudioSample> sample,
                                                         int flags) {
  if (!sample) return nullptr;
  const int format = mixer_format(sample->format);
  // Only the big-endian 16-bit formats differ from their mixer format, so only they are converted;
  // a failed conversion gives null, which is checked next.
  if (format != sample->format) sample = sample->Convert(format);
  if (!sample) return nullptr;
  const int channels = SampleChannels(format);
  // A format with no channel count is refused here, which also keeps the bits-per-sample division
  // below from dividing by zero.
  if (channels == 0) return nullptr;
  // Bits per sample come from the frame size: stereo 16-bit has 4 bytes per frame, and 4*8/2 = 16.
  // A looping sound passes -1, any other sound 0.
  MixerSample* s =
      MixerCreateSample(sample->length, SampleBytesPerFrame(format) * 8 / channels, channels,
                        sample->hertz, sample->samples, (flags & SOUND_LOOP) ? -1 : 0);
  if (!s) return nullptr;
  return TSoftMixSound::CreateWithSound(s);
}

std::shared_ptr<TChannel> TSoftMixAudioDriver::AllocChannel() {
  const int32_t handle = MixerAllocChannel();
  if (handle == 0) return nullptr;
  return TSoftMixChannel::CreateWithChannel(handle);
}

std::shared_ptr<TSound> TSoftMixAudioDriver::CreateFedSound(int length, int hertz, int format,
                                                            int flags,
                                                            std::shared_ptr<TSoundFeed>* feed) {
  // Without a feed the sound could never finish growing.
  if (!feed) return nullptr;
  // The out-parameter is cleared first, so any early return leaves the caller with no feed.
  feed->reset();
  const int channels = SampleChannels(format);
  // Big-endian formats are refused here rather than converted, because their frames arrive later
  // through the feed's Append as they are.
  if (channels == 0 || mixer_format(format) != format) return nullptr;
  MixerSample* s = MixerCreateGrowingSample(length, SampleBytesPerFrame(format) * 8 / channels,
                                            channels, hertz, (flags & SOUND_LOOP) ? -1 : 0);
  if (!s) return nullptr;
  *feed = std::make_shared<TSoftMixFeed>(s);
  // The reference from creation passes to the sound, while the feed retained its own, so either
  // may be dropped first.
  return TSoftMixSound::CreateWithSound(s);
}
