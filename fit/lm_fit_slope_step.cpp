// The slope step of the Levenberg-Marquardt iteration under limits: where a
// round came to rest (every entry converged, stalled, or out of trials; not one
// ended by Esc or by the iteration limit), or the damping has grown so large
// that the solved steps no longer move, and the projected scaled-gradient step
// (along the model's gradient, or along the central slopes of chi-square)
// promises a fall of more than kPromisedShare of chi-square (or of the channel
// count, when that is larger), the iteration takes that step with a
// backtracking line search (as bounded trust-region and projected
// Levenberg-Marquardt methods do), once per accepted set. A round that came to
// rest ends where no such step promises a fall that counts, or none finds one.
// That is a test of the slopes at the end: it does not see a fall that lies
// only far along a narrow, curved valley, whose slope along it is small against
// the curvature across it (a line narrower than a channel that would narrow to
// a spike on its width limit, its height rising as its width falls; a doublet
// partner far outside the region that would run further off). A line collapsed
// far below a channel, whose curve no longer changes with its width, is tried
// wider there too.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/lm_fit_tuning.h"

namespace sorvan {

namespace {

// The step of the central differences at an entry of value v.
double CentralStepOf(double v) { return kCentralStep * (v != 0.0 ? std::fabs(v) : 1.0); }

}  // namespace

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
    std::copy(p, p + P + 1, settled_.begin());
    settled_[k] = wide;
    KeepOtherLinesWidths(model, data, p, k);
    model.ApplyLimits(settled_.data());
    if (settled_[k] == p[k]) continue;
    if (TakeIfLower(model, data, p, settled_.data(), 0.0)) return true;
    // The other entries were fitted to the spike the collapsed line makes
    // (its height, the Gaussian widths, the background taking up what a
    // spike cannot), and at their values the wider line lies above it even
    // where, with them fitted to it, it lies far below (a line collapsed in
    // the wrong channel, ending 50 times above the minimum a channel-wide
    // start reaches). They are fitted to it first, its width held, so that
    // the iteration's steps do not narrow it again before they have.
    if (std::isfinite(SettleAround(model, data, settled_.data(), k, kSettlingTrials, false, {}, true)) &&
        TakeIfLower(model, data, p, settled_.data(), 0.0)) {
      return true;
    }
  }
  return false;
}

void LevenbergMarquardt::KeepOtherLinesWidths(const FitModel& model, const FitData& data, const double* p,
                                              int k) {
  // A line whose width is a ratio to the widened one (a doublet's partner,
  // a later peak of a relative table) keeps its own width: its ratio is
  // divided by what the widening multiplied. One collapsed as well keeps its
  // ratio and widens with it. Taken in the order of the entries, so that a
  // ratio to a ratio (a later peak's partner) sees the one before it
  // already kept.
  for (int j = 1; j <= variables_; ++j) {
    if (j == k || data.scale[j] == 0.0 || model.Linked(j)) continue;
    // The entry that makes line j one channel wide, before and after: equal
    // where its width does not hang on entry k.
    const double unit = model.WidthEntryFor(p, j, 1.0);
    const double widened = model.WidthEntryFor(settled_.data(), j, 1.0);
    if (!(unit > 0.0) || widened == unit || !(p[j] >= kCollapsedWidth * unit)) continue;
    const double kept = p[j] * (widened / unit);
    if (kept > 0.0 && std::isfinite(kept)) settled_[j] = kept;
  }
}

