// The numbers that tune the Levenberg-Marquardt iteration (fit/lm_fit.h):
// its damping, its stop test, the shares by which its steps keep to the
// limits and its slope step. Its files (fit/lm_fit_run.cpp,
// fit/lm_fit_limits.cpp, fit/lm_fit_linear_refit.cpp,
// fit/lm_fit_slope_step.cpp) take them from here.
#pragma once

namespace sorvan {

// The damping a run starts from; each accepted set's first solve takes
// kDampingFall of the damping before.
inline constexpr double kStartingDamping = 1e-4;
inline constexpr double kDampingFall = 0.4;
// A damping of 0 that must rise becomes this; a step whose solve with
// entries held failed is damped at least this hard.
inline constexpr double kLeastRisenDamping = 1e-7;
inline constexpr double kLeastHeldStepDamping = 4e-5;
// Damping beyond this gives up: where the solve still fails, the system is
// singular; where trials are still rejected, or solves with entries held
// still fail, the round ends as stalled and no further round starts.
inline constexpr double kSingularDamping = 1e16;
// A round ends whatever the limit after this many trials.
inline constexpr double kMaxTrials = 199;
// An entry has converged when a step changed it by at most this share of
// its value. Where the model does not let heights drop, a height whose step
// would overshoot its floor by more than kShareOfTheWayToTheLimit over this
// share times its room is held as if on its limit.
inline constexpr double kConvergedShare = 1e-5;
// A rejected trial is retried with the damping this many times higher.
inline constexpr double kDampingRise = 10.0;
// Solves of one trial with the entries that sit on a limit held.
inline constexpr int kProjectionPasses = 3;
// A step that would take a height the model keeps off its limit onto that
// limit is shortened along its direction to this share of the way there, so
// that the height keeps a tenth of what it would lose.
inline constexpr double kShareOfTheWayToTheLimit = 0.9;
// A height that its step would take onto the limit within this share of the
// step is close enough to lie on it: where the model lets heights drop
// (HeightsMayDrop), shortening the whole step for it would all but stop the
// others, so it is limited as every other entry; where it does not, the
// step is shortened for it all the same.
inline constexpr double kShortestShortenedStep = 0.1;
// A step shortened at a limit stops this share of the way there (as bounded
// trust-region methods do), so that the entry keeps room to come back.
inline constexpr double kInteriorShare = 0.995;
// Once the last accepted step lowered chi-square by less than this share of
// it, the fit is near a minimum: a step shortened at a limit takes the
// entries that meet it onto it, unless a height meets it or is held,
// dropped or not moving (OnTheLimit); then the step stays just inside.
inline constexpr double kNearTheMinimum = 1e-3;
// Once the last accepted step lowered chi-square by less than this share of
// it, every trial's linear entries are solved at its shapes
// (RefitLinearEntries). Earlier, with the shapes still far off, the best
// heights for them can put a line that has yet to reach its place onto its
// floor, from which its shape has no derivatives to bring it back (a ten-line
// start then ended at chi-square 1300 against 481).
inline constexpr double kRefitNearTheMinimum = 1e-2;
// An entry the model calls stuck on a limit (StuckOnLimit) that the plain
// step or the slope step's line search would carry onto that limit moves
// this share of its room toward it: it stops 1 % of its room short.
inline constexpr double kPlainShareOfTheRoom = 0.99;
// The plain step kept inside the limits is taken when it keeps this share of
// the fall the linearised model expects of the whole step.
inline constexpr double kPlainStepKept = 0.99;
// A change of chi-square this share of it (or of the channel count, when
// chi-square is smaller) is negligible: an entry pressed against its limit
// that can change it by no more has settled, and may be put on the limit.
// It is also the fall, as a share of chi-square, below which
// HoldEntriesOnTheirLimits releases held entries.
inline constexpr double kNegligibleShare = 1e-9;
// After a rejected trial, a step the limits shaped is no longer than this
// share of that trial's move.
inline constexpr double kRejectedShare = 0.25;

// The slope step (fit/lm_fit_slope_step.cpp): where the projected scaled
// gradient step promises to lower chi-square by more than this share of it
// (or of the channel count, when that is larger), a round that came to rest
// (every entry converged, stalled, or out of trials, and not ended by Esc)
// tries that step once before it ends, and a damping of kGradientDamping or
// more tries it once per accepted set. A round ended by the iteration limit
// does not. A change of chi-square by more than this share counts elsewhere
// too (ChangeCounts): a valley step tried from a round at rest is followed
// on only where it fell by that much, and a round's first trial was misled
// where the model promised such a fall and chi-square rose by as much.
inline constexpr double kPromisedShare = 1e-6;
inline constexpr double kGradientDamping = 1e10;
// Its line search: a step is taken when chi-square falls by this share of
// the fall the gradient promises for it; else it is shortened by the factor,
// this many times at most.
inline constexpr double kArmijoShare = 1e-4;
inline constexpr double kSlopeStepBacktrack = 0.25;
inline constexpr int kSlopeStepTries = 12;
// The step of its central differences, this share of each entry (or of 1
// for an entry at 0).
inline constexpr double kCentralStep = 1e-6;
// A line narrower than this share of a channel is collapsed: its curve is
// the spike at its nearest channel, whatever its width.
inline constexpr double kCollapsedWidth = 0.05;
// A collapsed line tried a channel wide is judged after at most this many
// trials of the iteration from there with its width held: the other
// entries were fitted to the spike, and at their values the wider line
// lies far above it even where, fitted with them, it falls far below.
inline constexpr int kSettlingTrials = 20;
// The trials of the steps damped in proportion to each diagonal that
// follow a narrow valley from a round's end (FollowTheValley), as many as a
// round of the iteration's own.
inline constexpr int kValleyTrials = 199;
// A round that came to rest with every entry converged and no slope step,
// yet lowered chi-square by more than a negligible share and by less than
// this share of where it started, may have crept a little way along such a
// valley (a round from far off falls by more, one at a minimum by nothing):
// one of those steps is tried from its end, and the valley followed where
// it falls by a share that counts (kPromisedShare).
inline constexpr double kCreepingShare = 1e-2;
// Each of those steps is corrected for the valley's bend (geodesic
// acceleration): the model's second derivative along the step is taken from
// its curve kAccelerationProbe of the step out, and the step is solved again
// for it. A correction longer than kAccelerationShare of the step, measured
// in the damping's scale, rejects the step untried and damps the next one
// harder, as a trial that does not fall is: the valley bends too sharply
// for a step that long. The untried step is no trial of the valley's.
inline constexpr double kAccelerationProbe = 0.1;
inline constexpr double kAccelerationShare = 0.75;

}  // namespace sorvan
