// The loop of the Levenberg-Marquardt iteration (LevenbergMarquardt::Run):
// its states in the order of the fit's steps (the loop head, the solve and
// its trial, the stop test, the end of a round), and what they judge by: when
// a trial is accepted, when an entry has converged, and the entries put on
// their limits at the end of a round.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model_codes.h"
#include "fit/lm_fit.h"
#include "fit/lm_fit_tuning.h"

namespace sorvan {

namespace {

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

}  // namespace

double LevenbergMarquardt::ChiSquareMeasure(const FitData& data) const {
  const double channels = data.last - data.first + 1;
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  return std::max(acceptedReducedChi2 * freedom, channels);
}

double LevenbergMarquardt::NegligibleChange(const FitData& data) const {
  return kNegligibleShare * ChiSquareMeasure(data);
}

bool LevenbergMarquardt::ChiSquareFalls(const FitData& data, double from, double to) const {
  const double freedom = DegreesOfFreedom(data.first, data.last, data.degreesUsed);
  return (from - to) * freedom > NegligibleChange(data);
}

bool LevenbergMarquardt::ChangeCounts(const FitData& data, double change) const {
  return change > kPromisedShare * ChiSquareMeasure(data);
}

bool LevenbergMarquardt::ChiSquareFallCounts(const FitData& data, double from, double to) const {
  return ChangeCounts(data, (from - to) * DegreesOfFreedom(data.first, data.last, data.degreesUsed));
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

// What the states of one run share besides the iteration's members: the
// run's arguments, whether it stalled, and how it ended.
struct LevenbergMarquardt::RunState {
  FitModel& model;
  const FitData& data;
  double* p;
  const FitSettings& settings;
  const FitHooks& hooks;
  // Set when the damping has risen past all reason, through rejected trials
  // or failed solves with entries held: no step can improve the fit any
  // more, and no further round is started.
  bool stalled = false;
  // The reduced chi-square the present round started from, the accepted
  // steps before it, and whether its first trial (once judged) was misled:
  // the model linearised at the accepted set promised a fall that counts
  // (ChangeCounts), and chi-square rose by one instead.
  double roundStart = 0.0;
  int acceptedBefore = 0;
  bool firstTrialJudged = false;
  bool firstTrialMisled = false;
  FitOutcome outcome = FitOutcome::Finished;

  Next Ends(FitOutcome how) {
    outcome = how;
    return Next::End;
  }
};

FitOutcome LevenbergMarquardt::Run(FitModel& model, const FitData& data, double* p,
                                   const FitSettings& settings, const FitHooks& hooks) {
  RunState run{model, data, p, settings, hooks};
  round = 0;
  acceptedSteps = 0;
  rejectedTrials = 0;
  lastKey = 0;
  iteration = 0;
  damping = kStartingDamping;
  bent_ = false;
  lastRejected_.clear();
  limitsJudgedFor_.clear();
  builtAt_.clear();
  lastFallShare_ = 1.0;
  model.PrepareStart(p);
  trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
  run.roundStart = trialReducedChi2;
  iteration += 1;
  Next next = Next::LoopHead;
  while (next != Next::End) {
    switch (next) {
      case Next::LoopHead:
        next = LoopHead(run);
        break;
      case Next::Solve:
        next = SolveTrial(run);
        break;
      case Next::StopTest:
        next = StopTest(run);
        break;
      case Next::RoundEnd:
        next = RoundEnd(run);
        break;
      case Next::End:
        break;
    }
  }
  return run.outcome;
}

LevenbergMarquardt::Next LevenbergMarquardt::LoopHead(RunState& run) {
  const int P = variables_;
  FitModel& model = run.model;
  const FitData& data = run.data;
  double* p = run.p;
  const FitHooks& hooks = run.hooks;
  damping *= kDampingFall;
  lastRejected_.clear();
  slopeStepTried_ = false;
  acceptedReducedChi2 = trialReducedChi2;
  std::copy(p, p + P + 1, best_.begin());
  if (iteration <= 1 && round == 0) {
    if (hooks.startQuestion && !hooks.startQuestion(p)) {
      // The window closed while the question waited: nothing is stored into
      // it, as when it closes during the run.
      if (hooks.windowClosed && hooks.windowClosed()) return run.Ends(FitOutcome::WindowClosed);
      if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(model, data, p));
      return run.Ends(FitOutcome::EvaluatedOnly);
    }
    // The iteration starts inside the limits: a start value outside them (or
    // a free share or height on the point 0) is brought in as a step would
    // be, and the start judged again.
    std::copy(p, p + P + 1, old_.begin());
    model.ApplyLimits(p);
    if (!std::equal(p, p + P + 1, old_.begin())) {
      model.PrepareStart(p);
      trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
      acceptedReducedChi2 = trialReducedChi2;
      std::copy(p, p + P + 1, best_.begin());
    }
    // A line loaded collapsed far below a channel, whose curve no longer
    // moves with its width or position, starts a channel wide where that
    // lowers chi-square.
    if (WidenCollapsedLine(model, data, p)) {
      acceptedReducedChi2 = trialReducedChi2;
      std::copy(p, p + P + 1, best_.begin());
    }
  }
  if (hooks.acceptedStep) hooks.acceptedStep(p);
  if (!SystemBuiltFor(data, p)) BuildSystem(model, data, p);
  std::copy(p, p + P + 1, old_.begin());
  SetBendingTerms(model);
  return Next::Solve;
}

LevenbergMarquardt::Next LevenbergMarquardt::SolveTrial(RunState& run) {
  const int P = variables_;
  FitModel& model = run.model;
  const FitData& data = run.data;
  double* p = run.p;
  const FitHooks& hooks = run.hooks;
  if (!Solve(damping)) {
    // A pivot that is not positive: damp harder and solve again from the
    // same matrix; past all reason the system is singular.
    damping *= kDampingRise;
    if (damping == 0.0) damping = kLeastRisenDamping;
    if (damping > kSingularDamping || !std::isfinite(damping)) {
      if (hooks.singular) hooks.singular();
      std::copy(best_.begin(), best_.end(), p);
      trialReducedChi2 = acceptedReducedChi2;
      if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(model, data, p));
      return run.Ends(FitOutcome::Singular);
    }
    return Next::Solve;
  }
  TrialStep(model, p);
  if (unsolved_) {
    // A solve of the step with entries held failed: as a pivot that is not
    // positive, the step is damped harder and solved again. Its zero step is
    // no trial, and no sign that the fit has converged.
    std::copy(old_.begin(), old_.end(), p);
    damping = std::max(damping * kDampingRise, kLeastHeldStepDamping);
    lastFallShare_ = 1.0;
    lastRejected_.clear();
    if (damping > kSingularDamping || !std::isfinite(damping)) {
      run.stalled = true;
      trialReducedChi2 = acceptedReducedChi2;
      return Next::RoundEnd;
    }
    return Next::Solve;
  }
  if (lastFallShare_ < kRefitNearTheMinimum) RefitLinearEntries(model, data, p);
  trialReducedChi2 = Evaluate(model, data, p).unscaledReducedChiSquare;
  CountConvergedEntries(model, data, p);
  if (!run.firstTrialJudged) {
    run.firstTrialJudged = true;
    // A rise that counts: a fall that counts from the trial to the accepted set.
    run.firstTrialMisled = ChangeCounts(data, PredictedFall(p)) &&
                           ChiSquareFallCounts(data, trialReducedChi2, acceptedReducedChi2);
  }
  iteration += 1;
  lastKey = hooks.afterTrial ? hooks.afterTrial(p, iteration) : 0;
  if (hooks.windowClosed && hooks.windowClosed()) return run.Ends(FitOutcome::WindowClosed);
  if (Accepted(run.settings)) {
    ++acceptedSteps;
    lastFallShare_ = acceptedReducedChi2 > 0.0
                         ? (acceptedReducedChi2 - trialReducedChi2) / acceptedReducedChi2
                         : 0.0;
  } else {
    ++rejectedTrials;
    lastRejected_.assign(p, p + P + 1);
  }
  return Next::StopTest;
}