double LevenbergMarquardt::SettleAround(FitModel& model, const FitData& data, double* x, int k, int trialCap,
                                        bool scaled, const std::function<bool(const double*)>& stopAfter,
                                        bool restoreSystem, int stepCap) {
  const int P = variables_;
  double value = Evaluate(model, data, x).unscaledReducedChiSquare;
  if (!std::isfinite(value)) return value;
  // The curve at x, from which the valley's steps measure the model's bend.
  if (scaled) curveHere_.assign(curve_.begin(), curve_.end());
  // Entry k held as a fixed entry is: its derivative leaves the system.
  std::copy(data.scale, data.scale + P + 1, settlingScale_.begin());
  if (k > 0) settlingScale_[k] = 0.0;
  scaledDamping_ = scaled;
  if (scaled) std::fill(dampingScale_.begin(), dampingScale_.end(), 0.0);
  FitData held = data;
  held.scale = settlingScale_.data();
  const double keptDamping = damping, keptFall = lastFallShare_;
  std::copy(old_.begin(), old_.end(), keptOld_.begin());
  std::swap(lastRejected_, keptRejected_);
  lastRejected_.clear();
  damping = kStartingDamping;
  lastFallShare_ = 1.0;
  bent_ = false;
  int trials = 0, steps = 0;
  bool taken = true;
  bool kinksJudged = !scaled;
  while (taken && trials < trialCap && steps < stepCap) {
    BuildSystem(model, held, x);
    if (!kinksJudged) {
      kinksJudged = true;
      if (HoldKinkedEntries(model, data, x, value)) BuildSystem(model, held, x);
    }
    for (int j = 1; scaled && j <= P; ++j) {
      dampingScale_[j] = std::max(dampingScale_[j], normalSaved_[PackedIndex(j, j)]);
    }
    std::copy(x, x + P + 1, old_.begin());
    SetBendingTerms(model);
    taken = false;
    damping *= kDampingFall;
    while (!taken && trials < trialCap && damping <= kSingularDamping) {
      std::copy(x, x + P + 1, settlingTrial_.begin());
      // A system that does not solve, or whose step with entries held does
      // not, is damped harder: its empty step is no trial.
      if (!Solve(damping)) {
        damping = std::max(damping * kDampingRise, kLeastRisenDamping);
        continue;
      }
      // A step the valley bends away from too sharply is rejected untried,
      // and damped harder: like a solve that fails, its step is no trial, so
      // that a single step tried from a round's end is tried at a damping
      // the bend allows (a coarse doublet's narrow line, whose height and
      // width trade along a bent valley, ended 8e-4 of chi-square above the
      // minimum with its area 1.3 % off where the first step was rejected).
      if (scaled && !AccelerateStep(model, data)) {
        damping *= kDampingRise;
        continue;
      }
      TrialStep(model, settlingTrial_.data());
      if (unsolved_) {
        damping = std::max(damping * kDampingRise, kLeastHeldStepDamping);
        continue;
      }
      const double trial = Evaluate(model, data, settlingTrial_.data()).unscaledReducedChiSquare;
      ++trials;
      if (trial < value) {
        lastFallShare_ = (value - trial) / value;
        value = trial;
        std::copy(settlingTrial_.begin(), settlingTrial_.end(), x);
        if (scaled) curveHere_.assign(curve_.begin(), curve_.end());
        lastRejected_.clear();
        taken = true;
        ++steps;
      } else {
        damping *= kDampingRise;
        lastRejected_.assign(settlingTrial_.begin(), settlingTrial_.end());
      }
      if (stopAfter && stopAfter(settlingTrial_.data())) {
        taken = false;
        break;
      }
    }
  }
  // The loop's state as it was, its system that of its accepted set.
  scaledDamping_ = false;
  damping = keptDamping;
  lastFallShare_ = keptFall;
  std::swap(lastRejected_, keptRejected_);
  if (restoreSystem) BuildSystem(model, data, keptOld_.data());
  std::copy(keptOld_.begin(), keptOld_.end(), old_.begin());
  if (restoreSystem) SetBendingTerms(model);
  return value;
}

bool LevenbergMarquardt::HoldKinkedEntries(FitModel& model, const FitData& data, const double* x,
                                           double value) {
  const int P = variables_;
  CentralGradient(model, data, x, value);
  const double negligible = NegligibleChange(data);
  bool any = false;
  for (int k = 1; k <= P; ++k) {
    if (settlingScale_[k] == 0.0 || !Kinked(model, k, negligible)) continue;
    settlingScale_[k] = 0.0;
    any = true;
  }
  return any;
}

