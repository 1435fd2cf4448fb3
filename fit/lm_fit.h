// The Levenberg-Marquardt iteration of the peak fits: a damped Gauss-Newton
// step on a packed normal matrix with a Cholesky solve, trial judged by the
// reduced chi-square, rounds and stop tests. The model is pluggable (the peak
// models are in fit/peak_fit_models.h, the transmission fit's in
// fit/forward_difference_model.h), and the window work
// (redraws, caption, key poll, pages, storing) comes in through hooks, so the
// iteration itself runs on plain arrays and is tested without a window. Its
// system and solve are in fit/lm_fit.cpp, its loop in fit/lm_fit_run.cpp, its
// step under the limits in fit/lm_fit_limits.cpp, its step along the slopes
// where it comes to rest in fit/lm_fit_slope_step.cpp and the refit of its
// linear entries in fit/lm_fit_linear_refit.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "fit/chi_square.h"
#include "fit/peak_models.h"

namespace sorvan {

// A model fitted by the iteration. Variables are p[1..VariableCount()]
// (element 0 is unused), channels are the region first..last of the data.
class FitModel {
 public:
  virtual ~FitModel() = default;
  virtual int VariableCount() const = 0;
  // Called with the accepted parameters before the normal system is built
  // from them (a fitted background refreshes its peak-dependent terms here,
  // a numerical model may compute its whole Jacobian).
  virtual void Linearise(const double* /*p*/) {}
  // Model value at `channel` and its derivatives with respect to every
  // variable, written to derivatives[1..P] (all of them, zeros included).
  virtual double ValueAndDerivatives(const double* p, int channel, double* derivatives) = 0;
  // Called before the start values are evaluated (again where the limits
  // moved the start): a fitted background
  // builds the terms that follow the peaks (Shirley step, loss tail) from
  // the start peaks here, so that the start is judged on the whole model.
  virtual void PrepareStart(const double* /*p*/) {}
  // Called once before Value() is asked for the channels of a trial.
  virtual void PrepareTrial(const double* /*p*/) {}
  virtual double Value(const double* p, int channel) = 0;
  // Keeps the variables inside their limits after a step.
  virtual void ApplyLimits(double* p) = 0;
  // The entry whose value ApplyLimits gives entry k (a partner entry of
  // peaks 2..n linked to peak 1's), or 0 when k is a variable of its own.
  // The model's value moves with a linked entry only through that source:
  // the system takes the linked entry's derivative into the source's.
  virtual int LinkSource(int /*k*/) const { return 0; }
  bool Linked(int k) const { return LinkSource(k) != 0; }
  // Whether entry k is a peak's height: a step that would take it onto its
  // floor is shortened to keep a tenth of it (a line on its floor loses its
  // derivatives by its shape, and the background terms built from it
  // vanish), unless the step overshoots the floor tenfold, and the step is
  // not bent away from its floor.
  virtual bool KeptOffItsLimit(int /*k*/) const { return false; }
  // Whether a height whose step overshoots its floor tenfold may be let go
  // onto it. Not where coefficients are fitted of terms built from the
  // heights (a fitted background's free Shirley or loss term): their steps
  // were solved with the height's whole fall counted in, and on its floor
  // the height takes their terms with it, so that they would run off to
  // huge values with nothing left to weigh them.
  virtual bool HeightsMayDrop() const { return true; }
  // Whether the model at p is linear in entry k jointly with every other
  // entry it names so, the rest held, and ValueAndDerivatives gives its
  // derivative at any p without Linearise: a peak's height and the
  // polynomial background coefficients, whose best values for given shapes
  // follow from one linear solve (RefitLinearEntries).
  virtual bool LinearEntry(const double* /*p*/, int /*k*/) const { return false; }
  // Whether entry k, put onto its lower (or upper) limit, would sit where
  // the fit cannot see the way back: a Lorentz share on 0, where its
  // derivative is that of the width. The plain step stops such an entry
  // short of that limit.
  virtual bool StuckOnLimit(int /*k*/, bool /*up*/) const { return false; }
  // How far entry k of p may move up (or down) before a limit stops it;
  // infinity where no limit lies that way or the model names none (then
  // the limits act on the trial alone, entry by entry).
  virtual double RoomToLimit(const double* /*p*/, int /*k*/, bool /*up*/) const {
    return std::numeric_limits<double>::infinity();
  }
  // The upper limit of entry k at p where that limit moves with another
  // entry (infinity where none does): a doublet's partner share ratio may
  // rise to the ratio that takes the partner share to 1, which falls as the
  // share rises. `toward` names the entry it moves with and `rate` how it
  // moves with it (its derivative by that entry). An entry the fit presses
  // against such a limit is taken along it (LevenbergMarquardt::Tie).
  virtual double MovingLimit(const double* /*p*/, int /*k*/, int* /*toward*/, double* /*rate*/) const {
    return std::numeric_limits<double>::infinity();
  }
  // The lowest value one trial may take entry k to from the accepted set
  // `old` (minus infinity where none).
  virtual double StepFloor(const double* /*old*/, int /*k*/) const {
    return -std::numeric_limits<double>::infinity();
  }
  // The value of entry k that makes the line it widens `channels` wide (0
  // where k widens no line): a line collapsed far below a channel, whose
  // curve no longer changes with its width, is tried wider
  // (LevenbergMarquardt's slope step at a round's end).
  virtual double WidthEntryFor(const double* /*p*/, int /*k*/, double /*channels*/) const { return 0.0; }
  // Limits of the peak entries (0..N) and the scales (0..P) of a peak model;
  // kept by pointer, so they must outlive the fit.
  virtual void SetLimits(const double* /*lower*/, const double* /*upper*/, const double* /*scale*/) {}
  // Whether the loss term of a fitted background enters (free or not 0);
  // without it the tail, a correlation over the region, is not built.
  virtual void SetTailUsed(bool /*used*/) {}
};

// The data a fit runs against.
struct FitData {
  const double* target = nullptr;  // indexed by channel
  const double* sigma = nullptr;   // standard deviations, positive
  int first = 1;
  int last = 0;
  // Per variable (0..P): 0 held fixed, otherwise |scale| multiplies the
  // derivative (peak entries load as -1 free and +1 linked, a link counting
  // only on partner entries of peaks 2..n, LinkedPeakEntry; free background
  // terms load as +1).
  const double* scale = nullptr;
  double degreesUsed = 0;
  double countsFactor = 1;  // scans x dwell time in counts-per-second mode
};

struct FitSettings {
  // The value the trial counter must reach before a round may end on a trial
  // no worse than the accepted one; the counter counts the start evaluation
  // as 1 and restarts at 2 each later round.
  double iterationLimit = 2;
  int fitRounds = 2;
  // Fits with analytic derivatives accept a trial whose reduced chi-square
  // equals the accepted one; fits with forward-difference derivatives accept
  // only a smaller one (the stop test at the iteration limit still takes an
  // equal value).
  bool acceptOnlySmaller = false;
};

// The window's side of a fit. Every hook may be left empty.
struct FitHooks {
  // First pass of the first round: show the start and ask. Returns false to
  // evaluate the start values only (no step).
  std::function<bool(const double* p)> startQuestion;
  // Called with the accepted parameters before each system is built (redraw).
  std::function<void(const double* p)> acceptedStep;
  // After every trial: caption progress; returns the key read (27 = Esc) or 0.
  std::function<int(const double* p, double iteration)> afterTrial;
  // True when the window was closed while the fit ran: the fit ends at once
  // and nothing is stored.
  std::function<bool()> windowClosed;
  // End of a round (and of an evaluation only): the parameters to keep with
  // their statistics; draws and stores.
  std::function<void(const double* p, const FitStatistics& statistics)> roundEnd;
  // After the last round: 1 fit again, 2 done, any other answer goes on as
  // after a trial (the hook may change p). Empty: done.
  std::function<int(double* p)> finished;
  // The normal matrix could not be factorised even with heavy damping.
  std::function<void()> singular;
};

enum class FitOutcome {
  Finished,       // rounds done, the best parameters stored
  FitAgain,       // the finished page asked to fit again from fresh data
  EvaluatedOnly,  // the start values were evaluated and stored, no step made
  WindowClosed,   // a window was closed meanwhile: nothing stored
  Singular        // the system could not be solved: the best parameters stored
};

// The iteration with its workspace. The per-entry vectors are sized by the
// constructor; the refit's linear system, the lists of linked and tied
// entries and the set LimitsHold judged grow when first used.
class LevenbergMarquardt {
 public:
  LevenbergMarquardt(int variableCount, int lastChannel);

