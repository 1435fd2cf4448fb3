// The guarantee of the Levenberg-Marquardt iteration under limits: where a
// round would end, or the damping has grown so large that the solved steps
// no longer move, and a move that the limits allow still lowers
// chi-square, the iteration takes a projected scaled-gradient step with a
// backtracking line search (as bounded trust-region and projected
// Levenberg-Marquardt methods do), so that a fit ends only where no allowed
// direction lowers chi-square. A line collapsed far below a channel, whose
// curve no longer changes with its width, is tried wider there too.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/lm_fit_tuning.h"

namespace sorvan {

void LevenbergMarquardt::KeepStepFloors(const FitModel& model, double* p) const {
  for (int k = 1; k <= variables_; ++k) p[k] = std::max(p[k], model.StepFloor(old_.data(), k));
}

bool LevenbergMarquardt::TakeIfLower(FitModel& model, const FitData& data, double* p,
                                     const double* candidate, double linearFall) {
  // Not counted as a trial of the round: the trial count and the rounds
  // stay those of the iteration's own steps.
  const double value = Evaluate(model, data, candidate).unscaledReducedChiSquare;
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  const double fall = (acceptedReducedChi2 - value) * freedom;
  // Armijo's rule: a share of the fall the gradient promises for the move
  // (none asked of a move the gradient does not see, as a widened line).
  if (!(value < acceptedReducedChi2) || !(fall >= kArmijoShare * linearFall)) return false;
  std::copy(candidate, candidate + variables_ + 1, p);
  trialReducedChi2 = value;
  return true;
}

bool LevenbergMarquardt::WidenCollapsedLine(FitModel& model, const FitData& data, double* p) {
  const int P = variables_;
  for (int k = 1; k <= P; ++k) {
    if (data.scale[k] == 0.0 || model.Linked(k)) continue;
    // Narrower than kCollapsedWidth of a channel: tried a channel wide.
    const double wide = model.WidthEntryFor(p, k, 1.0);
    if (!(wide > 0.0) || !(wide * kCollapsedWidth > p[k])) continue;
    std::copy(p, p + P + 1, candidate_.begin());
    candidate_[k] = wide;
    model.ApplyLimits(candidate_.data());
    if (candidate_[k] == p[k]) continue;
    if (TakeIfLower(model, data, p, candidate_.data(), 0.0)) return true;
  }
  return false;
}

bool LevenbergMarquardt::Guarantee(FitModel& model, const FitData& data, double* p) {
  const int P = variables_;
  trialReducedChi2 = acceptedReducedChi2;
  rescued_ = false;
  // The statistics of the accepted set stay those the iteration shows when
  // no move is taken (its tries are judged by Evaluate too).
  const FitStatistics kept = statistics;
  if (WidenCollapsedLine(model, data, p)) return true;
  // The gradient and matrix of the accepted set p. Judged first on the
  // system the last step was solved on, a converged step away: a round
  // that ends at a minimum builds no other.
  if (!std::equal(p, p + P + 1, old_.begin())) {
    if (!(ExpectedFall(model, data, old_.data(), gradient_) > 0.0)) {
      statistics = kept;
      return false;
    }
    BuildSystem(model, data, p);
    std::copy(p, p + P + 1, old_.begin());
  }
  bool counts = false;
  if (ProjectedGradientStep(model, data, p, gradient_, &counts)) return true;
  if (!counts) {
    statistics = kept;
    return false;
  }
  // The model's derivatives may be forward differences of a step set by
  // each entry's size: where a line is narrower than that step its curve
  // bends within it, and the gradient they give can point uphill (chi-square
  // then rose at every length the search tried). Central differences of
  // chi-square itself, at a step far finer, give its slope.
  CentralGradient(model, data, p);
  rescued_ = ProjectedGradientStep(model, data, p, slopes_, &counts);
  if (!rescued_) statistics = kept;
  return rescued_;
}

void LevenbergMarquardt::CentralGradient(FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  auto chiSquareWith = [&](int k, double value) {
    std::copy(p, p + P + 1, candidate_.begin());
    candidate_[k] = value;
    model.ApplyLimits(candidate_.data());
    const double moved = candidate_[k] - p[k];
    return std::make_pair(Evaluate(model, data, candidate_.data()).unscaledReducedChiSquare * freedom, moved);
  };
  const double here = acceptedReducedChi2 * freedom;
  for (int k = 1; k <= P; ++k) {
    slopes_[k] = 0.0;
    if (data.scale[k] == 0.0 || model.Linked(k)) continue;
    const double h = kCentralStep * (p[k] != 0.0 ? std::fabs(p[k]) : 1.0);
    const auto [up, movedUp] = chiSquareWith(k, p[k] + h);
    const auto [down, movedDown] = chiSquareWith(k, p[k] - h);
    // One-sided where a limit takes a side back; half the slope of
    // chi-square, as the normal system's gradient is.
    const double span = movedUp - movedDown;
    if (span > 0.0 && movedUp > 0.0 && movedDown < 0.0) {
      slopes_[k] = (up - down) / (2.0 * span);
    } else if (movedUp > 0.0) {
      slopes_[k] = (up - here) / (2.0 * movedUp);
    } else if (movedDown < 0.0) {
      slopes_[k] = (down - here) / (2.0 * movedDown);
    }
  }
}

double LevenbergMarquardt::ExpectedFall(const FitModel& model, const FitData& data, const double* x,
                                        const std::vector<double>& g) {
  const int P = variables_;
  // The scaled gradient, each entry's over its diagonal, without the
  // entries a limit holds against it.
  slope_ = 0.0;
  for (int k = 1; k <= P; ++k) {
    reflected_[k] = 0.0;
    const double diagonal = normalSaved_[PackedIndex(k, k)];
    if (data.scale[k] == 0.0 || model.Linked(k) || g[k] == 0.0 || !(diagonal > 0.0)) continue;
    const double d = -g[k] / diagonal;
    if (OnItsLimit(model, k, model.RoomToLimit(x, k, d > 0.0))) continue;
    reflected_[k] = d;
    slope_ += g[k] * d;
  }
  if (!(slope_ < 0.0)) return 0.0;
  curvature_ = CurvatureProduct(reflected_.data(), reflected_.data());
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  const double chiSquare = acceptedReducedChi2 * freedom;
  // chi2(x + t d) = chi2(x) + 2 t g.d + t^2 d.N.d: the fall the model
  // expects at its best t, counted against chi-square (or the channel
  // count where chi-square is smaller, a fit all but exact), as the
  // iteration judges a negligible change.
  const double expected = curvature_ > 0.0 ? slope_ * slope_ / curvature_ : -2.0 * slope_;
  const double channels = data.last - data.first + 1;
  return expected > kGuaranteedShare * std::max(chiSquare, channels) ? expected : 0.0;
}

bool LevenbergMarquardt::ProjectedGradientStep(FitModel& model, const FitData& data, double* p,
                                               const std::vector<double>& g, bool* counts) {
  const int P = variables_;
  *counts = ExpectedFall(model, data, p, g) > 0.0;
  if (!*counts) return false;
  const double slope = slope_, curvature = curvature_;
  double along = curvature > 0.0 ? -slope / curvature : 1.0;
  for (int tries = 0; tries < kGuaranteeTries; ++tries, along *= kGuaranteeBacktrack) {
    for (int k = 1; k <= P; ++k) {
      double move = along * reflected_[k];
      if (move != 0.0) {
        // An entry that would be stuck on the limit it meets stops short of
        // it, as the plain step stops it.
        double room = std::max(model.RoomToLimit(p, k, move > 0.0), 0.0);
        if (model.StuckOnLimit(k, move > 0.0)) room *= kPlainShareOfTheRoom;
        move = move > 0.0 ? std::min(move, room) : std::max(move, -room);
      }
      candidate_[k] = p[k] + move;
    }
    candidate_[0] = p[0];
    KeepStepFloors(model, candidate_.data());
    model.ApplyLimits(candidate_.data());
    double linear = 0.0;
    for (int k = 1; k <= P; ++k) linear += g[k] * (candidate_[k] - p[k]);
    if (!(linear < 0.0)) continue;
    if (TakeIfLower(model, data, p, candidate_.data(), -2.0 * linear)) return true;
  }
  trialReducedChi2 = acceptedReducedChi2;
  return false;
}

}  // namespace sorvan
