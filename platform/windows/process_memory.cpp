#include "platform/process_memory.h"

// windows.h first: psapi.h builds on it.
#include <windows.h>

#include <psapi.h>

namespace {

bool Counters(PROCESS_MEMORY_COUNTERS_EX& counters) {
  return GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters) != 0;
}

}  // namespace

double PeakResidentMiB() {
  PROCESS_MEMORY_COUNTERS_EX c{};
  return Counters(c) ? static_cast<double>(c.PeakWorkingSetSize) / (1024.0 * 1024.0) : 0;
}

double OwnMemoryMiB() {
  PROCESS_MEMORY_COUNTERS_EX c{};
  if (!Counters(c)) return 0;
  // Wine leaves PrivateUsage at 0; the commit charge it does count is the
  // same figure on Windows.
  const SIZE_T bytes = c.PrivateUsage ? c.PrivateUsage : c.PagefileUsage;
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double AnonymousResidentMiB() {
  return 0;
}
