// The step of the Levenberg-Marquardt iteration under the limits of its
// entries (see the architecture notes, "The step under limits"): entries held
// on a limit they are pushed against, the plain step kept inside the limits,
// and the bent step bounded along its line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/lm_fit_tuning.h"

namespace sorvan {

void LevenbergMarquardt::TrialStep(FitModel& model, double* p) {
  unsolved_ = false;
  TrialStepWithin(model, p);
  KeepStepFloors(model, p);
  KeepTiedEntriesOnTheirLimits(model, p);
}

void LevenbergMarquardt::KeepStepFloors(const FitModel& model, double* p) const {
  for (int k = 1; k <= variables_; ++k) p[k] = std::max(p[k], model.StepFloor(old_.data(), k));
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
      if (!OnItsLimit(room) && !overshoots) continue;
      held_[k] = 1;
      held = true;
    }
    if (!held) {
      // Released, once the last accepted step lowered chi-square by less
      // than kNegligibleShare of it: a held entry that the others' step,
      // solved without it, would now draw back inside its limit (the
      // model's gradient after the step points inward).
      if (!(lastFallShare_ < kNegligibleShare)) return;
      bool released = false;
      for (int k = 1; k <= P; ++k) {
        if (!held_[k] || model.Linked(k)) continue;
        double slope = gradient_[k];
        for (int j = 1; j <= P; ++j) slope += normalSaved_[SymmetricPackedIndex(k, j)] * step_[j];
        const bool upper = OnItsLimit(model.RoomToLimit(old_.data(), k, true));
        const bool lower = OnItsLimit(model.RoomToLimit(old_.data(), k, false));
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

}  // namespace sorvan
