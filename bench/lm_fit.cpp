// Speed of the Levenberg-Marquardt fit of Gauss-Lorentz peaks: one step
// (system build and solve) and a whole fit to convergence, for 10 peaks on
// 2000 and on 32767 points; and the ten-peak fit with limited Lorentz shares
// on 500 to 32767 points with its trials and final chi-square as counters.
// In the first two the background is fitted with the peaks: its constant,
// slope and Shirley term are free, and as the spectrum has no Shirley step
// the fit presses that term against its limit of 0. The fit
// records the trials it made (both rounds, iteration limit 200); a term held
// at 0 by its limit once kept every round going to the cap of 200 trials.
// Then the fit of one peak with a constant, Shirley and loss term fitted
// alongside (tests/fit/reference/background_offset_reference.inc): its
// trials and final chi-square beside the independent solver's; and one
// accepted trial (its judgement and the system built on it) with the
// Shirley and loss terms held at 0, beside a trial alone. Last, the fit of
// a Doniach-Sunjic doublet with a second doublet relative to it (forward
// differences, only smaller trials accepted) on a constant, eight seeded
// cases started off the lines the counts were made from: its trials,
// accepted steps, curves evaluated, linearisations and final chi-square,
// and its best CPU time over the best of one evaluation of the model's curve
// over the region, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/cpu_seconds.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"
#include "../tests/fit/ten_peak_problem.h"

