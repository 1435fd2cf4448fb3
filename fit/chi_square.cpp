// Chi-square and fit statistics on plain arrays.
#include "fit/chi_square.h"

namespace sorvan {

FitStatistics ComputeFitStatistics(const double* model, const double* target, const double* sigma,
                                   int first, int last, double degreesUsed, double countsFactor,
                                   double sumSquaresStart) {
  double sumSquares = sumSquaresStart;
  double sumProducts = 0.0;
  double chi2 = 0.0;
  double previous = 0.0;
  // One pass: each residual is paired with the one before it, `previous` starting at 0 so the
  // first point adds no product.
  for (int x = first; x <= last; ++x) {
    const double d = model[x] - target[x];
    sumSquares += d * d;
    sumProducts += d * previous;
    chi2 += d * d / (sigma[x] * sigma[x]);
    previous = d;
  }
  FitStatistics s;
  s.chiSquare = chi2;
  s.unscaledReducedChiSquare = chi2 / DegreesOfFreedom(first, last, degreesUsed);
  s.reducedChiSquare = s.unscaledReducedChiSquare;
  // Only the reported figures are scaled; unscaledReducedChiSquare keeps the raw value.
  const double factor = countsFactor == 0.0 ? 1.0 : countsFactor;
  s.chiSquare *= factor;
  s.reducedChiSquare *= factor;
  s.serialCorrelation = sumSquares > 0.0 ? 1.0 - sumProducts / sumSquares : 0.0;
  return s;
}

// A region of 10 points with 12 degrees used has -2 left and is divided by 1 instead.
double DegreesOfFreedom(int first, int last, double degreesUsed) {
  const double freedom = (last - first + 1) - degreesUsed;
  return freedom > 0.0 ? freedom : 1.0;
}

double DegreesUsedByPeaks(int peakCount, bool doublet, int freeBackgroundTerms) {
  // Three doublet peaks with two free background terms use 10 x 3 + 2 = 32 degrees.
  const double perPeak = doublet ? 10.0 : 5.0;
  return perPeak * peakCount + freeBackgroundTerms;
}

}  // namespace sorvan