void LevenbergMarquardt::CountConvergedEntries(const FitModel& model, const FitData& data,
                                               const double* p) {
  const int P = variables_;
  // An entry the step presses against its limit approaches it by a share of
  // its room at every step, so its change never becomes small against its
  // size; it has converged when what it moved and what it has left could
  // change chi-square by a negligible share.
  const double negligible = NegligibleChange(data);
  const bool falling = ChiSquareFalls(data, acceptedReducedChi2, trialReducedChi2);
  // A trial in which no free entry moved tells nothing of rest: only the
  // entries whose solved step is small have converged.
  bool moved = false;
  for (int k = 1; k <= P && !moved; ++k) moved = data.scale[k] != 0.0 && p[k] != old_[k];
  convergedCount = 0;
  for (int k = 1; k <= P; ++k) {
    if (EntryConverged(old_[k], p[k], step_[k], falling || !moved) ||
        SettledAgainstItsLimit(model, p, k, negligible)) {
      ++convergedCount;
    }
  }
}

LevenbergMarquardt::Next LevenbergMarquardt::StopTest(RunState& run) {
  const bool notWorse = trialReducedChi2 <= acceptedReducedChi2;
  if ((iteration >= run.settings.iterationLimit && notWorse) || iteration > kMaxTrials ||
      lastKey == KeyEscape || convergedCount == variables_) {
    return Next::RoundEnd;
  }
  if (Accepted(run.settings)) return Next::LoopHead;
  damping *= kDampingRise;
  if (damping == 0.0) damping = kLeastRisenDamping;
  // Damped this hard, the solved steps hardly move: the slope step takes a
  // move the limits allow where its slopes promise a fall that counts.
  if (damping >= kGradientDamping && !slopeStepTried_) {
    slopeStepTried_ = true;
    std::copy(old_.begin(), old_.end(), run.p);
    if (StepAlongTheSlopes(run.model, run.data, run.p, false) != SlopeStep::None) return Next::LoopHead;
    std::copy(old_.begin(), old_.end(), run.p);
    trialReducedChi2 = acceptedReducedChi2;
  }
  // Steps damped this far change nothing: the accepted set is the best the
  // fit can reach, and the fit ends with it.
  if (damping > kSingularDamping || !std::isfinite(damping)) {
    run.stalled = true;
    return Next::RoundEnd;
  }
  return Next::Solve;
}

