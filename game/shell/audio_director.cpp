/*
 * Turns each field event into one sound action. Most play a one-shot effect through play_sfx. A
 * saucer appearing starts its loop on game_sounds.effects_channel, and its leaving or hiding stops
 * that channel. A pause request swaps the current music for track 1.
 */
#include "game/shell/audio_director.h"

#include "game/shell/audio_cues.h"

namespace {

// Only stops the channel; it stays in game_sounds until start_ufo_loop replaces it.
void stop_saucer_loop() {
  if (game_sounds.effects_channel) game_sounds.effects_channel->Stop();
}

}  // namespace

void hear(Event event) {
  switch (event) {
    case Event::kThrustStarted:
      play_sfx(game_sounds.snd_thrust);
      break;
    case Event::kShotFired:
      play_sfx(game_sounds.snd_shoot);
      break;
    case Event::kCloakOn:
    case Event::kCloakEnding:
      play_sfx(game_sounds.snd_cloak);
      break;
    case Event::kPauseAsked:
      // Stopped first because play_music releases the old channel without stopping it, so without
      // this the previous track would keep sounding.
      if (game_sounds.music_channel) game_sounds.music_channel->Stop();
      play_music(1);
      break;
    case Event::kRockHit:
    case Event::kSaucerHit:
    case Event::kSaucerCrash:
    case Event::kShipLost:
      play_sfx(game_sounds.snd_astrohit);
      break;
    case Event::kSaucerAppears:
      start_ufo_loop();
      break;
    case Event::kSaucerGone:
    case Event::kSaucerHidden:
      stop_saucer_loop();
      break;
    case Event::kLevelCleared:
    case Event::kNewShip:
      play_sfx(game_sounds.snd_stage);
      break;
    case Event::kNewBest:
      play_sfx(game_sounds.snd_bonus);
      break;
  }
}
