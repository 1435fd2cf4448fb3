// Speed of the curvature errors of a fitted window: ten Gauss-Lorentz
// singlets (height, share, position and width free) on a kept flat
// background, 2000 and 32767 points. BM_CurvatureErrors runs the whole
// analysis (EstimateErrorsHessian: the display passes, 1 + 2F + 2F(F - 1)
// evaluations of chi-square for F = 40 free entries, the errors, the areas),
// its model building again only the peaks a step moved; it reports
// `per_numpy`: its best CPU time over the best CPU time of
// bench/curvature_errors_numpy.py, which measures the same curvature with
// numpy, building again only the moved peaks too, in the same run (target:
// at most 2 at both sizes; left out when the script cannot run), and
// `per_whole_rebuild`: over the same analysis with a model built whole at
// every evaluation (SetErrorModelRebuildsEverything), as it was before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "fiterrors/error_model.h"
#include "fiterrors/hessian_errors.h"

namespace {

using namespace sorvan;

using benchsupport::kBackground;
using benchsupport::kStartEnergy;
using benchsupport::kStep;
using benchsupport::kWindow;
constexpr int kPeaks = 10;

// Window kWindow with ten singlets at their true values over n points, the
// flat background kept, its fit arrays loaded: as the error command finds a
// fitted window.
void PlaceFittedWindow(int n) {
  const std::vector<double> truth =
      benchsupport::PlaceSingletsOnAFlatBackground(kWindow, kPeaks, n, kStep, kStartEnergy, kBackground);
  G.BatchMode = 0;
  WindowRecord& win = Win[kWindow];
  win.ErrorMethod = 1;
  win.HasFit = 1;
  for (int p = 1; p <= kPeaks; ++p) {
    const double* e = &truth[10 * (p - 1) + 1];
    const double values[10] = {e[0], 0, e[2], 0, (e[4] - 1) * kStep + kStartEnergy, 0, 2 * e[6] * kStep, 0, 0, 0};
    for (int j = 1; j <= 10; ++j) {
      win.ParameterValue[p][j] = values[j - 1];
      win.ParameterState[p][j] = (j == 1 || j == 3 || j == 5 || j == 7) ? 0 : 1;
      win.ParameterLower[p][j] = j <= 2 ? 0 : -1e9;
      win.ParameterUpper[p][j] = 1e9;
    }
  }
  AllocFitArraysGaussLorentz(kWindow);
  LoadFitParameters(kWindow);
}

// CPU seconds of one analysis of the window placed anew.
double AnalysisSeconds(int n, bool rebuildEverything) {
  PlaceFittedWindow(n);
  SetErrorModelRebuildsEverything(rebuildEverything);
  const double start = benchsupport::ThreadCpuSeconds();
  EstimateErrorsHessian(kWindow);
  const double seconds = benchsupport::ThreadCpuSeconds() - start;
  SetErrorModelRebuildsEverything(false);
  return seconds;
}

void BM_CurvatureErrors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double numpy = benchsupport::ReferenceScriptSeconds("curvature_errors_numpy.py", n);
  double best = 1e30;
  for (auto _ : state) {
    state.PauseTiming();
    PlaceFittedWindow(n);
    state.ResumeTiming();
    const double start = benchsupport::ThreadCpuSeconds();
    EstimateErrorsHessian(kWindow);
    best = std::min(best, benchsupport::ThreadCpuSeconds() - start);
  }
  if (Win[kWindow].ErrorTableValid != 1) {
    state.SkipWithError("no error table");
    return;
  }
  state.counters["cpu_ms"] = 1e3 * best;
  const double whole = AnalysisSeconds(n, true);
  state.counters["whole_rebuild_ms"] = 1e3 * whole;
  state.counters["per_whole_rebuild"] = best / whole;
  if (numpy > 0) {
    state.counters["numpy_ms"] = 1e3 * numpy;
    state.counters["per_numpy"] = best / numpy;
  }
}
BENCHMARK(BM_CurvatureErrors)->Arg(2000)->Arg(32767)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarksInProgram(argc, argv); }