bool LevenbergMarquardt::AnyKinkedEntry(FitModel& model, const FitData& data, const double* p) {
  CentralGradient(model, data, p, acceptedReducedChi2);
  const double negligible = NegligibleChange(data);
  for (int k = 1; k <= variables_; ++k) {
    if (data.scale[k] != 0.0 && Kinked(model, k, negligible)) return true;
  }
  return false;
}

bool LevenbergMarquardt::Kinked(const FitModel& model, int k, double negligible) const {
  // An entry the system gives no slope (tied to a moving limit, or with no
  // derivative in the region) has no kink to judge: it is left as the
  // system has it.
  if (model.Linked(k) || gradient_[k] == 0.0) return false;
  const double g = gradient_[k], c = slopes_[k];
  const double diagonal = normalSaved_[PackedIndex(k, k)];
  // The fall a step along k alone expects from the difference of the two
  // slopes, g - c, by the linearised model: (g - c)^2 / N_kk.
  return (g > 0.0) != (c > 0.0) && diagonal > 0.0 && (g - c) * (g - c) / diagonal > negligible;
}

bool LevenbergMarquardt::StepWithinLimits(FitModel& model, double share, bool hold) {
  const int P = variables_;
  for (int k = 1; k <= P; ++k) ahead_[k] = old_[k] + share * step_[k];
  model.ApplyLimits(ahead_.data());
  bool within = true;
  for (int k = 1; k <= P; ++k) {
    // A linked entry takes its source's value from the limits.
    if (model.Linked(k) || ahead_[k] == old_[k] + share * step_[k]) continue;
    within = false;
    if (hold) held_[k] = 1;
  }
  return within;
}

bool LevenbergMarquardt::AccelerateStep(FitModel& model, const FitData& data) {
  const int P = variables_;
  if (!jacobianKept_) return true;
  // The correction is solved for only where the step and its probe stay
  // within the limits: the entries the step would carry past one are held
  // where they are, a few passes at most. Else the step stays as solved,
  // for the limits to shape.
  std::copy(step_.begin(), step_.end(), solvedStep_.begin());
  bool within = StepWithinLimits(model, 1.0, true);
  for (int pass = 1; pass < kProjectionPasses && !within; ++pass) {
    if (!SolveHolding(damping)) break;
    within = StepWithinLimits(model, 1.0, true);
  }
  if (!within || !StepWithinLimits(model, kAccelerationProbe, false)) {
    std::fill(held_.begin(), held_.end(), 0);
    std::copy(solvedStep_.begin(), solvedStep_.end(), step_.begin());
    return true;
  }
  std::copy(step_.begin(), step_.end(), velocity_.begin());
  // The model's second derivative along v, per channel and over sigma:
  // (2/h) ((f(x + h v) - f(x)) / h - J v), J v from the kept rows; summed
  // into J^T r'', the right-hand side of the acceleration's solve.
  curveAhead_.resize(curve_.size());
  model.PrepareTrial(ahead_.data());
  for (int x = data.first; x <= data.last; ++x) curveAhead_[x] = model.Value(ahead_.data(), x);
  std::fill(bendGradient_.begin(), bendGradient_.end(), 0.0);
  const double h = kAccelerationProbe;
  for (int x = data.first; x <= data.last; ++x) {
    const double* row = jacobian_.data() + static_cast<std::size_t>(x - data.first) * (P + 1);
    double along = 0.0;
    for (int k = 1; k <= P; ++k) along += row[k] * velocity_[k];
    const double change = (curveAhead_[x] - curveHere_[x]) / (h * data.sigma[x]);
    const double second = (2.0 / h) * (change - along);
    if (!std::isfinite(second)) return true;
    for (int k = 1; k <= P; ++k) bendGradient_[k] += row[k] * second;
  }
  // Solved with the damped matrix in place of the gradient, for the one
  // solve.
  gradient_.swap(bendGradient_);
  const bool solved = SolveHolding(damping);
  gradient_.swap(bendGradient_);
  bool finite = solved;
  for (int k = 1; k <= P && finite; ++k) finite = std::isfinite(step_[k]);
  if (!finite) {
    std::copy(velocity_.begin(), velocity_.end(), step_.begin());
    return true;
  }
  // Lengths in the damping's scale, each entry weighted by the largest
  // diagonal it has had.
  double stepLength = 0.0, correctionLength = 0.0;
  for (int k = 1; k <= P; ++k) {
    stepLength += dampingScale_[k] * velocity_[k] * velocity_[k];
    correctionLength += dampingScale_[k] * step_[k] * step_[k];
  }
  if (!(2.0 * std::sqrt(correctionLength) <= kAccelerationShare * std::sqrt(stepLength))) {
    std::copy(velocity_.begin(), velocity_.end(), step_.begin());
    return false;
  }
  for (int k = 1; k <= P; ++k) step_[k] = velocity_[k] + 0.5 * step_[k];
  return true;
}

