/*
 * Converts a time to local calendar fields through the reentrant localtime_r.
 */
#include "platform/local_time.h"

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}
