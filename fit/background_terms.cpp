// The start of the fitted background on plain arrays: its Shirley and loss
// shapes from the fit's basis builder, its curve and its start Shirley term.
#include "fit/background_terms.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fit/lm_fit.h"

namespace sorvan {

namespace {

int LastPoint(std::size_t size) { return static_cast<int>(size) - 1; }

}  // namespace

void FitBackgroundStartShapes(std::span<const double> y, double constant, int first, int last,
                              double step, std::span<double> shirley, std::span<double> tougaard) {
  const int n = std::min({LastPoint(y.size()), LastPoint(shirley.size()),
                          LastPoint(tougaard.size())});
  if (n < 1) return;
  const int lo = std::max(first, 1);
  const int hi = std::min(last, n);
  std::vector<double> above(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = lo; i <= hi; ++i) above[i] = y[i] - constant;
  std::vector<double> kernel(static_cast<std::size_t>(n) + 2, 0.0);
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
  for (int i = hi; i >= lo; --i) b[i] = FittedBackgroundValue(terms, last - i, shirley[i], tougaard[i]);
}

double FitBackgroundStartShirley(std::span<const double> y, std::span<const double> shirley,
                                 int first, double constant, double current) {
  if (first < 1 || first > LastPoint(y.size()) || first > LastPoint(shirley.size())) return current;
  if (shirley[first] == 0.0) return current;
  return (y[first] - constant) / shirley[first];
}

}  // namespace sorvan
