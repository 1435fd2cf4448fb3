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
#include "core/model.h"
#include "core/store.h"
#include "fit/fit_vector.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"
#include "fiterrors/error_model.h"
#include "fiterrors/hessian_errors.h"
#include "platform/app.h"
#include "tests/fit/fit_window_fixture.h"

namespace {

using namespace sorvan;

constexpr int kWindow = 3;
constexpr int kPeaks = 10;
constexpr double kStep = 0.05;
constexpr double kStartEnergy = 900.0;
constexpr double kBackground = 200.0;

// Window kWindow with ten singlets at their true values over n points, the
// flat background kept, its fit arrays loaded: as the error command finds a
// fitted window. The script beside this file makes the same spectrum.
void PlaceFittedWindow(int n) {
  std::vector<double> counts(n), background(n, kBackground);
  const double spacing = n / 11.0;
  std::vector<double> truth(10 * kPeaks + 1, 0.0);
  for (int p = 0; p < kPeaks; ++p) {
    double* e = &truth[10 * p + 1];
    e[0] = 1000.0 + 300.0 * p;
    e[2] = 0.3;
    e[4] = spacing * (p + 1);
    e[6] = spacing / 12.0;
  }
  for (int x = 1; x <= n; ++x) {
    double v = kBackground;
    for (int p = 0; p < kPeaks; ++p) v += GaussLorentzPeakValue(&truth[10 * p + 1], false, x);
    // Deterministic stand-in for counting noise.
    counts[x - 1] = v + std::sqrt(v) * std::sin(12.9898 * x);
  }
  fittest::PlaceCountsForFit(kWindow, counts, kStep, kStartEnergy);
  fittest::PlaceCounts(kWindow, counts, kStep, kStartEnergy, &background);
  G.BatchMode = 0;
  WindowRecord& win = Win[kWindow];
  win.PeakCount = kPeaks;
  win.PeakType = "Singlet";
  win.BackgroundState = BackgroundDefined;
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
  for (int k = 1; k <= 6; ++k) win.BackgroundTermFixed[k] = true;
  AllocFitArraysGaussLorentz(kWindow);
  LoadFitParameters(kWindow);
}

// The best CPU seconds of the numpy curvature of the same problem, as the
// script beside this file measures them; 0 when it cannot run.
double NumpySeconds(int n) {
  const std::string command = "/usr/bin/python3 " SORVAN_SOURCE_DIR "/bench/curvature_errors_numpy.py " +
                              std::to_string(n) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return 0;
  double seconds = 0;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = 0;
  return ::pclose(pipe) == 0 ? seconds : 0;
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
  const double numpy = NumpySeconds(n);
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

// The program's start (its memory allocator settings and the Qt application
// the progress page needs), then the benchmarks.
int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
