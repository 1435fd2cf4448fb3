// The CPU time of the calling thread or of the whole process, for benchmarks
// that compare two pieces of work timed by hand in one run: on a machine
// shared with other work the wall clock also counts the time other processes
// ran, the CPU time only this program's own work.
#pragma once
#include <time.h>

namespace benchsupport {

inline double CpuSecondsOf(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double ThreadCpuSeconds() { return CpuSecondsOf(CLOCK_THREAD_CPUTIME_ID); }

// Counts the work of every thread of the program (Qt's included).
inline double ProcessCpuSeconds() { return CpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace benchsupport
