#pragma once
// One function per picture of the game; each returns it at its final size.

#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/text.h"

namespace art {

// Every picture derives its randomness from this, so reruns are identical.
inline constexpr unsigned kSeed = 0x51A5A20Cu;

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

// All pictures on one dark sheet, each flat and through red/cyan glasses.
Picture DrawContactSheet(const std::vector<Picture>& pictures, const Typeface& face);

}  // namespace art
