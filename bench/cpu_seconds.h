// The CPU time of the calling thread or of the whole process, for benchmarks
// that compare two pieces of work timed by hand in one run: on a machine
// shared with other work the wall clock also counts the time other processes
// ran, the CPU time only this program's own work.
#pragma once
#include <time.h>
#include <unistd.h>

#include <chrono>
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

// Wall-clock and process CPU seconds. On a machine shared with other work
// the wall clock also counts the time other processes ran; the CPU time
// counts this program's own work alone, so both ratios are reported.
struct Seconds {
  double wall = 0, cpu = 0;
};

class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(ProcessCpuSeconds()) {}
  Seconds Elapsed() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(),
            ProcessCpuSeconds() - cpu_};
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// What this benchmark program prints when it is run again, in a process of
// its own, with `arguments` (a run that must start afresh: a first open,
// a peak of memory); "" when it could not run.
inline std::string OutputOfThisProgramWith(const std::string& arguments) {
  const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  return output;
}

}  // namespace benchsupport
