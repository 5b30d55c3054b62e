// The audio front end: driver and loader registries, the current driver,
// and loading sounds through the loader chain.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/audio.h"
#include "platform/audio_loaders.h"
#include "platform/softmix_audio.h"
#include "platform/stream.h"

namespace {

// Both chains are singly linked through _succ with the newest at the head, and current falls back
// to null_driver rather than being null.
struct audio_registry {
  std::shared_ptr<TAudioDriver> drivers;
  std::shared_ptr<TAudioSampleLoader> loaders;
  std::shared_ptr<TAudioDriver> null_driver;
  std::shared_ptr<TAudioDriver> current;
  bool chosen = false;  // a driver has been selected at least once
};

audio_registry& registry() {
  // Built once on first use. The driver chain reads SoftMix, SoftMix Multimedia, Null from head to
  // tail, so Null is matched last; the loader chain is Ogg Vorbis, then WAV.
  static audio_registry r = [] {
    audio_registry init;
    init.null_driver = std::make_shared<TAudioDriver>();
    init.drivers = init.null_driver;
    for (const auto& d : {TSoftMixAudioDriver::Create("SoftMix Multimedia", 0),
                          TSoftMixAudioDriver::Create("SoftMix", -1)}) {
      d->_succ = init.drivers;
      init.drivers = d;
    }
    std::shared_ptr<TAudioSampleLoader> wav = std::make_shared<TAudioSampleLoaderWAV>();
    std::shared_ptr<TAudioSampleLoader> ogg = std::make_shared<TAudioSampleLoaderOGG>();
    ogg->_succ = wav;
    init.loaders = ogg;
    init.current = init.null_driver;
    return init;
  }();
  return r;
}

// Compares ASCII case-insensitively; the unsigned char casts keep tolower defined for bytes above
// 127.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

void shutdown_at_exit() {
  // The static initialiser calls atexit at most once, however many drivers start.
  static const bool registered = [] { return std::atexit(ShutdownAudio) == 0; }();
  (void)registered;
}

}  // namespace

std::shared_ptr<TChannel> TSound::Play(std::shared_ptr<TChannel>) {
  return std::make_shared<TChannel>();
}

std::shared_ptr<TChannel> TSound::Cue(std::shared_ptr<TChannel>) {
  return std::make_shared<TChannel>();
}

std::shared_ptr<TSound> TAudioDriver::CreateSound(std::shared_ptr<TAudioSample>, int) {
  return std::make_shared<TSound>();
}

std::shared_ptr<TChannel> TAudioDriver::AllocChannel() {
  return std::make_shared<TChannel>();
}

std::shared_ptr<TSound> TAudioDriver::CreateFedSound(int, int, int, int,
                                                     std::shared_ptr<TSoundFeed>* feed) {
  if (feed) feed->reset();
  return std::make_shared<TSound>();
}

void RegisterAudioDriver(std::shared_ptr<TAudioDriver> driver) {
  if (!driver) return;
  auto& r = registry();
  driver->_succ = r.drivers;
  r.drivers = std::move(driver);
}

std::shared_ptr<TAudioDriver> AudioDrivers() {
  return registry().drivers;
}

int SetAudioDriver(const std::string& name) {
  auto& r = registry();
  // chosen is set even when no driver starts, so CurrentAudioDriver makes its default choice only
  // once.
  r.chosen = true;
  // The old driver is shut down and Null made current before the search, so a failed or unmatched
  // name leaves Null current.
  r.current->Shutdown();
  r.current = r.null_driver;
  // Searching from the head lets a newer driver with the same name hide an older one.
  for (auto d = r.drivers; d; d = d->_succ) {
    if (!same_name(d->Name(), name)) continue;
    if (!d->Startup()) return 0;
    // Registered only now, after the driver made its own state, so that the
    // state is still alive when the exit handler closes the device.
    shutdown_at_exit();
    r.current = d;
    return 1;
  }
  return 0;
}

std::shared_ptr<TAudioDriver> CurrentAudioDriver() {
  auto& r = registry();
  // On first use SoftMix is tried; if it does not start, Null is selected and a warning is
  // printed.
  if (!r.chosen && !SetAudioDriver("SoftMix")) {
    SetAudioDriver("Null");
    std::fputs("no sound device; playing silently\n", stderr);
  }
  return r.current;
}

void ShutdownAudio() {
  auto& r = registry();
  r.current->Shutdown();
  r.current = r.null_driver;
}

void RegisterAudioSampleLoader(std::shared_ptr<TAudioSampleLoader> loader) {
  if (!loader) return;
  auto& r = registry();
  loader->_succ = r.loaders;
  r.loaders = std::move(loader);
}

std::shared_ptr<TAudioSampleLoader> AudioSampleLoaders() {
  return registry().loaders;
}

namespace {

std::shared_ptr<TAudioSample> run_loaders(std::shared_ptr<TStream> stream) {
  if (!stream) return nullptr;
  // closer closes the stream on every exit from run_loaders, whether a sample is returned or an
  // exception leaves.
  struct closer {
    TStream* s;
    ~closer() { s->Close(); }
  } close_at_end{stream.get()};
  // Each loader starts from the position the stream had on entry. A negative position means the
  // stream cannot be rewound, so it is refused with an exception.
  const int start = stream->Pos();
  if (start < 0) throw std::runtime_error("Stream is not seekable");
  for (auto loader = registry().loaders; loader; loader = loader->_succ) {
    stream->Seek(start);
    std::shared_ptr<TAudioSample> sample;
    // Only stream exceptions count as a refusal; any other exception leaves run_loaders.
    try {
      sample = loader->LoadAudioSample(stream);
    } catch (const TStreamException&) {
      // A loader that trips over the data has refused it.
    }
    if (sample) return sample;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<TAudioSample> LoadAudioSample(const std::string& url) {
  return run_loaders(ReadStream(url));
}

std::shared_ptr<TSound> TSound::Load(std::shared_ptr<TAudioSample> sample, int flags) {
  // The driver is fetched before the null check, so even a null sample makes the first driver
  // choice.
  auto driver = CurrentAudioDriver();
  if (!sample) return nullptr;
  return driver->CreateSound(std::move(sample), flags);
}

std::shared_ptr<TSound> TSound::Load(const std::string& url, int flags) {
  auto driver = CurrentAudioDriver();
  auto sample = run_loaders(ReadStream(url));
  if (!sample) return nullptr;
  return driver->CreateSound(std::move(sample), flags);
}

std::shared_ptr<TSound> TSound::Load(std::shared_ptr<TStream> stream, int flags) {
  auto driver = CurrentAudioDriver();
  if (!stream) return nullptr;
  auto sample = run_loaders(ReadStream(std::move(stream)));
  if (!sample) return nullptr;
  return driver->CreateSound(std::move(sample), flags);
}

std::shared_ptr<TSound> LoadSoundResource(const std::string& url, int flags) {
  return TSound::Load(url, flags);
}

std::shared_ptr<TChannel> AllocChannel() {
  return CurrentAudioDriver()->AllocChannel();
}