namespace {

using namespace sorvan;

// Hooks that count the trials of a fit into *trials.
FitHooks CountingTrials(int* trials) {
  FitHooks hooks;
  hooks.afterTrial = [trials](const double*, double) {
    ++*trials;
    return 0;
  };
  return hooks;
}

#include "../tests/fit/reference/background_offset_reference.inc"

struct TenPeaks {
  explicit TenPeaks(int points)
      : n(points),
        P(106),
        target(points + 1),
        sigma(points + 1),
        truth(P + 1, 0.0),
        start(P + 1, 0.0),
        scale(P + 1, 0.0),
        lower(101, -1e30),
        upper(101, 1e30),
        model(10, false, true, points, 1, points, 0.05) {
    const double spacing = points / 11.0;
    for (int p = 0; p < 10; ++p) {
      const int D = 10 * p + 1;
      truth[D] = 1000.0 + 300.0 * p;
      truth[D + 2] = 0.3;
      truth[D + 4] = spacing * (p + 1);
      truth[D + 6] = spacing / 12.0;
      for (int k : {0, 2, 4, 6}) scale[D + k] = -1.0;
    }
    truth[101] = 200.0;
    truth[102] = 0.01;
    scale[101] = scale[102] = scale[105] = 1.0;
    model.SetLimits(lower.data(), upper.data(), scale.data());
    model.SetTailUsed(false);
    for (int x = 1; x <= n; ++x) {
      double v = truth[101] + truth[102] * (n - x);
      for (int p = 0; p < 10; ++p) v += GaussLorentzPeakValue(&truth[10 * p + 1], false, x);
      // Deterministic stand-in for counting noise.
      target[x] = v + std::sqrt(v) * std::sin(12.9898 * x);
      sigma[x] = std::sqrt(target[x]);
    }
    start = truth;
    for (int p = 0; p < 10; ++p) {
      const int D = 10 * p + 1;
      start[D] *= 0.9;
      start[D + 4] += 0.3 * truth[D + 6];
      start[D + 6] *= 1.1;
    }
    data.target = target.data();
    data.sigma = sigma.data();
    data.first = 1;
    data.last = n;
    data.scale = scale.data();
    data.degreesUsed = 52;
  }
  int n, P;
  std::vector<double> target, sigma, truth, start, scale, lower, upper;
  GaussLorentzFitModel model;
  FitData data;
};

void BM_LmStep(benchmark::State& state) {
  TenPeaks problem(static_cast<int>(state.range(0)));
  LevenbergMarquardt engine(problem.P, problem.n);
  for (auto _ : state) {
    engine.BuildSystem(problem.model, problem.data, problem.start.data());
    benchmark::DoNotOptimize(engine.Solve(1e-4));
    benchmark::DoNotOptimize(engine.Evaluate(problem.model, problem.data, problem.start.data()));
  }
  state.SetItemsProcessed(state.iterations() * problem.n);
}
BENCHMARK(BM_LmStep)->Arg(2000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_FitToConvergence(benchmark::State& state) {
  TenPeaks problem(static_cast<int>(state.range(0)));
  LevenbergMarquardt engine(problem.P, problem.n);
  std::vector<double> p;
  int steps = 0, trials = 0;
  const FitHooks hooks = CountingTrials(&trials);
  for (auto _ : state) {
    p = problem.start;
    trials = 0;
    engine.Run(problem.model, problem.data, p.data(), FitSettings{200, 2}, hooks);
    steps = engine.acceptedSteps;
  }
  state.counters["accepted_steps"] = steps;
  state.counters["trials"] = trials;
}
BENCHMARK(BM_FitToConvergence)->Arg(2000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The ten-peak fit with Lorentz shares limited to 0..1 and a linear
// background (tests/fit/ten_peak_problem.h), whose minimum an independent
// solver gives (tools/ten_peak_fit_reference.py): the trials the fit makes
// and the chi-square it ends at, beside that of the independent solver and
// their relative difference.
void BM_TenPeakSharesFit(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  tenpeaks::TenPeaks problem(tenpeaks::kTenPeakPointCounts[index]);
  LevenbergMarquardt engine(problem.P, problem.n);
  std::vector<double> p;
  int trials = 0;
  const FitHooks hooks = CountingTrials(&trials);
  double chi2 = 0;
  for (auto _ : state) {
    p = problem.start;
    trials = 0;
    engine.Run(problem.model, problem.data, p.data(), FitSettings{200, 2}, hooks);
    chi2 = engine.Evaluate(problem.model, problem.data, p.data()).chiSquare;
  }
  const double reference = tenpeaks::kTenPeakChiSquare[index];
  state.counters["points"] = problem.n;
  state.counters["trials"] = trials;
  state.counters["chi_square"] = chi2;
  state.counters["reference_chi_square"] = reference;
  state.counters["relative_excess"] = (chi2 - reference) / reference;
}
BENCHMARK(BM_TenPeakSharesFit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One peak on A + E S + F T, all fitted, from the start 2 eV off: trials,
// final chi-square and its relative excess over the independent solver's
// minimum of the whole model (S and T made from the peaks).
void BM_FittedBackgroundFit(benchmark::State& state) {
  const int n = kOffsetPoints;
  const int P = 16;
  std::vector<double> target(n + 1), sigma(n + 1), start(P + 1, 0.0), scale(P + 1, 0.0);
  std::vector<double> lower(11, -1e30), upper(11, 1e30);
  for (int i = 1; i <= n; ++i) {
    target[i] = kOffsetCounts[i - 1];
    sigma[i] = std::sqrt(target[i] <= 0 ? 1e-8 : target[i]);
  }
  const int entries[7] = {1, 3, 5, 7, 11, 15, 16};
  for (int i = 0; i < 7; ++i) {
    start[entries[i]] = kOffsetStart[i];
    scale[entries[i]] = -1.0;
  }
  lower[1] = 0.0, upper[1] = 1e7;
  lower[3] = 0.0, upper[3] = 1.0;
  lower[5] = 1.0, upper[5] = 200.0;
  lower[7] = 0.5, upper[7] = 100.0;
  GaussLorentzFitModel model(1, false, true, n, 1, n, kOffsetStep);
  model.SetLimits(lower.data(), upper.data(), scale.data());
  model.SetTailUsed(true);
  FitData data{target.data(), sigma.data(), 1, n, scale.data(), DegreesUsedByPeaks(1, false, 3), 1};
  LevenbergMarquardt engine(P, n);
  int trials = 0;
  const FitHooks hooks = CountingTrials(&trials);
  std::vector<double> p;
  double chi2 = 0;
  for (auto _ : state) {
    p = start;
    trials = 0;
    engine.Run(model, data, p.data(), FitSettings{200, 2}, hooks);
    chi2 = engine.Evaluate(model, data, p.data()).chiSquare;
  }
  state.counters["trials"] = trials;
  state.counters["chi_square"] = chi2;
  state.counters["reference_chi_square"] = kOffsetChiSquare;
  state.counters["relative_excess"] = (chi2 - kOffsetChiSquare) / kOffsetChiSquare;
}
BENCHMARK(BM_FittedBackgroundFit)->Unit(benchmark::kMillisecond);

// One accepted trial of the ten-peak fit with the background fitted and its
// Shirley and loss terms held at 0: the trial is judged, then the system is
// built at the same parameters. The counter `ratio_to_trial` is its time
// over that of the judgement alone, measured in the same run.
void BM_AcceptedTrialTermsHeldAtZero(benchmark::State& state) {
  TenPeaks problem(static_cast<int>(state.range(0)));
  problem.scale[105] = problem.scale[106] = 0.0;
  problem.start[105] = problem.start[106] = 0.0;
  LevenbergMarquardt engine(problem.P, problem.n);
  std::vector<double> p = problem.start;
  // The judgement of a trial alone, the reference.
  std::vector<double> q = problem.start;
  const int repeats = 20;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    q[1] = problem.start[1] * (1.0 + 1e-9 * (i + 1));
    benchmark::DoNotOptimize(engine.Evaluate(problem.model, problem.data, q.data()));
  }
  const double trial = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
  int i = 0;
  double accepted = 0;
  for (auto _ : state) {
    // A new parameter set each time, as after a step.
    p[1] = problem.start[1] * (1.0 + 1e-9 * (++i));
    const auto a = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(engine.Evaluate(problem.model, problem.data, p.data()));
    engine.BuildSystem(problem.model, problem.data, p.data());
    accepted += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  }
  state.counters["ratio_to_trial"] = accepted / static_cast<double>(state.iterations()) / trial;
}
BENCHMARK(BM_AcceptedTrialTermsHeldAtZero)->Arg(32767)->Unit(benchmark::kMillisecond);

// Two Doniach-Sunjic doublets on 200 channels of 0.1 eV, the second relative
// to the first (fit/peak_fit_models.h): peak 1 with its height, Gaussian and
// Lorentz half widths, position, asymmetry, partner height ratio and
// splitting free; peak 2 with its ratios of height, widths and asymmetry and
// its offset free, its partner height ratio and splitting linked to peak 1's;
// the constant of the background free. Cases 0-5 draw the lines as the
// relative Doniach-Sunjic doublets of tools/fit_ends_judge.py do (Lorentz half
// widths 2-4 channels); cases 6 and 7 have Lorentz half widths of 0.7-1
// channel, whose start may lie near or below half a channel. The counts are the model at the true entries with a deterministic
// stand-in for counting noise; the start is off by a fifth in the heights,
// by 0.7-1.4 times in the widths and asymmetries and by up to 3 channels in
// the positions.
// The model counts the curves it evaluates for the start and the trials (and
// anything else the fit judges) and its linearisations, each of which
// evaluates a curve per free entry and peak it moves.
class CountedRelativeDsModel : public DoniachSunjicRelativeFitModel {
 public:
  using DoniachSunjicRelativeFitModel::DoniachSunjicRelativeFitModel;
  void PrepareTrial(const double* p) override {
    ++curves;
    DoniachSunjicRelativeFitModel::PrepareTrial(p);
  }
  void Linearise(const double* p) override {
    ++linearisations;
    DoniachSunjicRelativeFitModel::Linearise(p);
  }
  int curves = 0, linearisations = 0;
};

struct RelativeDsDoublet {
  static constexpr int kPoints = 200, kPeaks = 2, N = 10 * kPeaks, P = N + 6;
  explicit RelativeDsDoublet(int number)
      : target(kPoints + 1),
        sigma(kPoints + 1),
        truth(P + 1, 0.0),
        start(P + 1, 0.0),
        scale(P + 1, 0.0),
        lower(N + 1, -1e30),
        upper(N + 1, 1e30),
        model(kPeaks, true, true, kPoints, 1, kPoints, 0.1) {
    // The engine's output is fixed by the standard; the distributions of the
    // standard library are not, so the draws are scaled here.
    std::mt19937 engine(8700u + static_cast<unsigned>(number));
    auto uniform = [&engine](double low, double high) { return low + (high - low) * (engine() / 4294967296.0); };
    const bool narrow = number >= 6;
    // Entry k free with its truth, start and limits (partner ratios held at 1
    // unless set here).
    auto set = [&](int k, double value, double from, double low, double high) {
      truth[k] = value;
      start[k] = std::min(std::max(from, low), high);
      scale[k] = -1.0;
      if (k <= N) lower[k] = low, upper[k] = high;
    };
    for (int k : {4, 8, 10, 14, 18, 20}) truth[k] = start[k] = 1.0;
    const double height = uniform(3000, 4000), x0 = uniform(35, 50);
    const double gauss = uniform(2, 3), lorentz = narrow ? uniform(0.7, 1.0) : uniform(2, 4);
    set(1, height, height * uniform(0.8, 1.2), 0.0, 1e6);
    set(3, gauss, gauss * uniform(0.7, 1.4), 0.5, 15.0);
    set(5, x0, x0 + uniform(-3, 3), x0 - 15, x0 + 15);
    set(7, lorentz, lorentz * uniform(0.7, 1.4), 0.0, 15.0);
    const double asymmetry = uniform(0.05, 0.15);
    set(9, asymmetry, asymmetry * uniform(0.7, 1.4), 0.0, 0.3);
    const double ratio = uniform(0.4, 0.6), splitting = uniform(25, 35);
    set(2, ratio, ratio * uniform(0.8, 1.2), -1e30, 1e30);
    set(6, splitting, splitting + uniform(-2, 2), -1e30, 1e30);
    const double h2 = uniform(0.3, 0.9), g2 = uniform(0.8, 1.3), offset = 100 + uniform(-3, 3);
    const double l2 = uniform(0.8, 1.3), a2 = uniform(0.5, 1.2);
    set(11, h2, h2 * uniform(0.8, 1.2), 0.0, 5.0);
    set(13, g2, g2 * uniform(0.7, 1.4), 0.2, 5.0);
    set(15, offset, offset + uniform(-3, 3), offset - 15, offset + 15);
    set(17, l2, l2 * uniform(0.7, 1.4), 0.2, 5.0);
    set(19, a2, a2 * uniform(0.7, 1.4), 0.0, 1.5);
    // Peak 2's partner height ratio and splitting copy peak 1's.
    for (int k : {12, 16}) {
      truth[k] = truth[k - 10];
      start[k] = start[k - 10];
      scale[k] = 1.0;
    }
    const double constant = uniform(150, 250);
    set(N + 1, constant, constant * uniform(0.8, 1.2), -1e30, 1e30);
    model.SetLimits(lower.data(), upper.data(), scale.data());
    model.SetTailUsed(false);
    model.PrepareTrial(truth.data());
    for (int x = 1; x <= kPoints; ++x) {
      const double v = model.Value(truth.data(), x);
      target[x] = v + std::sqrt(v) * std::sin(12.9898 * x + number);
      sigma[x] = std::sqrt(target[x]);
    }
    data = FitData{target.data(), sigma.data(), 1, kPoints, scale.data(), DegreesUsedByPeaks(kPeaks, true, 1), 1};
  }
  std::vector<double> target, sigma, truth, start, scale, lower, upper;
  CountedRelativeDsModel model;
  FitData data;
};

// CPU seconds of one evaluation of the model's curve over the region at p,
// the best of a few batches.
double CurveSeconds(RelativeDsDoublet& c, const double* p) {
  double best = 1e30, sum = 0;
  for (int batch = 0; batch < 5; ++batch) {
    const double t0 = benchsupport::ThreadCpuSeconds();
    for (int i = 0; i < 20; ++i) {
      c.model.PrepareTrial(p);
      for (int x = 1; x <= c.kPoints; ++x) sum += c.model.Value(p, x);
    }
    best = std::min(best, (benchsupport::ThreadCpuSeconds() - t0) / 20);
  }
  benchmark::DoNotOptimize(sum);
  return best;
}

void BM_RelativeDoniachSunjicDoublet(benchmark::State& state) {
  RelativeDsDoublet c(static_cast<int>(state.range(0)));
  LevenbergMarquardt engine(c.P, c.kPoints);
  const double truthChi2 = engine.Evaluate(c.model, c.data, c.truth.data()).chiSquare;
  const double reference = CurveSeconds(c, c.start.data());
  int trials = 0;
  const FitHooks hooks = CountingTrials(&trials);
  std::vector<double> p;
  double chi2 = 0, best = 1e30;
  int curves = 0, linearisations = 0;
  for (auto _ : state) {
    p = c.start;
    trials = 0;
    c.model.curves = c.model.linearisations = 0;
    const double t0 = benchsupport::ThreadCpuSeconds();
    engine.Run(c.model, c.data, p.data(), FitSettings{200, 2, true}, hooks);
    best = std::min(best, benchsupport::ThreadCpuSeconds() - t0);
    curves = c.model.curves;
    linearisations = c.model.linearisations;
    chi2 = engine.Evaluate(c.model, c.data, p.data()).chiSquare;
  }
  state.counters["trials"] = trials;
  state.counters["accepted_steps"] = engine.acceptedSteps;
  state.counters["curves"] = curves;
  state.counters["linearisations"] = linearisations;
  state.counters["chi_square"] = chi2;
  state.counters["truth_chi_square"] = truthChi2;
  // The reference timed again after the fits, the better of the two kept.
  const double curve = std::min(reference, CurveSeconds(c, c.start.data()));
  state.counters["per_curve"] = best / curve;
}
BENCHMARK(BM_RelativeDoniachSunjicDoublet)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
