// Peaks with a constant, Shirley and loss-tail background fitted alongside,
// started off in position. The Shirley and loss terms are made from the
// peaks, so the fit must reach the minimum of that whole model, which an
// independent solver finds with the terms rebuilt at every evaluation
// (tools/background_offset_reference.py). On the way a peak may come near
// height 0, where its curve, and with it the terms built from it, vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"

namespace sorvan {
namespace {

#include "reference/background_offset_reference.inc"

struct OffsetFit {
  FitOutcome outcome;
  double chiSquare;
  double reducedChiSquare;
  std::vector<double> p;  // fit-vector layout
  int singular = 0;
};

// Fits `peaks` singlets to `counts` from `start` (4 entries per peak, then
// A, E, F), the share free or held, in rounds of 200 trials.
OffsetFit FitFromStart(const std::vector<double>& counts, int peaks, const std::vector<double>& start,
                       bool shareFree, FitSettings settings = FitSettings{200, 2}) {
  const int n = kOffsetPoints;
  const int N = 10 * peaks;
  const int P = N + 6;
  std::vector<double> target(n + 1), sigma(n + 1), p(P + 1, 0.0), scale(P + 1, 0.0);
  std::vector<double> lower(N + 1, -1e30), upper(N + 1, 1e30);
  for (int i = 1; i <= n; ++i) {
    target[i] = counts[i - 1];
    sigma[i] = std::sqrt(target[i] <= 0 ? 1e-8 : target[i]);
  }
  for (int peak = 0; peak < peaks; ++peak) {
    const int D = 10 * peak + 1;
    for (int i = 0; i < 4; ++i) {
      p[D + 2 * i] = start[4 * peak + i];
      scale[D + 2 * i] = (i == 1 && !shareFree) ? 0.0 : -1.0;
    }
    lower[D] = 0.0, upper[D] = 1e7;
    lower[D + 2] = 0.0, upper[D + 2] = 1.0;
    lower[D + 4] = 1.0, upper[D + 4] = 200.0;
    lower[D + 6] = 0.5, upper[D + 6] = 100.0;
  }
  const int terms[3] = {N + 1, N + 5, N + 6};
  for (int i = 0; i < 3; ++i) {
    p[terms[i]] = start[4 * peaks + i];
    scale[terms[i]] = -1.0;
  }
  GaussLorentzFitModel model(peaks, false, true, n, 1, n, kOffsetStep);
  model.SetLimits(lower.data(), upper.data(), scale.data());
  model.SetTailUsed(true);
  FitData data;
  data.target = target.data();
  data.sigma = sigma.data();
  data.first = 1;
  data.last = n;
  data.scale = scale.data();
  data.degreesUsed = DegreesUsedByPeaks(peaks, false, 3);
  LevenbergMarquardt engine(P, n);
  OffsetFit fit;
  FitHooks hooks;
  hooks.singular = [&] { ++fit.singular; };
  fit.outcome = engine.Run(model, data, p.data(), settings, hooks);
  const FitStatistics end = engine.Evaluate(model, data, p.data());
  fit.chiSquare = end.chiSquare;
  fit.reducedChiSquare = end.unscaledReducedChiSquare;
  fit.p = p;
  return fit;
}

TEST(FittedBackgroundFromAnOffStart, ReachesTheMinimumOfTheWholeModel) {
  const OffsetFit fit = FitFromStart(kOffsetCounts, 1, kOffsetStart, true);
  EXPECT_EQ(fit.outcome, FitOutcome::Finished);
  EXPECT_EQ(fit.singular, 0);
  EXPECT_NEAR(fit.chiSquare, kOffsetChiSquare, 1e-7 * kOffsetChiSquare);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(fit.p[1 + 2 * i], kOffsetFitted[i], 1e-4 * std::fabs(kOffsetFitted[i])) << i;
  }
  EXPECT_NEAR(fit.p[11], kOffsetFitted[4], 1e-4 * std::fabs(kOffsetFitted[4]));
  EXPECT_NEAR(fit.p[15], kOffsetFitted[5], 1e-4 * std::fabs(kOffsetFitted[5]));
  EXPECT_NEAR(fit.p[16], kOffsetFitted[6], 1e-4 * std::fabs(kOffsetFitted[6]));
}

// The fit from one start of the reference ends no higher than the
// independent solver from the same start, so wherever that solver reaches
// the minimum the fit does too, and leaves no height on its floor. From a
// start between basins (only trf with Jacobian scaling reaches its minimum
// from there, the other solvers end in other local minima) the fit must end
// in a minimum that an independent solver reaches from a start of that kind.
void ExpectNoHigherThanTheSolver(const OffsetStart& c) {
  const OffsetFit fit = FitFromStart(c.peaks == 1 ? kOffsetCounts : kOffsetCountsTwoPeaks, c.peaks,
                                     c.start, c.shareFree);
  const std::string what = std::string(c.kind) + " offset " + std::to_string(c.offset);
  EXPECT_EQ(fit.singular, 0) << what;
  for (int peak = 0; peak < c.peaks; ++peak) EXPECT_GT(fit.p[10 * peak + 1], 1.0) << what;
  const bool noHigher = fit.chiSquare <= c.chiSquare * (1 + 1e-6);
  if (c.reachedByOneSolverAlone) {
    const bool aKnownMinimum =
        std::any_of(c.minimaOfKind.begin(), c.minimaOfKind.end(),
                    [&](double m) { return std::fabs(fit.chiSquare - m) <= 1e-6 * m; });
    EXPECT_TRUE(noHigher || aKnownMinimum) << what << ": " << fit.chiSquare;
    return;
  }
  EXPECT_TRUE(noHigher) << what << ": " << fit.chiSquare << " above " << c.chiSquare;
  if (c.chiSquare <= c.lowestOfKind * (1 + 1e-6)) {
    EXPECT_NEAR(fit.chiSquare, c.lowestOfKind, 1e-6 * c.lowestOfKind) << what;
  }
}

// From 0.5, 1, 2 and 4 eV off on both sides, one peak with its share free
// or held and two peaks. (From 4 eV above, where the start peak does not
// overlap the line, the first step took the height onto its floor and the
// fit ended near chi-square 49040 instead of 221.28; two peaks from 2 eV
// below ended 0.8 % above the solver's own local minimum, one line collapsed
// onto its floor.) Two peaks from 4 eV below lie between basins.
TEST(FittedBackgroundFromAnOffStart, EndsNoHigherThanTheSolverOrInAKnownMinimumFromTheSameStart) {
  for (const OffsetStart& c : kOffsetStarts) ExpectNoHigherThanTheSolver(c);
}

// One peak with its share free from seeded random starts within 3 eV of the
// line.
TEST(FittedBackgroundFromAnOffStart, EndsNoHigherThanTheSolverOrInAKnownMinimumFromRandomStarts) {
  for (const OffsetStart& c : kRandomOffsetStarts) ExpectNoHigherThanTheSolver(c);
}

}  // namespace
}  // namespace sorvan
