#pragma once
// What happened on the field in one frame, in the order it happened. The
// rules only tell; the shell decides what each event sounds like.

#include <vector>

enum class Event {
  kThrustStarted,
  kShotFired,
  kCloakOn,
  kCloakEnding,  // the cloak's last frame
  kPauseAsked,
  kRockHit,      // by a shot of either side
  kSaucerHit,    // by the player's shot
  kSaucerCrash,  // into an asteroid
  kShipLost,
  kSaucerAppears,
  kSaucerGone,    // left the field, destroyed, or taken off it with the ship
  kSaucerHidden,  // behind the pause menu, for as long as it shows
  kLevelCleared,
  kNewBest,  // the first time this game beats the best score
  kNewShip,  // a ship back after a lost one
};

using Events = std::vector<Event>;