bool LevenbergMarquardt::FollowTheValley(RunState& run, bool probe) {
  const FitHooks& hooks = run.hooks;
  double* p = run.p;
  // Each of its trials is shown and the keys read as the loop's are: Esc or
  // a closed window stops it at the last set it took.
  int trials = 0;
  auto stop = [&](const double* trial) {
    ++trials;
    if (hooks.afterTrial) lastKey = hooks.afterTrial(trial, iteration);
    return lastKey == KeyEscape || (hooks.windowClosed && hooks.windowClosed());
  };
  const double reached = trialReducedChi2;
  std::copy(p, p + variables_ + 1, valleyStart_.begin());
  // The probe's one step is tried at dampings rising until it falls: a
  // single trial at the least damping overshoots where the valley bends (a
  // Doniach-Sunjic fit with the fitted background, its spike's kinked
  // position held, ended 1e-5 of chi-square above the minimum with a
  // line's area 1.2 % off).
  const int steps = probe ? 1 : std::numeric_limits<int>::max();
  double followed = SettleAround(run.model, run.data, p, 0, kValleyTrials, true, stop, false, steps);
  if (hooks.windowClosed && hooks.windowClosed()) return false;
  if (probe && lastKey != KeyEscape && ChiSquareFallCounts(run.data, reached, followed)) {
    followed = SettleAround(run.model, run.data, p, 0, kValleyTrials - trials, true, stop, false);
    if (hooks.windowClosed && hooks.windowClosed()) return false;
  }
  // Kept only where the loop crept: where the steps fell further than the
  // round's own trials did.
  if (std::isfinite(followed) && reached - followed > run.roundStart - reached) {
    trialReducedChi2 = followed;
  } else {
    std::copy(valleyStart_.begin(), valleyStart_.end(), p);
  }
  return true;
}

