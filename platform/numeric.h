#pragma once
// Degrees-based trigonometry and the game's integer conventions.

#include <cstdint>
#include <string>

double SinDeg(double degrees);
double CosDeg(double degrees);

// Toward zero, whatever the FPU rounding mode.
int32_t TruncateToInt(double value);

std::string IntToString(int32_t value);
