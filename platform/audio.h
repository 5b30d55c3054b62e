#pragma once
// Sounds and channels: decoded PCM (TAudioSample), loaded sounds (TSound),
// playing voices (TChannel) and the audio drivers behind them. The game
// starts every sound paused on a new channel, sets its volume, then
// un-pauses it:
//   auto ch = sound->Cue();  ch->SetVolume(v);  ch->SetPaused(0);

#include <cstdint>
#include <memory>
#include <string>

class TStream;

// Sample formats.
enum : int {
  SF_NONE = 0,
  SF_MONO8 = 1,       // unsigned 8-bit
  SF_MONO16LE = 2,    // signed 16-bit little-endian
  SF_MONO16BE = 3,    // signed 16-bit big-endian
  SF_STEREO8 = 4,     // unsigned 8-bit, left then right
  SF_STEREO16LE = 5,  // signed 16-bit little-endian, left then right
  SF_STEREO16BE = 6,  // signed 16-bit big-endian, left then right
};
int SampleChannels(int format);       // 0 for unknown formats
int SampleBytesPerFrame(int format);  // 0 for unknown formats

// Sound files with a rate outside 1..kMaxSampleHertz are refused as corrupt.
constexpr int kMaxSampleHertz = 384000;

// Sound flags.
enum : int { SOUND_LOOP = 1 };

// Decoded PCM in memory.
class TAudioSample {
 public:
  // length frames, zeroed; null for an unknown format or a negative length.
  static std::shared_ptr<TAudioSample> Create(int length, int hertz, int format);
  // Wraps data owned elsewhere (capacity -1); the data must outlive the sample.
  static std::shared_ptr<TAudioSample> CreateStatic(uint8_t* samples, int length, int hertz,
                                                    int format);
  std::shared_ptr<TAudioSample> Copy() const;
  // A copy in another format (channels duplicated or averaged, bits widened
  // or narrowed); null for an unknown format.
  std::shared_ptr<TAudioSample> Convert(int format) const;

  uint8_t* samples = nullptr;
  int32_t length = 0;
  int32_t hertz = 0;
  int32_t format = 0;
  int32_t capacity = 0;  // bytes allocated; -1: data owned elsewhere

 private:
  std::unique_ptr<uint8_t[]> owned_;
};

// A playing (or paused, or finished) voice. The base does nothing.
class TChannel {
 public:
  virtual ~TChannel() = default;
  virtual void Stop() {}
  virtual void SetPaused(int /*paused*/) {}
  virtual void SetVolume(float /*volume*/) {}
  virtual void SetPan(float /*pan*/) {}
  virtual void SetDepth(float /*depth*/) {}
  virtual void SetRate(float /*rate*/) {}
  // 1 while playing once or looping and not paused.
  virtual int Playing() { return 0; }
};

// A loaded sound that can be started any number of times. The base is
// silent: Play and Cue give a do-nothing channel.
class TSound {
 public:
  virtual ~TSound() = default;
  // Starts on `channel`, or on a new channel when it is null; null when the
  // channel belongs to another driver or no channel is left.
  virtual std::shared_ptr<TChannel> Play(std::shared_ptr<TChannel> channel = nullptr);
  // As Play, but the voice waits paused for SetPaused(0).
  virtual std::shared_ptr<TChannel> Cue(std::shared_ptr<TChannel> channel = nullptr);

  // Null when nothing can be opened or no loader accepts the data.
  static std::shared_ptr<TSound> Load(const std::string& url, int flags);
  static std::shared_ptr<TSound> Load(std::shared_ptr<TStream> stream, int flags);
  static std::shared_ptr<TSound> Load(std::shared_ptr<TAudioSample> sample, int flags);
};

// Receives the frames of a sound that already plays while it is decoded.
class TSoundFeed {
 public:
  virtual ~TSoundFeed() = default;
  // False once nobody holds or plays the sound any more.
  virtual bool Wanted() = 0;
  // Frames in the sound's format; returns how many were taken.
  virtual int Append(const void* frames, int count) = 0;
  // No more frames: the sound ends at what was appended.
  virtual void Finish() = 0;
};

// The base class is the "Null" driver: everything succeeds and is silent.
class TAudioDriver {
 public:
  virtual ~TAudioDriver() = default;
  virtual std::string Name() { return "Null"; }
  virtual int Startup() { return 1; }  // 0 on failure
  virtual void Shutdown() {}
  virtual std::shared_ptr<TSound> CreateSound(std::shared_ptr<TAudioSample> sample, int flags);
  virtual std::shared_ptr<TChannel> AllocChannel();
  // A sound of `length` frames filled later through *feed; a driver that
  // cannot play leaves *feed null and gives a silent sound.
  virtual std::shared_ptr<TSound> CreateFedSound(int length, int hertz, int format, int flags,
                                                 std::shared_ptr<TSoundFeed>* feed);

  std::shared_ptr<TAudioDriver> _succ;
};

// Links `driver` at the head of the registry (newest first).
void RegisterAudioDriver(std::shared_ptr<TAudioDriver> driver);
// Head of the registry; "SoftMix Multimedia" and "SoftMix" are always there.
std::shared_ptr<TAudioDriver> AudioDrivers();
// Shuts down the current driver, then starts the first registered driver
// whose name matches ignoring case: 1, or 0 with "Null" current.
int SetAudioDriver(const std::string& name);
// The current driver; picks "SoftMix" (else "Null") when none is current.
std::shared_ptr<TAudioDriver> CurrentAudioDriver();
// Shuts the current driver down ("Null" stays current). Runs at exit too.
void ShutdownAudio();

class TAudioSampleLoader {
 public:
  virtual ~TAudioSampleLoader() = default;
  // Null when the data is not for this loader or does not decode.
  virtual std::shared_ptr<TAudioSample> LoadAudioSample(std::shared_ptr<TStream> stream) = 0;

  std::shared_ptr<TAudioSampleLoader> _succ;
};
// Links `loader` at the head of the chain (tried first).
void RegisterAudioSampleLoader(std::shared_ptr<TAudioSampleLoader> loader);
// Head of the chain: the Ogg Vorbis loader, then the WAV loader.
std::shared_ptr<TAudioSampleLoader> AudioSampleLoaders();

// Runs the loader chain over `url` (a file path or "protocol::path").
std::shared_ptr<TAudioSample> LoadAudioSample(const std::string& url);

// flags bit 0 = loop. Null when the file cannot be loaded.
std::shared_ptr<TSound> LoadSoundResource(const std::string& url, int flags);
// For long Ogg Vorbis music: decodes the first quarter second now and the rest
// on a background thread while the sound already plays, so starting it
// costs a few milliseconds. Other files load as LoadSoundResource does.
std::shared_ptr<TSound> LoadStreamedSoundResource(const std::string& url, int flags);
// The current driver's AllocChannel; null when no channel is left.
std::shared_ptr<TChannel> AllocChannel();
