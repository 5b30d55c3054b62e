#pragma once
// Software mixer: any number of voices of PCM samples mixed in integer
// arithmetic into 44100 Hz 16-bit stereo, pulled block by block by an output
// device on its own thread.
//
// Every Mixer* function runs on the game's thread. The mixing thread meets it
// without locks: new voices go through a single-producer/single-consumer
// queue, parameters are single word-sized atomic stores picked up at the next
// block, and finished voices come back through a recycle ring.
//
// Channel handles are a slot index (low 12 bits) plus a generation (upper 20
// bits), so a handle kept after its slot was handed out again reaches nothing.

#include <cstdint>
#include <memory>

namespace softmix {

struct sample;
class mixer;

// An output that pulls mixed blocks from the mixer it makes at open.
class audiodevice {
 public:
  audiodevice();
  virtual ~audiodevice();
  // 0 on success, -1 when the device cannot be opened.
  virtual int open() = 0;
  // Stops pulling; after it returns no block is mixed any more.
  virtual void close() = 0;

  mixer* get_mixer() const { return mixer_.get(); }

 protected:
  // Makes the mixer for `block_samples` int16 samples (two per frame) per pull.
  void make_mixer(int block_samples);
  // Mixes the next block into `out` (block_samples values, left/right
  // interleaved). Never allocates, never blocks.
  void mix_block(int16_t* out);

  std::unique_ptr<mixer> mixer_;
};

// A device without output of its own: its owner pulls each block by hand.
// Tests drive the mixer with it under a fake clock.
class pulldevice : public audiodevice {
 public:
  explicit pulldevice(int block_samples = 1024) : block_samples_(block_samples) {}
  int open() override;
  void close() override {}
  void pull(int16_t* out) { mix_block(out); }
  int block_samples() const { return block_samples_; }

 private:
  int block_samples_;
};

}  // namespace softmix

using MixerSample = softmix::sample;

// Sees every finished output block (on the mixing thread; must not block).
class MixerTap {
 public:
  virtual ~MixerTap() = default;
  virtual void Block(const int16_t* samples, int count) = 0;
};
// Process-wide; null removes it. Remove a tap only while no device is open.
void MixerSetOutputTap(MixerTap* tap);

// Voice states as MixerChannelStatus reports them.
enum : int32_t {
  MIXER_STOPPED = 0,
  MIXER_FINISHED = 1,
  MIXER_PLAYONCE = 2,
  MIXER_LOOPING = 4,
  MIXER_PAUSED = 16,
};

// Opens `device` and builds a fresh handle table: 0, or -1 when the device
// does not open. An open mixer is closed first.
int MixerInit(std::unique_ptr<softmix::audiodevice> device);
// Closes the device, recycles every voice and invalidates every handle.
void MixerClose();
// The device of the open mixer, or null.
softmix::audiodevice* MixerDevice();

// Copies `data` (length frames of `bits` 8 (unsigned) or 16 (signed, native
// order) and 1 or 2 channels) and adds the guard frame. Null for nonsense
// arguments. The caller holds one reference.
MixerSample* MixerCreateSample(int length, int bits, int channels, int hertz, const void* data,
                               int loop);
// Drops one reference; the sample goes when nothing plays it any more.
void MixerFreeSample(MixerSample* sample);

// A sample whose frames arrive while it already plays (long music decoded
// in the background). Voices wait at the last delivered frame until more
// arrives. The caller holds one reference.
MixerSample* MixerCreateGrowingSample(int length, int bits, int channels, int hertz, int loop);
void MixerRetainSample(MixerSample* sample);
// From any one feeding thread: appends up to `count` frames, returns how many
// were taken (never more than the length left).
int MixerSampleAppend(MixerSample* sample, const void* frames, int count);
// No more frames come: the length becomes what was delivered.
void MixerSampleFinish(MixerSample* sample);
// References held on the sample (creator, feeder and each voice).
int MixerSampleUsers(MixerSample* sample);
int MixerSampleLength(MixerSample* sample);
// Every frame has arrived (always true for MixerCreateSample).
bool MixerSampleComplete(MixerSample* sample);

int32_t MixerAllocChannel();  // 0 when all 4095 slots are in use
void MixerFreeChannel(int32_t handle);
// Starts `sample` on the slot of `handle`, or on a new slot when handle is 0;
// the new voice takes over the old voice's target volume, pan, depth and
// rate. Returns the handle, or 0 when the voice belongs to no channel.
int32_t MixerPlay(MixerSample* sample, int paused, int32_t handle);
void MixerStopChannel(int32_t handle);
void MixerSetPaused(int32_t handle, int paused);
void MixerSetVolume(int32_t handle, float volume);  // 1.0 = natural
void MixerSetPan(int32_t handle, float pan);        // -1 left .. 1 right
void MixerSetDepth(int32_t handle, float depth);    // negative inverts the right side
void MixerSetRate(int32_t handle, float rate);      // 1.0 = natural speed
int32_t MixerChannelStatus(int32_t handle);         // voice state, 0 if none
// Frames played since the voice started, loops included.
int32_t MixerChannelPosition(int32_t handle);
