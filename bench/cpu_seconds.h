// The CPU time of the calling thread or of the whole process, for benchmarks
// that compare two pieces of work timed by hand in one run: on a machine
// shared with other work the wall clock also counts the time other processes
// ran, the CPU time only this program's own work.
#pragma once
#include <time.h>

#include <cstdio>
#include <string>

namespace benchsupport {

inline double CpuSecondsOf(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double ThreadCpuSeconds() { return CpuSecondsOf(CLOCK_THREAD_CPUTIME_ID); }

// Counts the work of every thread of the program (Qt's included).
inline double ProcessCpuSeconds() { return CpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID); }

// The seconds that a reference script beside the benchmarks prints for a
// problem of n points (`/usr/bin/python3 bench/<script> n`, which times its
// own work in the same run); 0 when it cannot run.
inline double ReferenceScriptSeconds(const char* script, int n) {
  const std::string command = std::string("/usr/bin/python3 " SORVAN_SOURCE_DIR "/bench/") + script + " " +
                              std::to_string(n) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return 0;
  double seconds = 0;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = 0;
  return ::pclose(pipe) == 0 ? seconds : 0;
}

}  // namespace benchsupport
