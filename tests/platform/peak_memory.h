#pragma once
// How much memory a piece of work needed at its peak, measured in a child
// process so that neither the test program's own peak nor a huge
// allocation can spoil the figure or the test run.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

// Peak resident growth of `work` in MiB (at most 250); -1 when the child
// did not end normally.
inline int PeakGrowthMiB(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    work();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    _exit(static_cast<int>(std::clamp<long>((after.ru_maxrss - before.ru_maxrss) / 1024, 0, 250)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