LevenbergMarquardt::SlopeStep LevenbergMarquardt::StepAlongTheSlopes(FitModel& model, const FitData& data,
                                                                 double* p, bool roundEnd) {
  const int P = variables_;
  trialReducedChi2 = acceptedReducedChi2;
  // The statistics of the accepted set stay those the iteration shows when
  // no move is taken (its tries are judged by Evaluate too).
  const FitStatistics kept = statistics;
  auto none = [&] {
    statistics = kept;
    trialReducedChi2 = acceptedReducedChi2;
    return SlopeStep::None;
  };
  if (WidenCollapsedLine(model, data, p)) return SlopeStep::Taken;
  // Where the model's gradient promises no fall and every entry on a limit
  // is held there by chi-square itself (LimitsHold, judged only then), p is
  // at a minimum; else both the model's gradient and the slopes of
  // chi-square itself are tried. The gradient and matrix of the accepted
  // set p are judged first on the system the last step was solved on, a
  // converged step away: a round that ends at a minimum builds no other.
  if (!std::equal(p, p + P + 1, old_.begin())) {
    if (!(ScaledGradientStep(model, data, old_.data(), gradient_).fall > 0.0) && LimitsHold(model, data, p)) {
      return none();
    }
    BuildSystem(model, data, p);
    std::copy(p, p + P + 1, old_.begin());
  }
  const GradientStep step = ScaledGradientStep(model, data, p, gradient_);
  if (!(step.fall > 0.0) && LimitsHold(model, data, p)) return none();
  const bool taken = step.fall > 0.0 && SearchAlong(model, data, p, gradient_, step);
  const FitStatistics reachedStatistics = statistics;
  // The model's derivatives may be forward differences of a step set by
  // each entry's size: where a line is narrower than that step its curve
  // bends within it, and the gradient they give can point uphill (chi-square
  // then rose at every length the search tried) or along a valley the
  // curve leaves a hair away. And an entry on a limit may be held there by
  // a slope at the limit itself that a step inward belies: a Lorentz share
  // on 1, whose Gaussian factor cuts the far tails of a line narrower than
  // a channel at the first step inward (a coarse doublet ended 1.3 times
  // above the minimum a solver reaches from there). Central differences of
  // chi-square itself, at a step far finer, give its slope; their step is
  // taken where it ends lower than the model's.
  const double reached = taken ? trialReducedChi2 : acceptedReducedChi2;
  if (taken) std::copy(p, p + P + 1, found_.begin());
  std::copy(old_.begin(), old_.end(), p);
  CentralGradient(model, data, p, acceptedReducedChi2);
  auto centralStepFalls = [&] {
    const GradientStep central = ScaledGradientStep(model, data, p, slopes_);
    return central.fall > 0.0 && SearchAlong(model, data, p, slopes_, central) && trialReducedChi2 < reached;
  };
  if (centralStepFalls()) return SlopeStep::OnCentralSlopes;
  // Tried from where that search left p: the accepted set, or a set it
  // lowered without passing the model's step, which the second then starts
  // from (from the accepted set instead, a far-started relative doublet
  // ended 0.8 % above a minimum, where it had ended at a minimum of its own
  // basin).
  if (roundEnd && LeaveOutKinkedEntries(model, data) && centralStepFalls()) {
    return SlopeStep::Taken;
  }
  if (!taken) return none();
  // The model's step, its statistics those of the set it reached.
  std::copy(found_.begin(), found_.end(), p);
  trialReducedChi2 = reached;
  statistics = reachedStatistics;
  return SlopeStep::Taken;
}

