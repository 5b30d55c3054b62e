#include "game/shell/audio_cues.h"

#include <string>

#include "game/shell/file_locations.h"
#include "game/shell/globals.h"

GameSounds game_sounds;

namespace {

// A file that is missing or does not decode must not stop the game: it
// becomes a sound that plays nothing.
std::shared_ptr<TSound> or_silent(std::shared_ptr<TSound> sound) {
  return sound ? sound : std::make_shared<TSound>();
}

std::shared_ptr<TChannel> or_idle(std::shared_ptr<TChannel> channel) {
  return channel ? channel : std::make_shared<TChannel>();
}

// Cue paused, set the volume, un-pause: the first frame already has the volume.
std::shared_ptr<TChannel> start(const std::shared_ptr<TSound>& sound, float volume) {
  if (!sound) return std::make_shared<TChannel>();
  auto channel = or_idle(sound->Cue());
  channel->SetVolume(volume);
  channel->SetPaused(0);
  return channel;
}

}  // namespace

void alloc_audio_channels() {
  game_sounds.music_channel = or_idle(AllocChannel());
  game_sounds.effects_channel = or_idle(AllocChannel());
}

void load_sounds() {
  game_sounds.snd_shoot = or_silent(LoadSoundResource(data_file("shoot.ogg"), 0));
  game_sounds.snd_astrohit = or_silent(LoadSoundResource(data_file("astrohit.ogg"), 0));
  game_sounds.snd_stage = or_silent(LoadSoundResource(data_file("stage.ogg"), 0));
  game_sounds.snd_bonus = or_silent(LoadSoundResource(data_file("bonus.ogg"), 0));
  game_sounds.snd_cloak = or_silent(LoadSoundResource(data_file("cloak.ogg"), 0));
  game_sounds.snd_thrust = or_silent(LoadSoundResource(data_file("thrust.ogg"), 0));
  game_sounds.snd_ufoloop = or_silent(LoadSoundResource(data_file("ufoloop.ogg"), SOUND_LOOP));
}

void play_sfx(const std::shared_ptr<TSound>& sound) {
  start(sound, sound_volume);
}

void play_music(int track) {
  const std::string path = track == 1   ? data_file("t_track.ogg")
                           : track == 2 ? data_file("p_track.ogg")
                                        : "";
  // Decoded while it plays, so starting a track does not stall the frame.
  game_sounds.music_channel =
      start(or_silent(LoadStreamedSoundResource(path, SOUND_LOOP)), music_volume);
}

void start_ufo_loop() {
  game_sounds.effects_channel = start(game_sounds.snd_ufoloop, music_volume);
}