  FitOutcome Run(FitModel& model, const FitData& data, double* p, const FitSettings& settings,
                 const FitHooks& hooks);

  // Statistics of the model at p (the trial chi-square).
  FitStatistics Evaluate(FitModel& model, const FitData& data, const double* p);
  // Gradient and undamped packed normal matrix at p, in one pass over the
  // region: model and derivatives are evaluated together per channel. A
  // linked entry has no column of its own: its derivative is added to its
  // source's, which moves it.
  void BuildSystem(FitModel& model, const FitData& data, const double* p);
  // Damps the saved matrix with lambda and solves for the step. False when a
  // pivot is not positive.
  bool Solve(double lambda);

  // Results of the last step and trial, read by the callers and tests.
  const std::vector<double>& Gradient() const { return gradient_; }
  const std::vector<double>& NormalMatrixSaved() const { return normalSaved_; }

  double damping = 0;
  double trialReducedChi2 = 0;
  double acceptedReducedChi2 = 0;
  double iteration = 0;
  int round = 0;
  int convergedCount = 0;
  int acceptedSteps = 0;
  int rejectedTrials = 0;
  int lastKey = 0;
  FitStatistics statistics;

 private:
  // Run's loop goes from state to state in the order of the fit's steps: each
  // state is a member that returns the state that follows, and what the
  // states share beyond the members is in the run's RunState.
  struct RunState;
  enum class Next { LoopHead, Solve, StopTest, RoundEnd, End };
  // Damps less, takes the trial as the accepted set and builds its system;
  // at the first pass, asks at the start and brings the start inside the
  // limits.
  Next LoopHead(RunState& run);
  // Solves the damped system and judges its trial.
  Next SolveTrial(RunState& run);
  // Ends the round, goes on from an accepted trial or damps harder.
  Next StopTest(RunState& run);
  // Keeps and stores the best set, then starts the next round or asks what
  // follows the last.
  Next RoundEnd(RunState& run);
  // At a round's end, up to kValleyTrials trials from the run's set with
  // each diagonal damped in proportion to itself and each step corrected
  // for the valley's bend (SettleAround), each shown and Esc read as the
  // loop's trials are; with `probe`, one step first (its trials damped
  // harder until one falls, or the damping passes all reason), and the
  // others only where it lowered chi-square by a share that counts. The set
  // they reach is kept where they lowered chi-square by more than the
  // round's own trials did, else the round's end stays. The system is left
  // as the last of them built it, for the next round's loop head. False
  // when the window was closed meanwhile.
  bool FollowTheValley(RunState& run, bool probe);
  // Counts the entries that trial p leaves converged (convergedCount).
  void CountConvergedEntries(const FitModel& model, const FitData& data, const double* p);
  bool Accepted(const FitSettings& settings) const;
  // Solve with the entries marked in held_ kept where they are.
  bool SolveHolding(double lambda);
  // The trial of the solved step (see the architecture notes, "The step
  // under limits"): the step whole when it stays inside the limits; else
  // the plain step kept inside them entry by entry when that keeps nearly
  // all of the fall the linearised model expects; else the step solved
  // again in the scaling of bounded Newton methods and bounded along its
  // line (BoundedStep).
  void TrialStep(FitModel& model, double* p);
  // TrialStep before the entries tied to moving limits are put on them.
  void TrialStepWithin(FitModel& model, double* p);
  // Solves the step at the present damping and bending (unless `solved`:
  // it is, with nothing held), holds the entries that sit on a limit the
  // step pushes them against and solves the others again without them, for
  // at most kProjectionPasses passes; an entry that the last pass's step
  // still presses against its limit is left to the limits of the step.
  // Where the model does not let heights drop, a height whose step would
  // overshoot its floor by more than kShareOfTheWayToTheLimit/kConvergedShare
  // times its room is held too.
  void HoldEntriesOnTheirLimits(const FitModel& model, bool solved);
  // Whether an entry with `room` (RoomToLimit) left to a limit lies on it:
  // no room left.
  static bool OnItsLimit(double room) { return !(room > 0.0); }
  // Solves the trial again with the entries held that the limits took back
  // whole (for models that name no room to their limits).
  void ProjectStep(FitModel& model, double* p);
  // The old entries plus the step, kept inside the limits entry by entry; a
  // step that would take a height onto its floor is shortened along its
  // direction. Sets stepShare_.
  void LimitedStep(FitModel& model, double* p);
  // The plain step kept inside the limits (LimitedStep); an entry that would
  // land on a limit it would be stuck on (StuckOnLimit) stops just short of
  // it instead.
  void PlainStepInside(const FitModel& model, double* p);
  // Of the bent step that still leaves the limits: the best by the linearised
  // model of the step shortened to just inside the first limit it meets (onto
  // it near a minimum, OnTheLimit), reflected off that limit, and the scaled
  // gradient step. A height its step would take onto its floor within the first
  // tenth of the step goes onto it.
  void BoundedStep(FitModel& model, double* p);
  // Marks the heights the solved step takes onto their floor within the
  // first tenth of the step (dropped_), where the model lets them go.
  void MarkDroppedHeights(const FitModel& model);
  // Shortens the move d along its direction so that every height not let
  // go onto its floor keeps a tenth of its room above it.
  void KeepHeightsOffTheirFloors(const FitModel& model, double* d) const;
  // Solves the model's linear entries (FitModel::LinearEntry) at the trial
  // p, its other entries held: one linear least-squares solve, the entries
  // that sit on a limit left out, the solved move shortened along its
  // direction so that each keeps a tenth of its room.
  void RefitLinearEntries(FitModel& model, const FitData& data, double* p);
  // The share of the step d from x at which the first entry not held meets
  // its limit (infinity when none does); `hits` marks the entries that meet
  // it there together with every entry that no limit stops on the way
  // (held, left out, linked, still, or with no limit that way), `skip`
  // those left out.
  double ShareToLimits(const FitModel& model, const double* x, const double* d,
                       const std::vector<char>& skip, std::vector<char>* hits) const;
  // How much the model linearised at the accepted set expects chi-square to
  // fall from it to p (unscaled, in the units of the normal system).
  double PredictedFall(const double* p) const;
  // g.d + d.(N + C).d/2 of a move d: half the change of chi-square the
  // linearised model with the bending terms C expects.
  double ModelValue(const double* d) const;
  // a.(N + C).r
  double CurvatureProduct(const double* a, const double* r) const;
  // |d|, each entry scaled by the root of its diagonal plus 1.
  double ScaledLength(const double* d) const;
  // Sets the bending term of each limited entry but a height from the
  // gradient at the accepted set: |g_k| over its room toward the limit
  // -g_k points at (the affine scaling of bounded Newton methods).
  void SetBendingTerms(const FitModel& model);
  // Whether entry k, which the solved step takes to or past its limit, has
  // settled: its move from the accepted set and the room it has left can
  // change chi-square by a negligible share at most.
  bool SettledAgainstItsLimit(const FitModel& model, const double* p, int k,
                              double negligible) const;
  // Whether the solved step takes entry k to or past its limit.
  bool Pressed(const FitModel& model, int k) const;
  // What a change of chi-square is measured against: the accepted set's
  // chi-square (not reduced), or the channel count when that is larger (a
  // fit all but exact).
  double ChiSquareMeasure(const FitData& data) const;
  // A change of chi-square too small to count: kNegligibleShare (1e-9) of
  // ChiSquareMeasure.
  double NegligibleChange(const FitData& data) const;
  // Whether chi-square falls from reduced chi-square `from` to `to` by more
  // than a negligible change.
  bool ChiSquareFalls(const FitData& data, double from, double to) const;
  // Whether a change of chi-square (not reduced) counts: it is more than
  // kPromisedShare of ChiSquareMeasure, as a fall the slope step promises
  // must be.
  bool ChangeCounts(const FitData& data, double change) const;
  // Whether chi-square falls from reduced chi-square `from` to `to` by a
  // change that counts.
  bool ChiSquareFallCounts(const FitData& data, double from, double to) const;
  // Whether the step BoundedStep shortens at the first limit it meets takes
  // the entries that meet it (hits_) onto it rather than just inside it:
  // near a minimum, unless one of them is a height.
  bool OnTheLimit(const FitModel& model) const;
  // Raises each entry of trial p to the lowest value one trial may take it
  // to from the accepted set (FitModel::StepFloor).
  void KeepStepFloors(const FitModel& model, double* p) const;
  // What the slope step at an accepted set did (fit/lm_fit_slope_step.cpp).
  enum class SlopeStep {
    None,            // no allowed move promised a fall that counts, or none fell
    Taken,           // a collapsed line widened, the scaled-gradient step,
                     // or at a round's end the central slopes' step
                     // without the entries LeaveOutKinkedEntries leaves out
    OnCentralSlopes  // the step of central differences: the model's own
                     // derivatives had pointed uphill there, or left out
                     // a move off a limit that lowers chi-square
  };
  // The slope step at the accepted set p: a collapsed line tried wider, else
  // the projected scaled-gradient step with its line search where it
  // promises a fall that counts, along the model's gradient and along the
  // central slopes of chi-square, the lower taken (the central slopes are
  // skipped where the model's promise no fall and every entry on a limit is
  // held there, LimitsHold). At a round's end (`roundEnd`), where the
  // central slopes' step ends no lower than the model's, it is tried once
  // more without the entries at which chi-square has a kink (Kinked, or
  // chi-square rose on both sides of the central step), and taken where it
  // ends lower. A step taken leaves p at a lower chi-square (trialReducedChi2).
  SlopeStep StepAlongTheSlopes(FitModel& model, const FitData& data, double* p, bool roundEnd);
  // Sets to 0 the central slopes (slopes_, taken at the accepted set whose
  // system was last built) of the free entries at which chi-square has a
  // kink (Kinked), or rose on both sides of the central step
  // (risesBothWays_); true when there were any.
  bool LeaveOutKinkedEntries(const FitModel& model, const FitData& data);
  // A free line narrower than kCollapsedWidth of a channel tried a channel
  // wide, as it is and after the iteration's trials from there with its
  // width held (SettleAround); true when that lowered chi-square (p moved).
  bool WidenCollapsedLine(FitModel& model, const FitData& data, double* p);
  // In the widened set (settled_), every other line whose width is a ratio
  // to entry k's keeps the width it has at p, unless it is collapsed too.
  void KeepOtherLinesWidths(const FitModel& model, const FitData& data, const double* p, int k);
  // Up to `trialCap` damped trials of the iteration from x with entry k held
  // (none for 0; the others within their limits, as the loop's trials are),
  // each taken where it lowers chi-square, and no more trials once
  // `stepCap` were taken; x ends at the last one taken.
  // With `scaled`, each diagonal is damped by the damping times the largest
  // that diagonal has had in these trials (dampingScale_), as bounded
  // Levenberg-Marquardt codes scale it, in place of the loop's lambda added
  // in each entry's own units, each step is corrected for the bend of the
  // valley it follows (AccelerateStep), and the entries at which chi-square
  // has a kink are held (HoldKinkedEntries). `stopAfter`, where given, is
  // asked after every trial with its set and ends the trials when it answers
  // true.
  // Returns the reduced chi-square of x (unscaled, as the loop's), not
  // finite where x itself could not be judged. The loop's own state (its
  // damping, its last rejected trial, the share of its last fall, its
  // system at its accepted set, unless not `restoreSystem`) is left as it
  // was; the tries are no trials of the round.
  double SettleAround(FitModel& model, const FitData& data, double* x, int k, int trialCap, bool scaled,
                      const std::function<bool(const double*)>& stopAfter, bool restoreSystem,
                      int stepCap = std::numeric_limits<int>::max());
  // Holds (in settlingScale_) each free entry at which the model's slope
  // (the gradient of the system just built at x, whose reduced chi-square
  // is `value`) and the central slope of chi-square itself point opposite
  // ways by more than a negligible fall: chi-square has a kink there (a
  // Doniach-Sunjic line scaled to its largest channel, which changes with
  // its position), and a step the model solves along it climbs. True where
  // one was held.
  bool HoldKinkedEntries(FitModel& model, const FitData& data, const double* x, double value);
  // Whether the model's slope and chi-square's central slope point opposite
  // ways at the free entry k by more than a `negligible` fall (gradient_
  // and slopes_ taken at one set).
  bool Kinked(const FitModel& model, int k, double negligible) const;
  // Whether chi-square has a kink at any free entry of the accepted set p,
  // whose system was last built (its central slopes taken into slopes_).
  bool AnyKinkedEntry(FitModel& model, const FitData& data, const double* p);
  // The solved step of the valley's trial (step_) from old_, corrected for
  // the bend of the model along it by geodesic acceleration: the model's
  // second derivative along the step v, from its curve at old_ + h v, is
  // solved for with the same damped matrix into the acceleration a, and the
  // step becomes v + a / 2. Entries the step would carry past a limit are
  // held where they are and the step solved again without them; a step that
  // still crosses a limit, or whose probe does, is left as solved (the
  // limits shape it as any other). False where the correction is longer than
  // kAccelerationShare of the step (the trial is to be rejected).
  bool AccelerateStep(FitModel& model, const FitData& data);
  // Whether old_ + share * step_ lies within the limits; where it does not,
  // and `hold`, the entries it carries past them are marked held.
  bool StepWithinLimits(FitModel& model, double share, bool hold);
  // The rows of the Jacobian (scaled by 1/sigma, linked entries joined to
  // their sources) that BuildSystem keeps while `scaledDamping_`, one of
  // P + 1 per channel of the region; `jacobianKept_` where they are those of
  // the system last built (no entry tied to a moving limit).
  std::vector<double> jacobian_;
  bool jacobianKept_ = false;
  // The curve at the valley's set (by channel, as curve_) and at
  // AccelerateStep's probe; the step as solved, its step v, J^T r'' (which
  // trades places with the gradient for the acceleration's solve), and the
  // set StepWithinLimits judged, with the limits applied.
  std::vector<double> curveHere_, curveAhead_, solvedStep_, velocity_, bendGradient_, ahead_;
  // The set and the scales the system was last built for (none at a run's
  // start): a loop head at that set builds no other (the valley's first
  // system, at the round's end, serves the next round).
  std::vector<double> builtAt_, builtScale_;
  bool SystemBuiltFor(const FitData& data, const double* p) const;
  // The diagonals that scale the damping while `scaledDamping_`.
  std::vector<double> dampingScale_;
  bool scaledDamping_ = false;
  // The set a round ended at, kept while the valley is followed from it.
  std::vector<double> valleyStart_;
  // The set SettleAround works from, its trial, the scales with its held
  // entry 0, and the loop's accepted set and last rejected trial kept.
  std::vector<double> settled_, settlingTrial_, settlingScale_, keptOld_, keptRejected_;
  // The projected scaled-gradient step of gradient g (half the slope of
  // chi-square, as gradient_) from x: its direction is left in reflected_;
  // `fall` is what chi-square falls by at its best length by the linearised
  // model, 0 where that is negligible.
  struct GradientStep {
    double fall = 0.0, slope = 0.0, curvature = 0.0;
  };
  GradientStep ScaledGradientStep(const FitModel& model, const FitData& data, const double* x,
                                  const std::vector<double>& g);
  // That step with its line search from p; true when chi-square fell.
  bool SearchAlong(FitModel& model, const FitData& data, double* p, const std::vector<double>& g,
                   const GradientStep& step);
  // Half the slope of chi-square at p, whose reduced chi-square is
  // `reducedChi2`, by central differences (one-sided at a limit), into
  // slopes_; into risesBothWays_, whether chi-square rose on both sides.
  void CentralGradient(FitModel& model, const FitData& data, const double* p, double reducedChi2);
  std::vector<double> slopes_;
  std::vector<char> risesBothWays_;
  // Chi-square (not reduced) with entry k of p set to `value` and the
  // limits applied, and how far the limits let the entry move; where they
  // took the move back whole, a move of 0 and nothing judged.
  std::pair<double, double> ChiSquareWith(FitModel& model, const FitData& data, const double* p, int k,
                                          double value);
  // Whether every free entry on a limit at the accepted set p is held there
  // by chi-square itself: a step of kCentralStep inward raises it, or
  // lowers it by no more than a negligible share.
  bool LimitsHold(FitModel& model, const FitData& data, const double* p);
  // The set LimitsHold last judged (none at the start of a run) and its
  // verdict.
  std::vector<double> limitsJudgedFor_;
  bool limitsHeld_ = false;
  // The set the model's gradient step reached, while the central one is
  // tried.
  std::vector<double> found_;
  // Evaluates `candidate` (one trial); takes it into p when chi-square falls
  // by at least kArmijoShare of `linearFall`.
  bool TakeIfLower(FitModel& model, const FitData& data, double* p, const double* candidate,
                   double linearFall);
  // Whether the slope step was tried at the present accepted set.
  bool slopeStepTried_ = false;
  // At the end of a round, puts the entries that the step presses against
  // their limits onto them, unless chi-square would rise by more than a
  // negligible share.
  void PutPressedEntriesOnTheirLimits(FitModel& model, const FitData& data, double* p);
  int variables_;
  std::vector<double> gradient_, step_, derivatives_, normal_, normalSaved_, old_, best_, curve_;
  std::vector<int> active_;
  // The linear entries RefitLinearEntries solves, their system (row by row,
  // the lower triangle), right-hand side (then the move) and one channel's
  // scaled derivatives.
  std::vector<int> linear_;
  std::vector<double> linearSystem_, linearMove_, linearColumn_;
  // The linked entries of the last system built, each with its source.
  std::vector<std::pair<int, int>> links_;
  // An entry pressed against a limit that moves with another entry, taken
  // along it: its derivative joins that entry's column at the rate the
  // limit moves, and each trial puts it on the limit again.
  struct Tie {
    int entry, toward;
    double rate;
  };
  std::vector<Tie> ties_;
  // Ties the entries of the system just built that sit on a moving limit
  // (FitModel::MovingLimit) the gradient presses them against.
  void TieToMovingLimits(const FitModel& model, const FitData& data, const double* p);
  // Puts the tied entries of trial p on their limits.
  void KeepTiedEntriesOnTheirLimits(FitModel& model, double* p) const;
  std::vector<char> held_, dropped_, hits_;
  // Added to the damped diagonal while `bent_`.
  std::vector<double> bending_;
  bool bent_ = false;
  // Scratch of BoundedStep and the last rejected trial (empty after an
  // accepted one).
  std::vector<double> chosen_, candidate_, onLimit_, reflected_, lastRejected_;
  // Set when a solve of the trial's step with entries held failed.
  bool unsolved_ = false;
  // The share of its step every entry took when a height's limit shortened
  // the step (1 when not).
  double stepShare_ = 1.0;
  // The share of chi-square the last accepted step took off (1 before the
  // first one of a run).
  double lastFallShare_ = 1.0;
};

// Whether entry k of a peak fit vector of peakCount peaks is linked: a
// partner entry (offsets 1, 3, 5, 7, 9) of peaks 2..n whose scale is +1.
inline bool LinkedPeakEntry(const double* scale, int peakCount, int k) {
  return scale != nullptr && k > 10 && k <= 10 * peakCount && (k - 1) % 2 == 1 &&
         scale[k] == 1.0;
}
// The entry of peak 1 that a linked entry k takes its value from; 0 when k is
// not linked.
inline int LinkedPeakSource(const double* scale, int peakCount, int k) {
  return LinkedPeakEntry(scale, peakCount, k) ? (k - 1) % 10 + 1 : 0;
}

// Packed lower triangle: element (k, j), 1 <= j <= k, at k(k-1)/2 + j.
inline int PackedIndex(int k, int j) { return k * (k - 1) / 2 + j; }
inline int PackedSizeFor(int variables) { return variables * (variables + 1) / 2; }
// Element (i, j) of a packed symmetric matrix (PackedIndex), in either order.
inline int SymmetricPackedIndex(int i, int j) { return i >= j ? PackedIndex(i, j) : PackedIndex(j, i); }

}  // namespace sorvan
