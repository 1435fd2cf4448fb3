// The Levenberg-Marquardt iteration, and the basis of the background fitted
// with the peaks. The models it fits stand beside it: fit/peak_fit_model.cpp,
// fit/gauss_lorentz_fit.cpp, fit/doniach_sunjic_fit.cpp and
// fit/forward_difference_model.cpp.
#include "fit/lm_fit.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/model_codes.h"
#include "fit/background_terms.h"
#include "fit/peak_models.h"
#include "processing/kernels/backgrounds.h"
#include "processing/kernels/fft.h"

namespace sorvan {

namespace {

// Element (i, j) of a packed symmetric matrix (PackedIndex), in either order.
int SymmetricPackedIndex(int i, int j) { return i >= j ? PackedIndex(i, j) : PackedIndex(j, i); }

// Damping beyond this means the matrix cannot be factorised at all.
constexpr double kSingularDamping = 1e16;
// A round ends whatever the limit after this many trials.
constexpr double kMaxTrials = 199;
// An entry has converged when a step changed it by at most this share of
// its value.
constexpr double kConvergedShare = 1e-5;
// A rejected trial is retried with the damping this many times higher.
constexpr double kDampingRise = 10.0;
// Solves of one trial with the entries that sit on a limit held.
constexpr int kProjectionPasses = 3;
// A step that would take a height the model keeps off its limit onto that
// limit is shortened along its direction to this share of the way there, so
// that the height keeps a tenth of what it would lose.
constexpr double kShareOfTheWayToTheLimit = 0.9;
// A height that its step would take onto the limit within this share of the
// step is close enough to lie on it: shortening the whole step for it would
// all but stop the others, so it is limited as every other entry.
constexpr double kShortestShortenedStep = 0.1;
// A step shortened at a limit stops this share of the way there (as bounded
// trust-region methods do), so that the entry keeps room to come back.
constexpr double kInteriorShare = 0.995;
// Once the last accepted step lowered chi-square by less than this share of
// it, the fit is near a minimum: a step shortened at a limit takes the entry
// that meets it onto it (a height excepted).
constexpr double kNearTheMinimum = 1e-3;
// Once the last accepted step lowered chi-square by less than this share of
// it, every trial's linear entries are solved at its shapes
// (RefitLinearEntries). Earlier, with the shapes still far off, the best
// heights for them can put a line that has yet to reach its place onto its
// floor, from which its shape has no derivatives to bring it back (a ten-line
// start then ended at chi-square 1300 against 481).
constexpr double kRefitNearTheMinimum = 1e-2;
// An entry that the plain step would carry across its limit stops this share
// of its room short of the limit.
constexpr double kPlainShareOfTheRoom = 0.99;
// The plain step kept inside the limits is taken when it keeps this share of
// the fall the linearised model expects of the whole step.
constexpr double kPlainStepKept = 0.99;
// A change of chi-square this share of it (or of the channel count, when
// chi-square is smaller) is negligible: an entry pressed against its limit
// that can change it by no more has settled, and may be put on the limit.
constexpr double kNegligibleShare = 1e-9;
// After a rejected trial, a step the limits shaped is no longer than this
// share of that trial's move.
constexpr double kRejectedShare = 0.25;

// Whether an entry has converged after a step that solved for a change
// `step` and, the limits applied, took it from `before` to `after`. A small
// solved step counts, and so does a small change that the limits let
// through: an entry held at a limit, whose step the limit takes back every
// time, has converged. An entry at exactly 0 has no size to measure a change
// against: it is judged by its absolute change, and has converged when the
// step leaves it at 0 (a Shirley term or an asymmetry pressed against a
// limit of 0). While the trial still lowers chi-square by more than a
// negligible share (`falling`), only a small solved step counts: a change
// is then small because a limit shortened the step to a hair of its length,
// not because the fit has come to rest, and counting it would end the round
// part of the way along the valley the fit is creeping down.
bool EntryConverged(double before, double after, double step, bool falling) {
  const double tolerance = std::fabs(kConvergedShare * before);
  if (std::fabs(step) <= tolerance) return true;
  if (falling) return false;
  const double change = std::fabs(after - before);
  return before == 0.0 ? change == 0.0 : change <= tolerance;
}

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

LevenbergMarquardt::LevenbergMarquardt(int variableCount, int lastChannel)
    : variables_(variableCount),
      gradient_(variableCount + 1, 0.0),
      step_(variableCount + 1, 0.0),
      derivatives_(variableCount + 1, 0.0),
      normal_(PackedSizeFor(variableCount) + 1, 0.0),
      normalSaved_(PackedSizeFor(variableCount) + 1, 0.0),
      old_(variableCount + 1, 0.0),
      best_(variableCount + 1, 0.0),
      curve_(std::max(lastChannel, 0) + 1, 0.0),
      active_(variableCount + 1, 0),
      held_(variableCount + 1, 0),
      dropped_(variableCount + 1, 0),
      hits_(variableCount + 1, 0),
      bending_(variableCount + 1, 0.0),
      chosen_(variableCount + 1, 0.0),
      candidate_(variableCount + 1, 0.0),
      onLimit_(variableCount + 1, 0.0),
      reflected_(variableCount + 1, 0.0) {}

FitStatistics LevenbergMarquardt::Evaluate(FitModel& model, const FitData& data, const double* p) {
  model.PrepareTrial(p);
  for (int x = data.first; x <= data.last; ++x) curve_[x] = model.Value(p, x);
  statistics = ComputeFitStatistics(curve_.data(), data.target, data.sigma, data.first, data.last,
                                    data.degreesUsed, data.countsFactor, 0.0);
  return statistics;
}

void LevenbergMarquardt::BuildSystem(FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  std::fill(gradient_.begin(), gradient_.end(), 0.0);
  std::fill(normal_.begin(), normal_.end(), 0.0);
  model.Linearise(p);
  // A linked entry takes its source's value after every step, so the model
  // moves with the source by both derivatives and with the linked entry on
  // its own not at all. Solved as a variable of its own, the linked entry
  // would take a share of the step that the limits then take back, and the
  // other entries' steps would count on it: the fit would creep and stop
  // short of the minimum.
  links_.clear();
  for (int k = 1; k <= P; ++k) {
    if (const int source = model.LinkSource(k)) links_.push_back({k, source});
  }
  double* d = derivatives_.data();
  double* normal = normal_.data();
  int* active = active_.data();
  for (int x = data.first; x <= data.last; ++x) {
    const double value = model.ValueAndDerivatives(p, x, d);
    for (const auto& [k, source] : links_) {
      d[source] += d[k];
      d[k] = 0.0;
    }
    const double inverseSigma = 1.0 / data.sigma[x];
    // Only the variables with a nonzero scaled derivative at this channel
    // take part: far from a peak its rows are zero and are skipped.
    int count = 0;
    for (int k = 1; k <= P; ++k) {
      const double scaled = d[k] * std::fabs(data.scale[k]) * inverseSigma;
      if (scaled != 0.0) {
        d[k] = scaled;
        active[count++] = k;
      }
    }
    const double r = (value - data.target[x]) * inverseSigma;
    for (int a = 0; a < count; ++a) {
      const int k = active[a];
      const double dk = d[k];
      gradient_[k] += dk * r;
      double* row = normal + k * (k - 1) / 2;
      for (int b = 0; b <= a; ++b) row[active[b]] += dk * d[active[b]];
    }
  }
  TieToMovingLimits(model, data, p);
  std::copy(normal_.begin(), normal_.end(), normalSaved_.begin());
}

void LevenbergMarquardt::TieToMovingLimits(const FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  ties_.clear();
  auto at = [this](int i, int j) -> double& {
    return normal_[SymmetricPackedIndex(i, j)];
  };
  // From the last entry down: an entry's limit moves with an earlier entry
  // (a linked peak's share with peak 1's ratio, a ratio with its share),
  // whose own tie is then judged with the later entries that follow it.
  for (int k = P; k >= 1; --k) {
    if (data.scale[k] == 0.0 || model.Linked(k) || !(gradient_[k] < 0.0)) continue;
    int toward = 0;
    double rate = 0.0;
    const double limit = model.MovingLimit(p, k, &toward, &rate);
    if (!std::isfinite(limit) || p[k] < limit || !(toward < k) || data.scale[toward] == 0.0) continue;
    // On the limit, k moves as the limit does: k = limit(toward). Its
    // column joins toward's at that rate (as a linked entry's joins its
    // source's), and it leaves the system; an entry tied to k follows
    // toward through it.
    const double kk = at(k, k), kt = at(k, toward);
    for (int j = 1; j <= P; ++j) {
      if (j != k && j != toward) at(toward, j) += rate * at(k, j);
    }
    at(toward, toward) += 2.0 * rate * kt + rate * rate * kk;
    gradient_[toward] += rate * gradient_[k];
    for (int j = 1; j <= P; ++j) at(k, j) = 0.0;
    gradient_[k] = 0.0;
    for (Tie& tie : ties_) {
      if (tie.toward != k) continue;
      tie.toward = toward;
      tie.rate *= rate;
    }
    ties_.push_back({k, toward, rate});
  }
}

void LevenbergMarquardt::KeepTiedEntriesOnTheirLimits(FitModel& model, double* p) const {
  if (ties_.empty()) return;
  // An entry's limit first, then those that move with it.
  for (auto tie = ties_.rbegin(); tie != ties_.rend(); ++tie) {
    int toward = 0;
    double rate = 0.0;
    p[tie->entry] = model.MovingLimit(p, tie->entry, &toward, &rate);
  }
  model.ApplyLimits(p);
}

bool LevenbergMarquardt::Solve(double lambda) {
  std::fill(held_.begin(), held_.end(), 0);
  return SolveHolding(lambda);
}

bool LevenbergMarquardt::SolveHolding(double lambda) {
  const int P = variables_;
  double* n = normal_.data();
  // Damped copy of the saved matrix, right-hand side -gradient.
  for (int k = 1; k <= P; ++k) {
    for (int j = 1; j < k; ++j) n[PackedIndex(k, j)] = normalSaved_[PackedIndex(k, j)];
    const double bend = bent_ && std::isfinite(bending_[k]) ? bending_[k] : 0.0;
    n[PackedIndex(k, k)] = normalSaved_[PackedIndex(k, k)] * (1.0 + lambda) + lambda + bend;
    step_[k] = -gradient_[k];
  }
  // A held entry leaves the system (zero row and column, unit diagonal, no
  // right-hand side): its step is 0 and the others are solved without it.
  for (int k = 1; k <= P; ++k) {
    // An entry on its limit to the last bit is held too.
    if (!held_[k] && !(bent_ && !std::isfinite(bending_[k]))) continue;
    for (int i = 1; i <= P; ++i) (i > k ? n[PackedIndex(i, k)] : n[PackedIndex(k, i)]) = 0.0;
    n[PackedIndex(k, k)] = 1.0;
    step_[k] = 0.0;
  }
  // Cholesky factorisation in place, column by column.
  for (int j = 1; j <= P; ++j) {
    if (j > 1) {
      for (int i = j; i <= P; ++i) {
        double sum = 0.0;
        for (int k = 1; k < j; ++k) sum += n[PackedIndex(i, k)] * n[PackedIndex(j, k)];
        n[PackedIndex(i, j)] -= sum;
      }
    }
    const double pivot = n[PackedIndex(j, j)];
    if (!(pivot > 0.0) || !std::isfinite(pivot)) return false;
    const double s = std::sqrt(pivot);
    for (int i = j; i <= P; ++i) n[PackedIndex(i, j)] /= s;
  }
  // Forward substitution L y = step, then back substitution L^T delta = y.
  auto divide = [](double value, double diagonal) { return diagonal != 0.0 ? value / diagonal : 0.0; };
  for (int i = 1; i <= P; ++i) {
    double sum = step_[i];
    for (int j = 1; j < i; ++j) sum -= n[PackedIndex(i, j)] * step_[j];
    step_[i] = divide(sum, n[PackedIndex(i, i)]);
  }
  for (int i = P; i >= 1; --i) {
    step_[i] = divide(step_[i], n[PackedIndex(i, i)]);
    for (int j = 1; j < i; ++j) step_[j] -= step_[i] * n[PackedIndex(i, j)];
  }
  for (int i = 1; i <= P; ++i) {
    if (!std::isfinite(step_[i])) return false;
  }
  return true;
}

void LevenbergMarquardt::HoldEntriesOnTheirLimits(const FitModel& model, bool solved) {
  const int P = variables_;
  std::fill(held_.begin(), held_.end(), 0);
  if (!solved && !SolveHolding(damping)) {
    std::fill(step_.begin(), step_.end(), 0.0);
    unsolved_ = true;
    return;
  }
  for (int pass = 0; pass < kProjectionPasses; ++pass) {
    bool held = false;
    const bool heightsHeld = !model.HeightsMayDrop();
    for (int k = 1; k <= P; ++k) {
      if (held_[k] || model.Linked(k) || step_[k] == 0.0) continue;
      const double room = model.RoomToLimit(old_.data(), k, step_[k] > 0.0);
      const bool overshoots = heightsHeld && model.KeptOffItsLimit(k) && step_[k] < 0.0 &&
                              kShareOfTheWayToTheLimit * room < kConvergedShare * -step_[k];
      if (room > 0.0 && !overshoots) continue;
      held_[k] = 1;
      held = true;
    }
    if (!held) {
      // Released: a held entry that the others' step, solved without it,
      // would now draw back inside its limit (the model's gradient after
      // the step points inward).
      if (!(lastFallShare_ < kNegligibleShare)) return;
      bool released = false;
      for (int k = 1; k <= P; ++k) {
        if (!held_[k] || model.Linked(k)) continue;
        double slope = gradient_[k];
        for (int j = 1; j <= P; ++j) slope += normalSaved_[SymmetricPackedIndex(k, j)] * step_[j];
        const bool upper = !(model.RoomToLimit(old_.data(), k, true) > 0.0);
        const bool lower = !(model.RoomToLimit(old_.data(), k, false) > 0.0);
        if ((upper && slope > 0.0) || (lower && slope < 0.0)) {
          held_[k] = 0;
          released = true;
        }
      }
      if (!released) return;
    }
    // A system that no longer solves leaves the entries where they are.
    if (!SolveHolding(damping)) {
      std::fill(step_.begin(), step_.end(), 0.0);
      unsolved_ = true;
      return;
    }
  }
}

void LevenbergMarquardt::ProjectStep(FitModel& model, double* p) {
  const int P = variables_;
  // The step was solved for as if every entry moved by its full share. An
  // entry that sits on a limit and whose step the limit takes back entirely
  // does not move, and the others must not count on its move: it is held
  // and the others are solved for again from the same damped matrix. A
  // few passes settle it; the limits hold after each of them. Linked
  // entries, which take peak 1's values, are left to the limit rules.
  for (int pass = 0; pass < kProjectionPasses; ++pass) {
    bool held = false;
    for (int k = 1; k <= P; ++k) {
      if (held_[k] || p[k] != old_[k] || step_[k] == 0.0 || model.Linked(k)) continue;
      held_[k] = 1;
      held = true;
    }
    if (!held) return;
    // A system that no longer solves keeps the limited full step.
    if (!SolveHolding(damping)) return;
    LimitedStep(model, p);
  }
}

void LevenbergMarquardt::LimitedStep(FitModel& model, double* p) {
  const int P = variables_;
  stepShare_ = 1.0;
  for (int k = 1; k <= P; ++k) p[k] = old_[k] + step_[k];
  model.ApplyLimits(p);
  // Cut entry by entry, a step that takes a height onto its floor keeps the
  // whole move of every other entry: where the height and a background
  // coefficient (or the line's shape) are nearly collinear, the others'
  // moves were solved for the height's and overshoot without it, and a line
  // left on its floor has no derivatives by its shape to come back with.
  // Such a step is shortened along its direction so that the height stops
  // short of its limit and every entry moves by the same share of its step.
  double share = 1.0;
  for (int k = 1; k <= P; ++k) {
    if (!model.KeptOffItsLimit(k) || step_[k] == 0.0 || p[k] == old_[k] + step_[k]) continue;
    const double reach = (p[k] - old_[k]) / step_[k];
    if (reach > kShortestShortenedStep || !model.HeightsMayDrop()) share = std::min(share, reach);
  }
  if (share == 1.0) return;
  stepShare_ = kShareOfTheWayToTheLimit * share;
  for (int k = 1; k <= P; ++k) p[k] = old_[k] + stepShare_ * step_[k];
  model.ApplyLimits(p);
}

void LevenbergMarquardt::PlainStepInside(const FitModel& model, double* p) {
  // An entry the plain step would carry onto a limit on which it would be
  // stuck stops just short of it instead: a Lorentz share put onto 0 sits
  // where its derivative is that of the width, and could not leave again.
  for (int k = 1; k <= variables_; ++k) {
    if (model.Linked(k) || step_[k] == 0.0 || !model.StuckOnLimit(k, step_[k] > 0.0)) continue;
    const double room = model.RoomToLimit(old_.data(), k, step_[k] > 0.0);
    if (!(room < std::fabs(stepShare_ * step_[k]))) continue;
    const double towards = step_[k] > 0.0 ? 1.0 : -1.0;
    p[k] = old_[k] + towards * kPlainShareOfTheRoom * std::max(room, 0.0);
  }
}

double LevenbergMarquardt::ShareToLimits(const FitModel& model, const double* x, const double* d,
                                         const std::vector<char>& skip,
                                         std::vector<char>* hits) const {
  double share = std::numeric_limits<double>::infinity();
  auto reachOf = [&](int k) {
    if (held_[k] || skip[k] || model.Linked(k) || d[k] == 0.0) return share;
    const double room = model.RoomToLimit(x, k, d[k] > 0.0);
    return std::isfinite(room) ? std::max(room, 0.0) / std::fabs(d[k]) : share;
  };
  for (int k = 1; k <= variables_; ++k) share = std::min(share, reachOf(k));
  if (hits != nullptr) {
    hits->assign(variables_ + 1, 0);
    if (std::isfinite(share)) {
      for (int k = 1; k <= variables_; ++k) (*hits)[k] = reachOf(k) <= share;
    }
  }
  return share;
}

double LevenbergMarquardt::PredictedFall(const double* p) const {
  // chi2(old + d) = chi2(old) + 2 g.d + d.N.d for the model linearised at
  // the accepted set (g the gradient, N the undamped normal matrix).
  double linear = 0.0, quadratic = 0.0;
  for (int k = 1; k <= variables_; ++k) {
    const double dk = p[k] - old_[k];
    if (dk == 0.0) continue;
    linear += gradient_[k] * dk;
    double offDiagonal = 0.0;
    for (int j = 1; j < k; ++j) offDiagonal += normalSaved_[PackedIndex(k, j)] * (p[j] - old_[j]);
    quadratic += dk * (2.0 * offDiagonal + normalSaved_[PackedIndex(k, k)] * dk);
  }
  return -(2.0 * linear + quadratic);
}

double LevenbergMarquardt::CurvatureProduct(const double* a, const double* r) const {
  double sum = 0.0;
  for (int k = 1; k <= variables_; ++k) {
    if (r[k] == 0.0) continue;
    double row = (std::isfinite(bending_[k]) ? bending_[k] : 0.0) * a[k];
    for (int j = 1; j <= variables_; ++j) {
      row += normalSaved_[SymmetricPackedIndex(k, j)] * a[j];
    }
    sum += row * r[k];
  }
  return sum;
}

double LevenbergMarquardt::ModelValue(const double* d) const {
  double linear = 0.0;
  for (int k = 1; k <= variables_; ++k) linear += gradient_[k] * d[k];
  return linear + 0.5 * CurvatureProduct(d, d);
}

double LevenbergMarquardt::ScaledLength(const double* d) const {
  double sum = 0.0;
  for (int k = 1; k <= variables_; ++k) sum += (normalSaved_[PackedIndex(k, k)] + 1.0) * d[k] * d[k];
  return std::sqrt(sum);
}

void LevenbergMarquardt::SetBendingTerms(const FitModel& model) {
  for (int k = 1; k <= variables_; ++k) {
    bending_[k] = 0.0;
    if (gradient_[k] == 0.0 || model.KeptOffItsLimit(k) || model.Linked(k)) continue;
    const double room = model.RoomToLimit(old_.data(), k, gradient_[k] < 0.0);
    // An entry on its limit is held by the step instead.
    if (room > 0.0 && std::isfinite(room)) bending_[k] = std::fabs(gradient_[k]) / room;
  }
}

void LevenbergMarquardt::MarkDroppedHeights(const FitModel& model) {
  // A height its step would take onto its floor within the first tenth of
  // the step is let go there, as the plain step does: a spurious line falls
  // in one step.
  std::fill(dropped_.begin(), dropped_.end(), 0);
  if (!model.HeightsMayDrop()) return;
  for (int k = 1; k <= variables_; ++k) {
    if (!model.KeptOffItsLimit(k) || held_[k] || step_[k] >= 0.0) continue;
    const double room = model.RoomToLimit(old_.data(), k, false);
    if (std::isfinite(room) && room / -step_[k] <= kShortestShortenedStep) dropped_[k] = 1;
  }
}

void LevenbergMarquardt::KeepHeightsOffTheirFloors(const FitModel& model, double* d) const {
  // A height the bounded step leaves a hair above its floor loses its
  // derivatives by its shape, and the Shirley and loss terms built from it
  // all but vanish: their coefficients then take huge steps that trade
  // against the height, and the fit settles where the line is gone. The
  // move is shortened as the limited step is, so that each height keeps a
  // tenth and every entry moves by the same share.
  double share = 1.0;
  for (int k = 1; k <= variables_; ++k) {
    if (!model.KeptOffItsLimit(k) || dropped_[k] || d[k] >= 0.0) continue;
    const double kept = kShareOfTheWayToTheLimit * model.RoomToLimit(old_.data(), k, false);
    if (-d[k] > kept) share = std::min(share, std::max(kept, 0.0) / -d[k]);
  }
  if (share == 1.0) return;
  for (int k = 1; k <= variables_; ++k) {
    if (!dropped_[k]) d[k] *= share;
  }
}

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

bool LevenbergMarquardt::OnTheLimit(const FitModel& model) const {
  // Far from a minimum a shortened step stops just inside the limit, so that
  // an entry thrown against it by a wild step keeps room to come back (put
  // onto it there, a Lorentz share of a line fitted to a neighbour's tail
  // stays on 1 and the fit ends in a far higher minimum). Near a minimum the
  // same rule makes the fit creep: an entry left a hair inside its limit
  // shortens every later step to that hair, and the fit crawls along the
  // valley until its trials run out. There the entry goes onto the limit,
  // where the next step holds it while it is pushed outward
  // (HoldEntriesOnTheirLimits) and lets it go as soon as it points inside.
  // A height stays inside, and so does the step while a height is held or
  // still (ShareToLimits marks those with the entries that meet the limit):
  // a line put onto its floor takes the fitted background's Shirley and loss
  // terms with it, and the fit collapses (from a start 2 eV off, chi-square
  // 49037 against 221).
  if (!(lastFallShare_ < kNearTheMinimum)) return false;
  for (int k = 1; k <= variables_; ++k) {
    if (hits_[k] && model.KeptOffItsLimit(k)) return false;
  }
  return true;
}

void LevenbergMarquardt::BoundedStep(FitModel& model, double* p) {
  const int P = variables_;
  const double* s = step_.data();
  MarkDroppedHeights(model);
  const double share = ShareToLimits(model, old_.data(), s, dropped_, &hits_);
  auto& best = chosen_;
  auto& cand = candidate_;
  if (share >= 1.0) {
    for (int k = 1; k <= P; ++k) best[k] = s[k];
  } else {
    // Shortened along its line to the first limit it meets (OnTheLimit:
    // onto it, or just inside it).
    const double interior = OnTheLimit(model) ? 1.0 : kInteriorShare;
    for (int k = 1; k <= P; ++k) best[k] = dropped_[k] ? 0.0 : interior * share * s[k];
    double bestValue = ModelValue(best.data());
    // Reflected: on to the limit, then on along the step for what is left
    // of its length with the entries marked in hits_ turned back: those
    // that met it and those no limit stops, so that only the entries still
    // short of a limit go on. (Turning back only the entries that met the
    // limit sends fits of a background fitted with the peaks from starts a
    // few eV off into collapsed minima, and stops more broad overlapping
    // fits above their minimum: background_offset_fit_test and
    // broad_overlap_fit_test in tests/fit.)
    for (int k = 1; k <= P; ++k) {
      const double sk = dropped_[k] ? 0.0 : s[k];
      cand[k] = share * sk;
      reflected_[k] = hits_[k] ? -sk : sk;
      onLimit_[k] = old_[k] + cand[k];
    }
    const double further =
        std::min(ShareToLimits(model, onLimit_.data(), reflected_.data(), dropped_, nullptr),
                 1.0 - share);
    if (further > 0.0) {
      const double curvature = CurvatureProduct(reflected_.data(), reflected_.data());
      double slope = CurvatureProduct(cand.data(), reflected_.data());
      for (int k = 1; k <= P; ++k) slope += gradient_[k] * reflected_[k];
      const double low = (1.0 - kInteriorShare) * further, high = kInteriorShare * further;
      const double along = curvature > 0.0 ? std::clamp(-slope / curvature, low, high)
                                           : (slope < 0.0 ? high : low);
      for (int k = 1; k <= P; ++k) cand[k] += along * reflected_[k];
      const double value = ModelValue(cand.data());
      if (value < bestValue) {
        bestValue = value;
        std::swap(best, cand);
      }
    }
    // The scaled gradient step: along -g over the bent diagonal, to the
    // model's minimum on that line, inside the limits and no longer than the
    // solved step.
    for (int k = 1; k <= P; ++k) {
      const double diagonal = normalSaved_[PackedIndex(k, k)] + bending_[k];
      const bool still = held_[k] || dropped_[k] || model.Linked(k) || !(diagonal > 0.0);
      reflected_[k] = still ? 0.0 : -gradient_[k] / diagonal;
    }
    double slope = 0.0;
    for (int k = 1; k <= P; ++k) slope += gradient_[k] * reflected_[k];
    if (slope < 0.0) {
      const double curvature = CurvatureProduct(reflected_.data(), reflected_.data());
      double along = curvature > 0.0 ? -slope / curvature : 1.0;
      along = std::min(along, kInteriorShare * ShareToLimits(model, old_.data(), reflected_.data(),
                                                              dropped_, nullptr));
      const double length = ScaledLength(reflected_.data());
      if (length > 0.0) along = std::min(along, ScaledLength(s) / length);
      for (int k = 1; k <= P; ++k) cand[k] = along * reflected_[k];
      if (ModelValue(cand.data()) < bestValue) std::swap(best, cand);
    }
    for (int k = 1; k <= P; ++k) {
      if (dropped_[k]) best[k] = s[k];
    }
  }
  // After a rejected trial the next is no longer than a quarter of it (in
  // the scaled length), as a trust region shrinks: the limits may have
  // chosen the same way again, however hard the step was damped.
  if (lastRejected_.size() == static_cast<std::size_t>(P) + 1) {
    for (int k = 1; k <= P; ++k) cand[k] = lastRejected_[k] - old_[k];
    const double cap = kRejectedShare * ScaledLength(cand.data());
    const double length = ScaledLength(best.data());
    if (length > cap && length > 0.0) {
      for (int k = 1; k <= P; ++k) best[k] *= cap / length;
    }
  }
  KeepHeightsOffTheirFloors(model, best.data());
  for (int k = 1; k <= P; ++k) p[k] = old_[k] + best[k];
  model.ApplyLimits(p);
}

void LevenbergMarquardt::TrialStep(FitModel& model, double* p) {
  unsolved_ = false;
  TrialStepWithin(model, p);
  KeepTiedEntriesOnTheirLimits(model, p);
}

void LevenbergMarquardt::TrialStepWithin(FitModel& model, double* p) {
  const int P = variables_;
  stepShare_ = 1.0;
  HoldEntriesOnTheirLimits(model, true);
  MarkDroppedHeights(model);
  if (ShareToLimits(model, old_.data(), step_.data(), dropped_, nullptr) >= 1.0) {
    // Inside the limits the model names: the step whole. The limits it does
    // not name act on the trial entry by entry, and an entry they take back
    // whole is held (ProjectStep).
    LimitedStep(model, p);
    ProjectStep(model, p);
    return;
  }
  // The plain step kept inside the limits, when that keeps nearly all of
  // the fall the model expects of the whole step: the limits then cost the
  // step little, as when a spurious line's shape runs out of range while
  // the line falls.
  for (int k = 1; k <= P; ++k) candidate_[k] = old_[k] + step_[k];
  const double wholeFall = PredictedFall(candidate_.data());
  LimitedStep(model, p);
  PlainStepInside(model, p);
  model.ApplyLimits(p);
  if (wholeFall > 0.0 && PredictedFall(p) >= kPlainStepKept * wholeFall) return;
  // Otherwise the limits would turn the step into one the solve did not
  // choose: a share of overlapping lines thrown from near one limit onto the
  // other, the others moving as if it had gone on. The step is solved again
  // with each limited entry's diagonal raised by |g| over its room toward
  // the limit -g points at, so that an entry close to the limit it is pushed
  // against moves little and one far from it is free, and then kept inside
  // the limits along its line (BoundedStep).
  bent_ = true;
  HoldEntriesOnTheirLimits(model, false);
  if (unsolved_) {
    bent_ = false;
    return;
  }
  BoundedStep(model, p);
  bent_ = false;
}

double LevenbergMarquardt::NegligibleChange(const FitData& data) const {
  const double channels = data.last - data.first + 1;
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  return kNegligibleShare * std::max(acceptedReducedChi2 * freedom, channels);
}

bool LevenbergMarquardt::ChiSquareFalls(const FitData& data, double negligible) const {
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  return (acceptedReducedChi2 - trialReducedChi2) * freedom > negligible;
}

bool LevenbergMarquardt::Pressed(const FitModel& model, int k) const {
  if (model.Linked(k) || step_[k] == 0.0) return false;
  const double room = model.RoomToLimit(old_.data(), k, step_[k] > 0.0);
  return std::isfinite(room) && std::fabs(step_[k]) >= room;
}

bool LevenbergMarquardt::SettledAgainstItsLimit(const FitModel& model, const double* p, int k,
                                                double negligible) const {
  if (p[k] == old_[k] || (p[k] > old_[k]) != (step_[k] > 0.0) || !Pressed(model, k)) return false;
  const double left = model.RoomToLimit(p, k, step_[k] > 0.0);
  return 2.0 * std::fabs(gradient_[k]) * std::max(left, std::fabs(p[k] - old_[k])) <= negligible;
}

void LevenbergMarquardt::PutPressedEntriesOnTheirLimits(FitModel& model, const FitData& data,
                                                        double* p) {
  const int P = variables_;
  std::copy(p, p + P + 1, candidate_.begin());
  bool moved = false;
  for (int k = 1; k <= P; ++k) {
    if (!Pressed(model, k)) continue;
    const bool up = step_[k] > 0.0;
    const double room = model.RoomToLimit(p, k, up);
    if (room <= 0.0) continue;
    candidate_[k] += up ? room : -room;
    moved = true;
  }
  if (!moved) return;
  model.ApplyLimits(candidate_.data());
  // Judged by the model linearised at the accepted set: the moves are the
  // last bits of room, where it holds.
  const double rise = PredictedFall(p) - PredictedFall(candidate_.data());
  if (rise <= NegligibleChange(data)) std::copy(candidate_.begin(), candidate_.end(), p);
}

bool LevenbergMarquardt::Accepted(const FitSettings& settings) const {
  return settings.acceptOnlySmaller ? trialReducedChi2 < acceptedReducedChi2
                                    : trialReducedChi2 <= acceptedReducedChi2;
}

// The loop is kept whole: its four states (loop head, solve, stop test, end
// of a round) hand on to each other through `next` in the order of the fit's
// steps, and share the round's trial and accepted chi-square, damping and
// keys; apart, each would need them all passed in and out.
FitOutcome LevenbergMarquardt::Run(FitModel& model, const FitData& data, double* p,
                                   const FitSettings& settings, const FitHooks& hooks) {
  const int P = variables_;
  round = 0;
  acceptedSteps = 0;
  rejectedTrials = 0;
  lastKey = 0;
  iteration = 0;
  damping = 1e-4;
  bent_ = false;
  lastRejected_.clear();
  lastFallShare_ = 1.0;
  model.PrepareStart(p);
  trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
  iteration += 1;
  // Set when rejected trials have driven the damping past all reason: no
  // step can improve the fit any more, and no further round is started.
  bool stalled = false;

  enum class Next { LoopHead, Solve, StopTest, RoundEnd };
  Next next = Next::LoopHead;
  while (true) {
    switch (next) {
      case Next::LoopHead: {
        damping *= 0.4;
        lastRejected_.clear();
        acceptedReducedChi2 = trialReducedChi2;
        std::copy(p, p + P + 1, best_.begin());
        if (iteration <= 1 && round == 0) {
          if (hooks.startQuestion && !hooks.startQuestion(p)) {
            // The window closed while the question waited: nothing is
            // stored into it, as when it closes during the run.
            if (hooks.windowClosed && hooks.windowClosed()) return FitOutcome::WindowClosed;
            if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(model, data, p));
            return FitOutcome::EvaluatedOnly;
          }
          // The iteration starts inside the limits: a start value outside
          // them (or a free share or height on the point 0) is brought in
          // as a step would be, and the start judged again.
          std::copy(p, p + P + 1, old_.begin());
          model.ApplyLimits(p);
          if (!std::equal(p, p + P + 1, old_.begin())) {
            model.PrepareStart(p);
            trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
            acceptedReducedChi2 = trialReducedChi2;
            std::copy(p, p + P + 1, best_.begin());
          }
        }
        if (hooks.acceptedStep) hooks.acceptedStep(p);
        BuildSystem(model, data, p);
        std::copy(p, p + P + 1, old_.begin());
        SetBendingTerms(model);
        next = Next::Solve;
        break;
      }
      case Next::Solve: {
        if (!Solve(damping)) {
          // A pivot that is not positive: damp harder and solve again from
          // the same matrix; past all reason the system is singular.
          damping *= 10.0;
          if (damping == 0.0) damping = 1e-7;
          if (damping > kSingularDamping || !std::isfinite(damping)) {
            if (hooks.singular) hooks.singular();
            std::copy(best_.begin(), best_.end(), p);
            trialReducedChi2 = acceptedReducedChi2;
            if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(model, data, p));
            return FitOutcome::Singular;
          }
          break;
        }
        TrialStep(model, p);
        if (unsolved_) {
          // A solve of the step with entries held failed: as a pivot that
          // is not positive, the step is damped harder and solved again. Its
          // zero step is no trial, and no sign that the fit has converged.
          std::copy(old_.begin(), old_.end(), p);
          damping = std::max(damping * kDampingRise, 4e-5);
          lastFallShare_ = 1.0;
          lastRejected_.clear();
          if (damping > kSingularDamping || !std::isfinite(damping)) {
            stalled = true;
            trialReducedChi2 = acceptedReducedChi2;
            next = Next::RoundEnd;
          }
          break;
        }
        if (lastFallShare_ < kRefitNearTheMinimum) RefitLinearEntries(model, data, p);
        trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
        // An entry the step presses against its limit approaches it by a
        // share of its room at every step, so its change never becomes small
        // against its size; it has converged when what it moved and what it
        // has left could change chi-square by a negligible share.
        const double negligible = NegligibleChange(data);
        const bool falling = ChiSquareFalls(data, negligible);
        // A trial in which no free entry moved tells nothing of rest: only
        // the entries whose solved step is small have converged.
        bool moved = false;
        for (int k = 1; k <= P && !moved; ++k) moved = data.scale[k] != 0.0 && p[k] != old_[k];
        convergedCount = 0;
        for (int k = 1; k <= P; ++k) {
          if (EntryConverged(old_[k], p[k], step_[k], falling || !moved) ||
              SettledAgainstItsLimit(model, p, k, negligible)) {
            ++convergedCount;
          }
        }
        iteration += 1;
        lastKey = hooks.afterTrial ? hooks.afterTrial(p, iteration) : 0;
        if (hooks.windowClosed && hooks.windowClosed()) return FitOutcome::WindowClosed;
        if (Accepted(settings)) {
          ++acceptedSteps;
          lastFallShare_ = acceptedReducedChi2 > 0.0
                               ? (acceptedReducedChi2 - trialReducedChi2) / acceptedReducedChi2
                               : 0.0;
        } else {
          ++rejectedTrials;
          lastRejected_.assign(p, p + P + 1);
        }
        next = Next::StopTest;
        break;
      }
      case Next::StopTest: {
        const bool notWorse = trialReducedChi2 <= acceptedReducedChi2;
        if ((iteration >= settings.iterationLimit && notWorse) || iteration > kMaxTrials ||
            lastKey == KeyEscape || convergedCount == P) {
          next = Next::RoundEnd;
        } else if (Accepted(settings)) {
          next = Next::LoopHead;
        } else {
          damping *= kDampingRise;
          if (damping == 0.0) damping = 1e-7;
          next = Next::Solve;
          // Steps damped this far change nothing: the accepted set is the
          // best the fit can reach, and the fit ends with it.
          if (damping > kSingularDamping || !std::isfinite(damping)) {
            stalled = true;
            next = Next::RoundEnd;
          }
        }
        break;
      }
      case Next::RoundEnd: {
        // A round that ends on a rejected trial keeps the best accepted set,
        // never the worse trial.
        if (!(trialReducedChi2 <= acceptedReducedChi2)) {
          std::copy(best_.begin(), best_.end(), p);
          trialReducedChi2 = acceptedReducedChi2;
        }
        // The entries the step presses against their limits end on them, so
        // that the error runs see them on their limits.
        PutPressedEntriesOnTheirLimits(model, data, p);
        if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(model, data, p));
        ++round;
        if (round < settings.fitRounds && lastKey != KeyEscape && !stalled) {
          iteration = 2;
          next = Next::LoopHead;
          break;
        }
        const int answer = hooks.finished ? hooks.finished(p) : 2;
        if (answer == 2) return FitOutcome::Finished;
        if (answer == 1) return FitOutcome::FitAgain;
        next = Next::StopTest;
        break;
      }
    }
  }
}

void BuildFitBackgroundBasis(const double* peakSum, int pointCount, int first, int last,
                             double energyStep, bool withTail, double* shirley, double* tougaard,
                             double* lossKernel) {
  for (int i = 0; i <= pointCount; ++i) {
    shirley[i] = 0.0;
    tougaard[i] = 0.0;
  }
  double running = 0.0;
  for (int i = last; i >= first; --i) {
    running += peakSum[i];
    shirley[i] = running;
  }
  if (!withTail || last < first) return;
  // Loss energy ((j - i) + 1) * step weights point j for point i.
  const int span = last - first;
  for (int offset = 0; offset <= span; ++offset)
    lossKernel[offset] = TougaardKernel((offset + 1) * energyStep, kDefaultTougaardC);
  const std::size_t length = static_cast<std::size_t>(span) + 1;
  TailSums(std::span<const double>(peakSum + first, length),
           std::span<const double>(lossKernel, length), std::span<double>(tougaard + first, length));
  for (int i = first; i <= last; ++i) tougaard[i] = 2866.0 * energyStep * tougaard[i];
}

}  // namespace sorvan
