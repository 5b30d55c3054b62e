#pragma once
// The game's sounds and the three ways it starts them. Every cue is safe with
// a missing sound: a file that does not load leaves a silent sound, and the
// channels handed out are never null.

#include <memory>

#include "platform/audio.h"

extern std::shared_ptr<TSound> snd_shoot;
extern std::shared_ptr<TSound> snd_astrohit;
extern std::shared_ptr<TSound> snd_stage;
extern std::shared_ptr<TSound> snd_bonus;
extern std::shared_ptr<TSound> snd_cloak;
extern std::shared_ptr<TSound> snd_thrust;
extern std::shared_ptr<TSound> snd_ufoloop;

// The current music and the saucer loop.
extern std::shared_ptr<TChannel> music_channel;
extern std::shared_ptr<TChannel> effects_channel;

// Makes music_channel and effects_channel (starts the audio driver); start-up
// calls it before load_sounds.
void alloc_audio_channels();
// The seven effects from the data directory; the saucer loop loops.
void load_sounds();
// A one-shot effect on a channel of its own at sound_volume.
void play_sfx(const std::shared_ptr<TSound>& sound);
// Track 1 title/menu music, 2 play music, loaded anew and started from its
// beginning on a new music_channel at music_volume. The previous channel is
// released, not stopped.
void play_music(int track);
// snd_ufoloop on a new effects_channel at music_volume.
void start_ufo_loop();
