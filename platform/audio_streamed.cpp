// Long sounds that start playing before they are fully decoded: the first
// half second is decoded by the caller, the rest by one background thread
// that always serves the newest sound first.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/ogg_decoder.h"
#include "platform/stream.h"

namespace {

constexpr int kChunkFrames = 4096;

struct decode_job {
  std::unique_ptr<TOggDecoder> decoder;
  std::shared_ptr<TSoundFeed> feed;
};

class decode_worker {
 public:
  ~decode_worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::unique_ptr<decode_job> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

 private:
  void run() {
    std::vector<int16_t> buffer;
    for (;;) {
      decode_job* job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = jobs_.back().get();  // the newest sound is the one about to be heard
      }
      if (!step(*job, buffer)) {
        job->feed->Finish();
        std::lock_guard lock(mutex_);
        jobs_.erase(std::find_if(jobs_.begin(), jobs_.end(),
                                 [job](const auto& j) { return j.get() == job; }));
      }
    }
  }

  // One chunk; false once the job is done.
  static bool step(decode_job& job, std::vector<int16_t>& buffer) {
    if (!job.feed->Wanted()) return false;
    buffer.resize(static_cast<size_t>(kChunkFrames) * job.decoder->channels());
    const int got = job.decoder->Decode(buffer.data(), kChunkFrames);
    if (got <= 0) return false;  // the end, or data that no longer decodes
    return job.feed->Append(buffer.data(), got) == got;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<decode_job>> jobs_;
  std::thread thread_;
  bool stop_ = false;
};

decode_worker& worker() {
  static decode_worker w;
  return w;
}

}  // namespace

std::shared_ptr<TSound> LoadStreamedSoundResource(const std::string& url, int flags) {
  auto driver = CurrentAudioDriver();
  auto stream = ReadStream(url);
  if (!stream) return nullptr;
  auto decoder = TOggDecoder::Open(stream);
  if (!decoder || decoder->total_frames() <= 0) {
    // Not Ogg Vorbis, or of unknown length: the whole file through the loaders.
    decoder.reset();
    stream->Close();
    return TSound::Load(url, flags);
  }
  stream.reset();  // the decoder holds it now

  const int channels = decoder->channels();
  const int64_t total = std::min<int64_t>(decoder->total_frames(), int64_t{1} << 29);
  std::shared_ptr<TSoundFeed> feed;
  auto sound = driver->CreateFedSound(static_cast<int>(total), decoder->hertz(),
                                      channels == 2 ? SF_STEREO16LE : SF_MONO16LE, flags, &feed);
  if (!feed) return sound;  // a driver that does not play anything

  // A quarter second covers the start delay and the output's lead several
  // times over, in case the worker is slow to get going.
  std::vector<int16_t> buffer(static_cast<size_t>(kChunkFrames) * channels);
  int decoded = 0;
  const int now = std::max(kChunkFrames, decoder->hertz() / 4);
  while (decoded < now) {
    const int got = decoder->Decode(buffer.data(), kChunkFrames);
    if (got < 0 && decoded == 0) return nullptr;  // not a sound after all
    if (got <= 0 || feed->Append(buffer.data(), got) < got) {
      feed->Finish();
      return sound;
    }
    decoded += got;
  }
  worker().add(std::make_unique<decode_job>(decode_job{std::move(decoder), std::move(feed)}));
  return sound;
}
