// The linear entries of a trial of the Levenberg-Marquardt iteration (the
// heights and the polynomial background) solved at the trial's shapes, with
// the small dense Cholesky solve it takes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/lm_fit_tuning.h"

namespace sorvan {

namespace {

// Solves a x = b in place (x into b) for a symmetric positive definite m x m
// matrix a, row by row, of which the lower triangle is read and overwritten
// by its Cholesky factor. False when a is not positive definite. (The step's
// packed solve in SolveHolding rounds in another order; the fits of broad
// overlapping lines follow their paths to the last bit, and with the refit
// solved in that order other cases of their family stop short.)
bool SolvePositiveDefinite(std::vector<double>& a, std::vector<double>& b, int m) {
  for (int j = 0; j < m; ++j) {
    for (int i = j; i < m; ++i) {
      double sum = a[i * m + j];
      for (int k = 0; k < j; ++k) sum -= a[i * m + k] * a[j * m + k];
      if (i == j) {
        if (!(sum > 0.0) || !std::isfinite(sum)) return false;
        a[j * m + j] = std::sqrt(sum);
      } else {
        a[i * m + j] = sum / a[j * m + j];
      }
    }
  }
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < i; ++k) b[i] -= a[i * m + k] * b[k];
    b[i] /= a[i * m + i];
  }
  for (int i = m - 1; i >= 0; --i) {
    for (int k = i + 1; k < m; ++k) b[i] -= a[k * m + i] * b[k];
    b[i] /= a[i * m + i];
  }
  for (int i = 0; i < m; ++i) {
    if (!std::isfinite(b[i])) return false;
  }
  return true;
}

}  // namespace

void LevenbergMarquardt::RefitLinearEntries(FitModel& model, const FitData& data, double* p) {
  // Where broad lines overlap, a line's height trades against its own and
  // its neighbours' widths and shares: the joint step, linearised at the
  // accepted set, leaves the heights off their best values for the trial's
  // shapes, a trial along the long valley the shapes run in is judged
  // worse than it is, and the fit crawls and stops above the minimum. The
  // model is linear in its heights and polynomial background with the rest
  // held, so their best values at the trial follow from one solve.
  linear_.clear();
  for (int k = 1; k <= variables_; ++k) {
    if (!model.LinearEntry(p, k) || data.scale[k] == 0.0 || model.Linked(k)) continue;
    // An entry on a limit stays where the step put it.
    if (!(model.RoomToLimit(p, k, true) > 0.0) || !(model.RoomToLimit(p, k, false) > 0.0)) continue;
    linear_.push_back(k);
  }
  const int m = static_cast<int>(linear_.size());
  if (m == 0) return;
  linearSystem_.assign(static_cast<std::size_t>(m) * m, 0.0);
  linearMove_.assign(static_cast<std::size_t>(m), 0.0);
  linearColumn_.resize(static_cast<std::size_t>(m));
  double* d = derivatives_.data();
  double* column = linearColumn_.data();
  for (int x = data.first; x <= data.last; ++x) {
    const double value = model.ValueAndDerivatives(p, x, d);
    const double inverseSigma = 1.0 / data.sigma[x];
    const double r = (value - data.target[x]) * inverseSigma;
    for (int a = 0; a < m; ++a) column[a] = d[linear_[a]] * std::fabs(data.scale[linear_[a]]) * inverseSigma;
    for (int a = 0; a < m; ++a) {
      if (column[a] == 0.0) continue;
      linearMove_[a] -= column[a] * r;
      double* row = linearSystem_.data() + static_cast<std::size_t>(a) * m;
      // The product is formed from the derivative, not from column[b]: the
      // two round differently, and the broad overlapping fits' ends hang on
      // the last bit (see SolvePositiveDefinite).
      for (int b = 0; b <= a; ++b) {
        const int k = linear_[b];
        row[b] += column[a] * d[k] * std::fabs(data.scale[k]) * inverseSigma;
      }
    }
  }
  if (!SolvePositiveDefinite(linearSystem_, linearMove_, m)) return;
  double share = 1.0;
  for (int a = 0; a < m; ++a) {
    const double move = linearMove_[a];
    if (move == 0.0) continue;
    const double room = model.RoomToLimit(p, linear_[a], move > 0.0);
    if (std::fabs(move) > kShareOfTheWayToTheLimit * room)
      share = std::min(share, kShareOfTheWayToTheLimit * room / std::fabs(move));
  }
  for (int a = 0; a < m; ++a) p[linear_[a]] += share * linearMove_[a];
  model.ApplyLimits(p);
}

}  // namespace sorvan
