#pragma once
// The game's sounds and the three ways it starts them. Every cue is safe with
// a missing sound: a file that does not load leaves a silent sound, and the
// channels handed out are never null.

#include <memory>

#include "platform/audio.h"

// The sounds, loaded once per run, and the two channels that outlive any one
// cue (the current music and the saucer loop), which the menu, the sequences
// and the audio director all stop and restart: one record for the program.
struct GameSounds {
  std::shared_ptr<TSound> snd_shoot;
  std::shared_ptr<TSound> snd_astrohit;
  std::shared_ptr<TSound> snd_stage;
  std::shared_ptr<TSound> snd_bonus;
  std::shared_ptr<TSound> snd_cloak;
  std::shared_ptr<TSound> snd_thrust;
  std::shared_ptr<TSound> snd_ufoloop;
  std::shared_ptr<TChannel> music_channel;
  std::shared_ptr<TChannel> effects_channel;
};
extern GameSounds game_sounds;

// Makes game_sounds.music_channel and game_sounds.effects_channel (starts the audio driver);
// start-up calls it before load_sounds.
void alloc_audio_channels();
// The seven effects from the data directory; the saucer loop loops.
void load_sounds();
// A one-shot effect on a channel of its own at sound_volume.
void play_sfx(const std::shared_ptr<TSound>& sound);
// Track 1 title/menu music, 2 play music, loaded anew and started from its
// beginning on a new game_sounds.music_channel at music_volume. The previous channel is
// released, not stopped.
void play_music(int track);
// game_sounds.snd_ufoloop on a new game_sounds.effects_channel at music_volume.
void start_ufo_loop();
