#pragma once
// What the ship asks of the player each frame, in the order it asks. A press
// is taken by asking for it: one not asked for (a shot while the gun reloads)
// waits for a later frame.

struct ShipControls {
  virtual ~ShipControls() = default;
  virtual bool turn_left() = 0;
  virtual bool turn_right() = 0;
  virtual bool thrust() = 0;
  virtual bool fire() = 0;
  virtual bool cloak() = 0;
  virtual bool pause() = 0;
};
