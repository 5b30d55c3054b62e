#pragma once
// The calendar time here, the same way on every system (localtime_r on
// Linux, localtime_s on Windows: each thread-safe, neither on the other).

#include <ctime>

std::tm LocalTime(std::time_t t);
