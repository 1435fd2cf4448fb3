// The background fitted with the peaks on plain arrays: the basis of its
// Shirley and loss terms built from the peak sum and how it moves with a peak
// entry, and its start (its shapes, its curve and its start Shirley term).
#include "fit/background_terms.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "processing/kernels/backgrounds.h"
#include "processing/kernels/fft.h"

namespace sorvan {

namespace {

// The highest point index a span of `size` values holds, index 0 being unused; a span of one value
// gives 0 and an empty one gives -1, which the callers read as no points.
int LastPoint(std::size_t size) { return static_cast<int>(size) - 1; }

}  // namespace

void BuildFitBackgroundBasis(const double* peakSum, int pointCount, int first, int last,
                             double energyStep, bool withTail, double* shirley, double* tougaard,
                             double* lossKernel) {
  // Clearing 0..pointCount means both arrays must hold pointCount + 1 values, and every point
  // outside [first, last] reads zero.
  for (int i = 0; i <= pointCount; ++i) {
    shirley[i] = 0.0;
    tougaard[i] = 0.0;
  }
  double running = 0.0;
  // S runs from the region's end down, so S[last] is peakSum[last] and S[first] is the region's
  // total; peakSum 1, 2, 3 at points 3..5 gives S 6, 5, 3.
  for (int i = last; i >= first; --i) {
    running += peakSum[i];
    shirley[i] = running;
  }
  // Without the tail, or with an empty region, T stays zero and lossKernel is not written.
  if (!withTail || last < first) return;
  // Loss energy ((j - i) + 1) * step weights point j for point i.
  const int span = last - first;
  // Offset d holds the weight at (d + 1) steps, so even a point's own channel is weighed at one
  // step of loss energy, not zero.
  for (int offset = 0; offset <= span; ++offset)
    lossKernel[offset] = TougaardKernel((offset + 1) * energyStep, kDefaultTougaardC);
  const std::size_t length = static_cast<std::size_t>(span) + 1;
  TailSums(std::span<const double>(peakSum + first, length),
           std::span<const double>(lossKernel, length), std::span<double>(tougaard + first, length));
  // Scaling by 2866 and by the step in eV turns the correlation's sum over channels into a sum
  // over energy.
  for (int i = first; i <= last; ++i) tougaard[i] = 2866.0 * energyStep * tougaard[i];
}

void AddBackgroundTermsDerivative(const double* column, int first, int last, double energyStep,
                                 double E, double F, const double* lossKernel, double* scratch,
                                 double* out) {
  // An empty region adds nothing to out.
  if (last < first) return;
  const std::size_t length = static_cast<std::size_t>(last - first) + 1;
  // With F zero the correlation is skipped and scratch is never read.
  const bool tail = F != 0.0;
  if (tail) {
    TailSums(std::span<const double>(column + first, length), std::span<const double>(lossKernel, length),
             std::span<double>(scratch, length));
  }
  const double tailFactor = 2866.0 * energyStep * F;
  double running = 0.0;
  // Descending keeps out == column workable: column[i] is read before out[i] is written, earlier
  // writes touched only higher points, and the tail sums were taken from the unchanged column
  // before the loop.
  for (int i = last; i >= first; --i) {
    running += column[i];
    out[i] += E * running + (tail ? tailFactor * scratch[i - first] : 0.0);
  }
}

void FitBackgroundStartShapes(std::span<const double> y, double constant, int first, int last,
                              double step, std::span<double> shirley, std::span<double> tougaard) {
  // n is the smallest last index of the three spans, so nothing is read or written past any of
  // them.
  const int n = std::min({LastPoint(y.size()), LastPoint(shirley.size()),
                          LastPoint(tougaard.size())});
  if (n < 1) return;
  const int lo = std::max(first, 1);
  const int hi = std::min(last, n);
  std::vector<double> above(static_cast<std::size_t>(n) + 1, 0.0);
  // Only the clipped region lo..hi gets y less the constant; point 0 is never used.
  for (int i = lo; i <= hi; ++i) above[i] = y[i] - constant;
  // n + 2 values cover the hi - lo + 2 the basis asks for, since hi - lo is at most n - 1.
  std::vector<double> kernel(static_cast<std::size_t>(n) + 2, 0.0);
  // An inverted region, e.g. first 50 and last 40, clears both shapes over 0..n instead of
  // building them.
  if (hi < lo) {
    std::fill(shirley.begin(), shirley.begin() + n + 1, 0.0);
    std::fill(tougaard.begin(), tougaard.begin() + n + 1, 0.0);
    return;
  }
  BuildFitBackgroundBasis(above.data(), n, lo, hi, step, true, shirley.data(), tougaard.data(),
                          kernel.data());
}

void FitBackgroundCurve(std::span<double> b, std::span<const double> shirley,
                        std::span<const double> tougaard, int first, int last,
                        const double* terms) {
  const int lo = std::max(first, 1);
  const int hi = std::min({last, LastPoint(b.size()), LastPoint(shirley.size()),
                           LastPoint(tougaard.size())});
  // x is measured from the requested last, not from hi, so clipping keeps the polynomial's origin:
  // last 120 with b holding 101 values gives hi 100 and x = 20 there.
  for (int i = hi; i >= lo; --i) b[i] = FittedBackgroundValue(terms, last - i, shirley[i], tougaard[i]);
}

double FitBackgroundStartShirley(std::span<const double> y, std::span<const double> shirley,
                                 int first, double constant, double current) {
  // Outside either span, or with S_first zero, the previous coefficient is kept and nothing is
  // divided by zero; y_first 500, A 100, S_first 2000 gives 0.2.
  if (first < 1 || first > LastPoint(y.size()) || first > LastPoint(shirley.size())) return current;
  if (shirley[first] == 0.0) return current;
  return (y[first] - constant) / shirley[first];
}

}  // namespace sorvan