LevenbergMarquardt::Next LevenbergMarquardt::RoundEnd(RunState& run) {
  double* p = run.p;
  const FitHooks& hooks = run.hooks;
  // A round that ends on a rejected trial keeps the best accepted set, never
  // the worse trial.
  if (!(trialReducedChi2 <= acceptedReducedChi2)) {
    std::copy(best_.begin(), best_.end(), p);
    trialReducedChi2 = acceptedReducedChi2;
  }
  // The entries the step presses against their limits are put onto them
  // where the model linearised at the accepted set expects chi-square to
  // rise by a negligible share at most, so that the error runs see them on
  // their limits.
  PutPressedEntriesOnTheirLimits(run.model, run.data, p);
  // A round that ends where the iteration's own steps came to rest (every
  // entry converged, the damping past all reason, the trials run out) ends
  // after the slope step where the slopes there promise a move the
  // limits allow a fall of more than kPromisedShare of chi-square, and the
  // move finds one. A round ended by the iteration limit ends where its
  // trials took it.
  const bool atRest = convergedCount == variables_ || run.stalled || iteration > kMaxTrials;
  if (atRest && lastKey != KeyEscape && !slopeStepTried_) {
    slopeStepTried_ = true;
    acceptedReducedChi2 = trialReducedChi2;
    // Where the model's own derivatives had pointed uphill, the steps built
    // on them go on from the slope step within the round.
    const SlopeStep slope = StepAlongTheSlopes(run.model, run.data, p, true);
    if (slope == SlopeStep::OnCentralSlopes && iteration <= kMaxTrials) {
      run.stalled = false;
      return Next::LoopHead;
    }
    // The iteration's damping adds lambda to each diagonal in that entry's
    // own units, which holds a height in counts (a diagonal of 1e-5) to a
    // few counts a trial: along a narrow valley where heights must change by
    // thousands of counts (a line narrower than a channel narrowing as its
    // height rises, a doublet partner running further off) the rounds creep.
    // Where the round did not come to rest by its entries, or the slopes
    // found a fall, steps damped in proportion to each diagonal, and
    // corrected for the valley's bend, follow the valley from its end; their
    // set is kept where they lowered chi-square by more than the round's own
    // trials did, the loop creeping there. A round whose entries all
    // converged and whose slopes promise nothing can have crept as well (a
    // partner whose far tail stands in for the background, a line sampled
    // as a cusp, 0.1 % to 120 times above the minimum): where it fell by a
    // little (kCreepingShare), one such step is tried from its end first.
    const bool converged = slope == SlopeStep::None && convergedCount == variables_;
    const bool crept = ChiSquareFalls(run.data, run.roundStart, trialReducedChi2) &&
                       run.roundStart - trialReducedChi2 < kCreepingShare * run.roundStart;
    // A round at rest that took no step, whose first, least damped trial
    // rose by a share that counts where the model promised a fall that
    // counts, may have been misled by the model's derivatives: where
    // chi-square has a kink at an entry (a Doniach-Sunjic line sampled as a
    // spike, its position a hair off a channel), they point the other way
    // than chi-square's own slope, and every solved step climbs, down to a
    // damping past all reason (Doniach-Sunjic fits with the fitted
    // background ended 4e-3 of chi-square above the minimum, or 4e-5 and
    // 3e-4 above with a line's area 1 % and 8 % off the solver's). Where the
    // central slopes show such a kink, one valley step, the kinked entries
    // held, is tried from its end.
    const bool misled = converged && acceptedSteps == run.acceptedBefore && run.firstTrialMisled &&
                        AnyKinkedEntry(run.model, run.data, p);
    if ((!converged || crept || misled) && !FollowTheValley(run, converged)) {
      return run.Ends(FitOutcome::WindowClosed);
    }
  }
  if (hooks.roundEnd) hooks.roundEnd(p, Evaluate(run.model, run.data, p));
  ++round;
  if (round < run.settings.fitRounds && lastKey != KeyEscape && !run.stalled) {
    iteration = 2;
    run.roundStart = trialReducedChi2;
    run.acceptedBefore = acceptedSteps;
    run.firstTrialJudged = false;
    return Next::LoopHead;
  }
  const int answer = hooks.finished ? hooks.finished(p) : 2;
  if (answer == 2) return run.Ends(FitOutcome::Finished);
  if (answer == 1) return run.Ends(FitOutcome::FitAgain);
  // The loop goes on from its accepted set, whose system the valley's
  // steps left behind and the page may have changed the limits of.
  BuildSystem(run.model, run.data, old_.data());
  SetBendingTerms(run.model);
  return Next::StopTest;
}

}  // namespace sorvan