bool LevenbergMarquardt::LeaveOutKinkedEntries(const FitModel& model, const FitData& data) {
  // At a kink the central slope is the mean of two one-sided slopes, and
  // the move the central slopes' step asks of that entry can dwarf every
  // other: a spike's position moved by five channels and its Lorentz width
  // by all its room made the fall the step promised 1/20 of what counts,
  // where another line's Lorentz width alone promised 90 times that (a
  // Doniach-Sunjic fit with the fitted background ended 2.4e-3 of
  // chi-square above the minimum, every entry converged). They are left
  // out, as the valley's steps hold them. Only second: the same test marks
  // entries whose model derivatives are forward differences across a line
  // narrower than their step, whose central slope is the true one (left out
  // of the first step, a coarse Gauss-Lorentz doublet ended 1.6 times above
  // its minimum). And only at a round's end, the valley then followed from
  // it as from the model's step: a step the round went on from (within the
  // round, or at its end) kept it from stalling where a fit whose line had
  // died left that basin by the valley's steps, and it ended at 168 times
  // the chi-square of the lines drawn.
  //
  // An entry at which chi-square rises on both sides of the central step
  // is left out too: there the two sides' slopes differ in sign, and their
  // mean is the slope of neither. A Doniach-Sunjic doublet's position lay a
  // hair beside a kink (each line is scaled to its largest channel), where
  // chi-square rose 67 per channel to one side and 13 to the other; the
  // mean moved it to the second, every length of the step climbed, and the
  // fit ended 170 times above the minimum a solver reaches from there. Only
  // here, second: the same signs come of a smooth curvature that the step
  // straddles (a narrow line's position, whose slope the mean gives), and
  // left out of the first try such positions held a coarse fit at 2.7e-5
  // of chi-square above the minimum with an area 1.7 % off.
  const double negligible = NegligibleChange(data);
  bool any = false;
  for (int k = 1; k <= variables_; ++k) {
    if (data.scale[k] == 0.0) continue;
    if (!Kinked(model, k, negligible) && !(risesBothWays_[k] && slopes_[k] != 0.0)) continue;
    slopes_[k] = 0.0;
    any = true;
  }
  return any;
}

bool LevenbergMarquardt::LimitsHold(FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  // A fit at rest meets the slope step at every round's end with the same
  // set: its verdict is kept rather than judged again.
  if (limitsJudgedFor_.size() == static_cast<std::size_t>(P) + 1 &&
      std::equal(p, p + P + 1, limitsJudgedFor_.begin())) {
    return limitsHeld_;
  }
  limitsJudgedFor_.assign(p, p + P + 1);
  limitsHeld_ = false;
  const double here = acceptedReducedChi2 * DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  const double negligible = NegligibleChange(data);
  for (int k = 1; k <= P; ++k) {
    if (data.scale[k] == 0.0 || model.Linked(k)) continue;
    const bool upper = OnItsLimit(model.RoomToLimit(p, k, true));
    if (upper == OnItsLimit(model.RoomToLimit(p, k, false))) continue;
    const double h = CentralStepOf(p[k]);
    const auto [inside, moved] = ChiSquareWith(model, data, p, k, p[k] + (upper ? -h : h));
    if (moved != 0.0 && here - inside > negligible) return false;
  }
  limitsHeld_ = true;
  return true;
}

