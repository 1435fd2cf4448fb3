// The CPU time of the calling thread, for benchmarks that compare two pieces
// of work timed by hand in one run: on a machine shared with other work the
// wall clock also counts the time other processes ran, the thread's CPU time
// only its own work.
#pragma once
#include <time.h>

namespace benchsupport {

inline double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace benchsupport
