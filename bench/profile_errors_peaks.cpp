// The chi-square profile errors of a fit of many Gauss-Lorentz singlets
// (height, share, position and width free) on 2000 points with a kept flat
// background, fitted to convergence first: every profiled entry costs a few
// refits of two rounds of ten trials each, so the work a refit does besides
// the fit itself (captions, the pictures of its steps and rounds) is paid
// thousands of times. Each iteration runs the analysis twice: as it runs,
// and with the program's clock standing, so that after the run's first
// picture and caption none is due and only what the run shows at its end is
// drawn and written. `outside_share` is what the first spends beyond the
// second, over the first: the cost of the pictures and captions it shows
// (target: at most 0.05); CPU times of the process, minima over the
// iterations. The peak count is SORVAN_BENCH_PROFILE_PEAKS (default 5; 15
// takes about a minute and a half a run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "bench/peak_windows.h"
#include "bench/qt_bench_main.h"
#include "core/model.h"
#include "core/store.h"
#include "fit/fit_vector.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"
#include "fiterrors/profile_errors.h"
#include "platform/driver.h"

namespace {

using namespace sorvan;

using benchsupport::kBackground;
using benchsupport::kStartEnergy;
using benchsupport::kStep;
using benchsupport::kWindow;
constexpr int kPoints = 2000;

int PeakCount() {
  const char* env = std::getenv("SORVAN_BENCH_PROFILE_PEAKS");
  const int n = env ? std::atoi(env) : 5;
  return std::clamp(n, 1, 15);
}

// Window kWindow with `peaks` singlets over kPoints points, the flat
// background kept, its peak table started beside the truth and fitted.
void PlaceFittedWindow(int peaks) {
  const int n = kPoints;
  const std::vector<double> truth =
      benchsupport::PlaceSingletsOnAFlatBackground(kWindow, peaks, n, kStep, kStartEnergy, kBackground);
  WindowRecord& win = Win[kWindow];
  win.ErrorMethod = 0;
  for (int p = 1; p <= peaks; ++p) {
    const double* e = &truth[10 * (p - 1) + 1];
    const double values[10] = {0.95 * e[0], 0, e[2], 0, (e[4] - 1 + 0.1 * e[6]) * kStep + kStartEnergy,
                               0, 2.1 * e[6] * kStep, 0, 0, 0};
    const double lower[10] = {0, 0, 0, 0, kStartEnergy, 0, 0.01, 0, -0.5, 0};
    const double upper[10] = {1e6, 0, 1, 0, kStartEnergy + n * kStep, 0, 50, 0, 0.5, 0};
    for (int j = 1; j <= 10; ++j) {
      win.ParameterValue[p][j] = values[j - 1];
      win.ParameterState[p][j] = (j == 1 || j == 3 || j == 5 || j == 7) ? 0 : 1;
      win.ParameterLower[p][j] = lower[j - 1];
      win.ParameterUpper[p][j] = upper[j - 1];
    }
  }
  G.IterationLimit = 200;
  G.FitRounds = 4;
  G.BatchMode = BatchAutomatic;
  RunFitSequence(kWindow);
  G.BatchMode = BatchInteractive;
  G.FitRunState = FitIdle;
  SetUpAndLoadFit(kWindow);
}


// One profile analysis of the fitted window; CPU seconds of the process.
double ProfileRun(bool clockStanding) {
  plat::driver::UseRealClock(!clockStanding);
  Win[kWindow].ErrorTableValid = 0;
  SetUpAndLoadFit(kWindow);
  const double start = benchsupport::ProcessCpuSeconds();
  EstimateErrorsProfile(kWindow);
  const double seconds = benchsupport::ProcessCpuSeconds() - start;
  plat::driver::UseRealClock();
  G.ErrorRunState = 0;
  G.ProgressKey = 0;
  G.FitRunState = FitIdle;
  return seconds;
}

void BM_ProfileErrorsOfManyPeaks(benchmark::State& state) {
  plat::driver::Reset();
  plat::driver::UseRealClock();
  const int peaks = PeakCount();
  PlaceFittedWindow(peaks);
  double shown = 1e30, standing = 1e30;
  for (auto _ : state) {
    shown = std::min(shown, ProfileRun(false));
    standing = std::min(standing, ProfileRun(true));
  }
  if (Win[kWindow].ErrorTableValid != 1) {
    state.SkipWithError("no error table");
    return;
  }
  state.counters["peaks"] = peaks;
  state.counters["cpu_ms"] = 1e3 * shown;
  state.counters["clock_standing_ms"] = 1e3 * standing;
  state.counters["outside_share"] = (shown - standing) / shown;
  plat::driver::Reset();
}
BENCHMARK(BM_ProfileErrorsOfManyPeaks)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarksInProgram(argc, argv); }