std::pair<double, double> LevenbergMarquardt::ChiSquareWith(FitModel& model, const FitData& data,
                                                            const double* p, int k, double value) {
  const int P = variables_;
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  std::copy(p, p + P + 1, candidate_.begin());
  candidate_[k] = value;
  model.ApplyLimits(candidate_.data());
  const double moved = candidate_[k] - p[k];
  if (moved == 0.0) return {0.0, 0.0};
  return {Evaluate(model, data, candidate_.data()).unscaledReducedChiSquare * freedom, moved};
}

void LevenbergMarquardt::CentralGradient(FitModel& model, const FitData& data, const double* p,
                                         double reducedChi2) {
  const int P = variables_;
  const double here = reducedChi2 * DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  for (int k = 1; k <= P; ++k) {
    slopes_[k] = 0.0;
    risesBothWays_[k] = 0;
    if (data.scale[k] == 0.0 || model.Linked(k)) continue;
    const double h = CentralStepOf(p[k]);
    const auto [up, movedUp] = ChiSquareWith(model, data, p, k, p[k] + h);
    const auto [down, movedDown] = ChiSquareWith(model, data, p, k, p[k] - h);
    risesBothWays_[k] = movedUp > 0.0 && movedDown < 0.0 && up > here && down > here;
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

LevenbergMarquardt::GradientStep LevenbergMarquardt::ScaledGradientStep(const FitModel& model,
                                                                         const FitData& data, const double* x,
                                                                         const std::vector<double>& g) {
  const int P = variables_;
  // The scaled gradient, each entry's over its diagonal, without the
  // entries a limit holds against it, and projected onto the limits.
  GradientStep step;
  for (int k = 1; k <= P; ++k) {
    reflected_[k] = 0.0;
    const double diagonal = normalSaved_[PackedIndex(k, k)];
    if (data.scale[k] == 0.0 || model.Linked(k) || g[k] == 0.0 || !(diagonal > 0.0)) continue;
    double d = -g[k] / diagonal;
    const double room = model.RoomToLimit(x, k, d > 0.0);
    if (OnItsLimit(room)) continue;
    // An entry the scaled step would carry past its limit moves to it: the
    // first stretch of the path the limits project the step onto. Left
    // whole, an entry whose diagonal is all but 0 (an asymmetry ratio whose
    // asymmetry is 0, a hair off its limit; a Lorentz width far below a
    // channel) takes a step of millions of its room, whose curvature alone
    // makes the fall every other entry promises look negligible.
    if (std::fabs(d) > room) d = d > 0.0 ? room : -room;
    reflected_[k] = d;
    step.slope += g[k] * d;
  }
  if (!(step.slope < 0.0)) return step;
  step.curvature = CurvatureProduct(reflected_.data(), reflected_.data());
  // chi2(x + t d) = chi2(x) + 2 t g.d + t^2 d.N.d, the curvature taken with
  // the bending terms last set (d.(N + C).d, CurvatureProduct), which can
  // only lower it: the fall the model expects at its best t, where it
  // counts (ChangeCounts).
  const double expected =
      step.curvature > 0.0 ? step.slope * step.slope / step.curvature : -2.0 * step.slope;
  if (ChangeCounts(data, expected)) step.fall = expected;
  return step;
}

bool LevenbergMarquardt::SearchAlong(FitModel& model, const FitData& data, double* p,
                                     const std::vector<double>& g, const GradientStep& step) {
  const int P = variables_;
  double along = step.curvature > 0.0 ? -step.slope / step.curvature : 1.0;
  for (int tries = 0; tries < kSlopeStepTries; ++tries, along *= kSlopeStepBacktrack) {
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
  return false;
}

}  // namespace sorvan
