// Ten Gauss-Lorentz singlets on a linear background, shares limited to
// 0..1, fitted to seeded Poisson spectra from seven starts at each of four
// point counts, and to strongly overlapping peaks whose shares are 0 or
// nearly so, started with shares near the middle of their range: every fit
// reaches the chi-square that an independent bounded solver reaches from the
// same start (tools/ten_peak_poisson_reference.py), or a lower one. No step
// that the limits cut throws a share across its range or a height onto its
// floor into another minimum.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/lm_fit.h"

namespace sorvan {
namespace {

#include "reference/ten_peak_poisson_reference.inc"

// Fits the ten peaks to counts[0..n-1] from v (height, share, channel, half
// width of each peak, then A and B) in two rounds of 200 trials; the final
// chi-square.
double FitTenPeaks(const int* counts, int n, const double* v) {
  const int P = 106;
  std::vector<double> target(n + 1), sigma(n + 1);
  for (int x = 1; x <= n; ++x) {
    target[x] = counts[x - 1];
    sigma[x] = std::sqrt(target[x] <= 0 ? 1e-8 : target[x]);
  }
  const double spacing = n / 11.0;
  std::vector<double> p(P + 1, 0.0), scale(P + 1, 0.0), lower(101, -1e30), upper(101, 1e30);
  for (int peak = 0; peak < 10; ++peak) {
    const int D = 10 * peak + 1;
    for (int i = 0; i < 4; ++i) {
      p[D + 2 * i] = v[4 * peak + i];
      scale[D + 2 * i] = -1.0;
    }
    lower[D] = 0.0, upper[D] = 1e7;
    lower[D + 2] = 0.0, upper[D + 2] = 1.0;
    lower[D + 4] = p[D + 4] - spacing / 2, upper[D + 4] = p[D + 4] + spacing / 2;
    lower[D + 6] = 0.05 * spacing, upper[D + 6] = spacing;
  }
  p[101] = v[40];
  p[102] = v[41];
  scale[101] = scale[102] = -1.0;
  GaussLorentzFitModel model(10, false, true, n, 1, n, 0.05);
  model.SetLimits(lower.data(), upper.data(), scale.data());
  model.SetTailUsed(false);
  FitData data{target.data(), sigma.data(), 1, n, scale.data(), 52, 1};
  LevenbergMarquardt engine(P, n);
  engine.Run(model, data, p.data(), FitSettings{200, 2}, {});
  return engine.Evaluate(model, data, p.data()).chiSquare;
}

class TenPeakPoissonFit : public ::testing::TestWithParam<int> {};

TEST_P(TenPeakPoissonFit, EveryStartReachesTheIndependentSolversChiSquare) {
  const int size = GetParam();
  const int n = kPoissonPointCounts[size];
  int offset = 0;
  for (int s = 0; s < size; ++s) offset += kPoissonPointCounts[s];
  for (int start = 0; start < kPoissonStarts; ++start) {
    const double chi2 = FitTenPeaks(kPoissonCounts + offset, n, kPoissonStartValues[size][start]);
    const double reference = kPoissonChiSquare[size][start];
    EXPECT_LE(chi2, reference * (1 + 1e-6)) << n << " points, start " << start + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(PointCounts, TenPeakPoissonFit, ::testing::Values(0, 1, 2, 3));

// Strongly overlapping lines whose shares are 0 or nearly so. Before the
// step was shortened for a height, the first five ended 25 to 49 times
// above the solver's chi-square, with shares thrown from one limit to the
// other on the way. The next five still ended 14 to 75 times above it,
// shares thrown across 9 to 37 times, before clamped trials had to be
// expected to fall. The rest, found by a search over 630 seeded starts,
// still ended 14 to 61 times above it (lines collapsed or shares thrown
// across their range), 0.06 to 2 times above, or 1e-4 to 1e-3 above with
// a share left near its floor short of the minimum, before a step that
// leaves the limits was solved again in the scaling of bounded Newton
// methods and kept inside them along its line.
class OverlapFit : public ::testing::TestWithParam<int> {};

TEST_P(OverlapFit, SharesNearZeroReachTheIndependentSolversChiSquare) {
  const int c = GetParam();
  int offset = 0;
  for (int i = 0; i < c; ++i) offset += kOverlapPointCounts[i];
  const int n = kOverlapPointCounts[c];
  const double chi2 = FitTenPeaks(kOverlapCounts + offset, n, kOverlapStartValues[c]);
  EXPECT_LE(chi2, kOverlapChiSquare[c] * (1 + 1e-6)) << "case " << c + 1 << ", " << n << " points";
}

INSTANTIATE_TEST_SUITE_P(OverlapCases, OverlapFit, ::testing::Range(0, kOverlapCases));

}  // namespace
}  // namespace sorvan
