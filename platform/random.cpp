/*
 * Keeps one 31-bit state that each double drawn advances twice.
 */
#include "platform/random.h"

namespace {

constexpr int32_t kDefaultState = 4660;
int32_t state = kDefaultState;

// Park-Miller "minimal standard" step with multiplier 48271, via Schrage's
// trick so nothing overflows 32 bits.
int32_t Step() {
  constexpr int32_t kA = 48271, kM = 2147483647, kQ = 44488, kR = 3399;
  int32_t s = kA * (state % kQ) - kR * (state / kQ);
  if (s < 0) s += kM;
  state = s;
  return s;
}

}  // namespace

void SeedRandom(int32_t seed) {
  state = seed & 0x7FFFFFFF;
  // Step takes 0 to 0, and 0x7FFFFFFF to 0, so both would freeze the generator.
  if (state == 0 || state == 0x7FFFFFFF) state = kDefaultState;
}

double RandomUnit() {
  const double high = Step() & 0x1FFFFFFC;
  const double low = Step() & 0x1FFFFFF8;
  // high stays below 2^29 and low / 2^27 below 4, so the result stays below 1.
  return (high + low / 134217728.0) / 536870912.0;
}

double RandomRange(double a, double b) {
  const double u = RandomUnit();
  if (b > a) return a + u * (b - a);
  return b + u * (a - b);
}

int32_t RandomState() {
  return state;
}
