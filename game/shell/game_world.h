#pragma once
// The play field of the game being played. The menu, the sequences, the HUD,
// the saved best score and the report all look at the one field.

#include "game/playfield/events.h"
#include "game/playfield/frame_input.h"
#include "game/playfield/ship_controls.h"
#include "game/playfield/world.h"

extern World game_world;

// Keyboard first, then the first pad; each read only when the one before it
// did not answer, as the ship asks.
struct PlayerControls : ShipControls {
  explicit PlayerControls(FrameInput& input) : in(input) {}
  FrameInput& in;

  bool turn_left() override;
  bool turn_right() override;
  bool thrust() override;
  bool fire() override;
  bool cloak() override;
  bool pause() override;
};

// One playing frame: the field stepped with the player's controls and drawn,
// its events heard, a pause or a lost ship taken up.
void play_frame();

// What the field's events sound like, and what the shell makes of a pause
// and a lost ship.
void take_events(const Events& events);
