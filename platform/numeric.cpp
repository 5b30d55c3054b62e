/*
 * Degree-based sine and cosine convert to radians before calling the standard functions;
 * truncation and formatting wrap std::trunc and std::to_string.
 */
#include "platform/numeric.h"

#include <cmath>

namespace {
constexpr double kDegToRad = 0.017453292519943295;
}

double SinDeg(double degrees) {
  return std::sin(degrees * kDegToRad);
}
double CosDeg(double degrees) {
  return std::cos(degrees * kDegToRad);
}

int32_t TruncateToInt(double value) {
  return static_cast<int32_t>(std::trunc(value));
}

std::string IntToString(int32_t value) {
  return std::to_string(value);
}
