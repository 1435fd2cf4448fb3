// Ten Gauss-Lorentz singlets on a linear background, shares limited to
// 0..1, fitted to seeded Poisson spectra from seven starts at each of four
// point counts, and to strongly overlapping peaks whose shares are 0 or
// nearly so, started with shares near the middle of their range: every fit
// reaches the chi-square that an independent bounded solver reaches from the
// same start (tools/ten_peak_poisson_reference.py), or a lower one. No step
// that the limits cut throws a share across its range or a height onto its
// floor into another minimum.
#include <gtest/gtest.h>

#include "ten_line_fit.h"

namespace sorvan {
namespace {

#include "reference/ten_peak_poisson_reference.inc"

// Fits the ten peaks to counts[0..n-1] from v (height, share, channel, half
// width of each peak, then A and B) in two rounds of 200 trials; the final
// chi-square.
double FitTenPeaks(const int* counts, int n, const double* v) {
  return tenlines::FitTenLines(counts, n, v, 1.0, 0).chiSquare;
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
