#pragma once
// One function per picture of the game; each returns it at its final size.

#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/text.h"

namespace art {

// Every picture derives its randomness from this, so reruns are identical.
inline constexpr unsigned kSeed = 0x51A5A20Cu;

// Where a painted sprite goes on a larger canvas: its centre, size and turn
// (degrees, clockwise), and a colour and coverage multiplier.
struct Placement {
  float x = 0, y = 0;
  float scale = 1;
  float angle = 0;
  Rgb tint = {1, 1, 1};
  float alpha = 1;
};

// The player's ship, as on ship.png when placed at its own centre.
void PaintShip(Canvas& c, const Placement& at);

Picture DrawShip();
Picture DrawFire();
Picture DrawStar();
Picture DrawFrag();
Picture DrawUfo();
Picture DrawPointer();
Picture DrawAsteroid();
Picture DrawBackground();
Picture DrawMoon();
Picture DrawPlanet();
Picture DrawLogo(const Typeface& face);
Picture DrawTitle(const Typeface& face);

// The program's icon, size x size with transparent corners (RGBA): the ship
// seen through the glasses over the planet.
Picture DrawIcon(int size);

// All pictures on one dark sheet, each flat and through red/cyan glasses.
Picture DrawContactSheet(const std::vector<Picture>& pictures, const Typeface& face);

}  // namespace art
