// The output side: the lead ring, and the game's thread working the mixer
// while SDL's thread mixes as fast as it can.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/mixer.h"
#include "platform/mixer_ring.h"
#include "tests/audio/disk_output.h"

namespace {

TEST(OutputRing, HandsOutBlocksInOrderWhateverTheReadSizes) {
  constexpr int kBlock = 64;
  int mixed = 0;
  softmix::outputring ring(kBlock, [&](int16_t* out) {
    // Block b holds b*64 up to b*64+63, so a skipped, repeated or reordered block breaks the
    // `got[i] == i` check at the end.
    for (int i = 0; i < kBlock; ++i) out[i] = static_cast<int16_t>(mixed * kBlock + i);
    ++mixed;
  });
  std::vector<int16_t> got;
  int next_size = 1;
  while (got.size() < 40u * kBlock) {  // more than the ring holds
    std::vector<int16_t> chunk(next_size);
    ring.read(chunk.data(), next_size);
    got.insert(got.end(), chunk.begin(), chunk.end());
    // The mixer stays about the lead ahead of what was handed out.
    const int64_t ahead = ring.written() - ring.played();
    // The bounds allow one block either way around the lead, since the ring refills a block at a
    // time.
    ASSERT_GE(ahead, (softmix::outputring::kLeadBlocks - 1) * kBlock);
    ASSERT_LT(ahead, (softmix::outputring::kLeadBlocks + 1) * kBlock);
    // Read sizes run 1, 8, 57, 100, 101, 108 and so on, within 1..150, so reads both split and
    // straddle the 64-value blocks.
    next_size = next_size * 7 % 150 + 1;
  }
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<int16_t>(i)) << i;
}

// Keeps the largest absolute value of the latest mixed block and a count of blocks; both are
// atomics because the test reads them while another thread may be calling Block.
class PeakTap : public MixerTap {
 public:
  void Block(const int16_t* samples, int count) override {
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    last_peak.store(peak);
    blocks.fetch_add(1);
  }
  std::atomic<int> last_peak{0};
  std::atomic<int> blocks{0};
};

TEST(OutputStress, GameThreadAndMixingThreadShareVoicesWithoutLocks) {
  PeakTap tap;
  MixerSetOutputTap(&tap);
  const bool started = StartDiskOutput("/dev/null");
  if (!started) {
    MixerSetOutputTap(nullptr);
    GTEST_SKIP() << "SDL has no disk audio output here";
  }

  // One buffer serves both sounds: 300 mono frames at 22050 Hz, or the same bytes as 150 stereo
  // frames at 44100 Hz.
  std::vector<int16_t> pcm(300, 6000);
  auto once = TSound::Load(
      TAudioSample::CreateStatic(reinterpret_cast<uint8_t*>(pcm.data()), 300, 22050, SF_MONO16LE),
      0);
  auto loop = TSound::Load(
      TAudioSample::CreateStatic(reinterpret_cast<uint8_t*>(pcm.data()), 150, 44100, SF_STEREO16LE),
      SOUND_LOOP);
  ASSERT_NE(once, nullptr);
  ASSERT_NE(loop, nullptr);

  std::vector<std::shared_ptr<TChannel>> kept(16);
  uint32_t r = 99;
  // A linear congruential generator with a fixed seed, so every run makes the same sequence of
  // calls; it takes the bits from 16 up, reduced modulo n.
  auto next = [&r](uint32_t n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  for (int i = 0; i < 20000; ++i) {
    auto& ch = kept[next(kept.size())];
    // Cases 0 to 6 pick an action and the default covers 7, so about one call in eight is a plain
    // play of the one-shot.
    switch (next(8)) {
      case 0: {
        auto fx = once->Cue();  // one-shot, dropped at once
        if (fx) fx->SetVolume(0.3f), fx->SetPaused(0);
        break;
      }
      case 1:
        if (ch) ch->Stop();
        ch = (next(2) ? loop : once)->Cue(ch);
        break;
      case 2:
        if (ch) ch->SetPaused(static_cast<int>(next(2)));
        break;
      case 3:
        if (ch) ch->SetVolume(next(100) / 50.0f);
        break;
      case 4:
        if (ch) ch->SetRate(0.25f + next(300) / 100.0f);
        break;
      case 5:
        if (ch) ch->SetPan(next(200) / 100.0f - 1), ch->SetDepth(next(2) ? -1.0f : 1.0f);
        break;
      case 6:
        if (ch) ch->Stop();
        ch.reset();
        break;
      default:
        once->Play();
        break;
    }
    // A short sleep every 500 operations lets the mixing thread run blocks between bursts of
    // calls.
    if (i % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto& ch : kept) {
    if (ch) ch->Stop();
  }
  // Everything stopped or finished: the output falls silent and stays so.
  const int seen = tap.blocks.load();
  bool silent = false;
  for (int i = 0; i < 500 && !silent; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Silence counts only after more than 100 further blocks were mixed and the latest peaked at
    // zero; the loop gives up after 500 waits of 10 ms.
    silent = tap.blocks.load() > seen + 100 && tap.last_peak.load() == 0;
  }
  EXPECT_TRUE(silent);
  ShutdownAudio();
  MixerSetOutputTap(nullptr);
}

}  // namespace
