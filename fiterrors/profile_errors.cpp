// Parameter errors from a chi-square profile (see profile_errors.h).
#include "fiterrors/profile_errors.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "display/run_redraws.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/window_fit.h"
#include "fiterrors/error_model.h"
#include "fiterrors/error_run.h"
#include "fiterrors/error_table.h"
#include "fiterrors/hessian_errors.h"
#include "fiterrors/pages/progress_page.h"
#include "platform/surfaces.h"

namespace sorvan {

namespace {


// The step of the first estimate: a relative step of the value, 1e-4 for a
// zero entry.
double FirstEstimateStep(double value) {
  const double h = value * 1e-4;
  return h == 0 ? 1e-4 : std::fabs(h);
}

// First estimates of the errors from the diagonal of the Hessian of
// chi-square, H(k) = [C(+k) - 2 C0 + C(-k)] / h_k^2 by central second
// differences summed channel by channel from the changes of the weighted
// residuals, measured along every entry, fixed ones too (the stored matrix
// keeps their curvature); e(k) = sqrt(2 / H(k)) for every entry with
// s_k != 0 (0 for the others). A zero curvature counts as 1e-4. A free
// entry's negative curvature (chi-square bending down along it) makes the
// diagonal not positive definite: the diagonal of the fit's normal matrix,
// 2 sum_c J_k(c)^2 with J_k the central difference of the residuals from the
// same steps, takes its place, and `fellBack` says so. False when the
// estimate of a free entry is not a finite number (the window's model gives
// no residuals there).
bool FirstEstimates(int w, int P, const double* s, std::vector<double>& H, std::vector<double>& e,
                    bool& fellBack) {
  double* x = G.FitVector.begin();
  // Each step builds again only the peak (or background) that it moved.
  ErrorModel model(w);
  const ResidualsAt residuals = [&model](const double* at, std::vector<double>& r) {
    return model.Residuals(at, r);
  };
  std::vector<double> r0, normal(P + 1, 0.0);
  residuals(x, r0);
  H.assign(P + 1, 0.0);
  e.assign(P + 1, 0.0);
  fellBack = false;
  for (int k = 1; k <= P; ++k) {
    const double h = FirstEstimateStep(x[k]);
    const SingleStep step = MeasureSingleStep(x, k, h, residuals, r0);
    double squares = 0;
    for (double j : step.slope) squares += j * j;
    H[k] = step.secondDifference / (h * h);
    normal[k] = 2 * squares;
    if (H[k] < 0 && s[k] != 0) fellBack = true;
  }
  if (fellBack) H = normal;
  for (int k = 1; k <= P; ++k) {
    if (H[k] == 0) H[k] = 1e-4;
    if (s[k] == 0) continue;
    const double variance = s[k] * 2 / H[k];
    if (!(variance >= 0) || !std::isfinite(variance)) return false;
    e[k] = std::sqrt(variance);
  }
  return true;
}

// Whether the fit itself keeps fit vector x (entries 1..P) where it is: the
// bounds of w's fit, with the fit's own scales (`scales`, no entry held),
// move no entry. A refit holds its entry wherever the walk puts it: below
// the floor the fit keeps a width at, or off the peak 1 entry that a linked
// entry copies. Such a set is no fit of the window's model (a fit from it
// goes straight back), however low its chi-square.
bool KeptByTheFit(int w, const double* x, int P, const std::vector<double>& scales) {
  std::vector<double> bounded(x, x + P + 1);
  ApplyFitBounds(w, bounded.data(), G.FitLowerLimits.begin(), G.FitUpperLimits.begin(), scales.data());
  for (int k = 1; k <= P; ++k) {
    if (std::fabs(bounded[k] - x[k]) > 1e-9 * std::max(1.0, std::fabs(x[k]))) return false;
  }
  return true;
}

// Failed: the refit could not be made (a singular system, a region too
// small); the run ends there and says so once.
enum class Refit { Done, Stopped, WindowClosed, Failed };

// The user's fit settings, put back at every way out of a run (and out of
// batch use).
struct UserFitSettings {
  double iterationLimit = G.IterationLimit;
  Int32 fitRounds = G.FitRounds;
  void Restore() const {
    G.IterationLimit = iterationLimit;
    G.FitRounds = fitRounds;
    G.BatchMode = BatchInteractive;
    G.FitDisplayPass = 0;
  }
};

// First estimates into the window's tables: the diagonal of the Hessian and
// the errors e(k). This phase cannot be stopped. False when the estimate
// failed (the window was told so).
bool StoreFirstEstimates(int w, int P, const std::vector<double>& s, std::vector<double>& e) {
  WindowRecord& win = Win[w];
  std::vector<double> H;
  bool fellBack = false;
  const bool estimated = FirstEstimates(w, P, s.data(), H, e, fellBack);
  win.ErrorsFromNormalMatrix = fellBack ? 1 : 0;
  for (int i = 1; i <= P; ++i)
    for (int k = 1; k <= P; ++k) win.HessianMatrix(i, k) = i == k ? H[i] : 0.0;
  win.HessianValid = 1;
  if (!estimated) {
    EstimationFailed(w);
    return false;
  }
  for (int k = 1; k <= P; ++k) win.ParamErrors(k, k) = e[k];
  LinkedEntriesTakeTheirSourcesErrors(w);
  return true;
}

// The profiles of the free entries: each held in turn and walked up and down
// in steps of its first estimate, refitting the others, while chi-square
// stays below C0 + 1. Keeps the best set that any refit found.
class ProfileWalk {
 public:
  // `linkScales`: the signed scales before any entry is held, with which a
  // better set must be one the fit keeps.
  ProfileWalk(int w, int P, bool wasOpen, double c0, const std::vector<double>& x0,
              const std::vector<double>& s, const std::vector<double>& e, std::vector<double> linkScales)
      : w_(w), P_(P), wasOpen_(wasOpen), c0_(c0), x0_(x0), s_(s), e_(e), best_(c0), bestSet_(x0),
        linkScales_(std::move(linkScales)) {}

  // Every peak entry (partner entries only for a doublet window), then the
  // fitted background's; stops at the first profile that ends the run.
  Refit Run() {
    const int N = 10 * Win[w_].PeakCount;
    const int step = IsDoubletWindow(w_) ? 1 : 2;
    bool goOn = true;
    for (int k = 1; k <= N && goOn; k += step) {
      AdvanceProgress(step);
      goOn = Profile(k);
    }
    for (int k = N + 1; k <= P_ && goOn && FittedBackground(w_); ++k) {
      AdvanceProgress(1);
      goOn = Profile(k);
    }
    return outcome_;
  }

  int FailedEntry() const { return failedEntry_; }
  double Best() const { return best_; }
  const std::vector<double>& BestSet() const { return bestSet_; }

 private:
  // One refit with the held entry kept, from the current fit vector.
  Refit RefitOnce() {
    RunFitOfWindow(w_);
    if (ErrorRunWindowClosed(w_, wasOpen_)) return Refit::WindowClosed;
    if (RunFailed()) return Refit::Failed;
    // Only a set the fit itself keeps is a fit of the same model.
    if (G.ChiSquare < best_ - kBetterFitMargin && KeptByTheFit(w_, G.FitVector.begin(), P_, linkScales_)) {
      best_ = G.ChiSquare;
      bestSet_.assign(G.FitVector.begin(), G.FitVector.begin() + P_ + 1);
    }
    return G.ProgressKey == ProgressCancelled ? Refit::Stopped : Refit::Done;
  }

  // The excursion of entry k in one direction: whole steps of e(k) up to the
  // first refit whose chi-square is no longer below C0 + 1 or whose bounds
  // moved the held entry (`atLimit`). A step too small to change the held
  // value any more ends the walk as a limit would: the number range is one;
  // so does the cut after kMostProfileSteps steps (the excursion is then a
  // lower bound too).
  Refit Walk(int k, double direction, double& excursion, bool& atLimit) {
    excursion = 0;
    atLimit = false;
    double* x = G.FitVector.begin();
    double held = x[k];
    for (int steps = 0;; ++steps) {
      const Refit r = RefitOnce();
      if (r != Refit::Done) return r;
      if (x[k] != held || steps == kMostProfileSteps) atLimit = true;
      if (!(G.ChiSquare < c0_ + kProfileThreshold) || atLimit) return Refit::Done;
      excursion += e_[k];
      x[k] += direction * e_[k];
      if (x[k] == held || !std::isfinite(x[k])) {
        atLimit = true;
        return Refit::Done;
      }
      held = x[k];
    }
  }

  void PutBack() { std::copy(x0_.begin(), x0_.end(), G.FitVector.begin()); }

  // The profile of entry k; false when the run ends here. The window notes
  // whether the excursion taken as the error was ended by a limit.
  bool Profile(int k) {
    if (s_[k] == 0) return true;
    failedEntry_ = k;
    const double scale = G.ParameterScale[k];
    G.ParameterScale[k] = 0;
    double up = 0, down = 0;
    bool upAtLimit = false, downAtLimit = false;
    outcome_ = Walk(k, 1, up, upAtLimit);
    if (outcome_ == Refit::Done) {
      PutBack();
      outcome_ = Walk(k, -1, down, downAtLimit);
    }
    if (outcome_ == Refit::WindowClosed) return false;
    WindowRecord& win = Win[w_];
    double& error = win.ParamErrors(k, k);
    if (up >= error) error = up;
    if (down >= error) error = down;
    // Marked when the excursion taken is one that a limit ended, and no walk
    // of the same length ended where chi-square rose.
    const bool limited = (up == error && upAtLimit) || (down == error && downAtLimit);
    const bool rose = (up == error && !upAtLimit) || (down == error && !downAtLimit);
    if (k < static_cast<int>(win.ErrorAtLimit.size())) win.ErrorAtLimit[k] = limited && !rose ? 1 : 0;
    PutBack();
    G.ParameterScale[k] = scale;
    return outcome_ == Refit::Done;
  }

  int w_, P_;
  bool wasOpen_;
  double c0_;
  const std::vector<double>& x0_;
  const std::vector<double>& s_;
  const std::vector<double>& e_;
  double best_;
  std::vector<double> bestSet_;
  std::vector<double> linkScales_;
  Refit outcome_ = Refit::Done;
  int failedEntry_ = 0;
};

// The area errors from the shifted set and the error table, built from the
// fit itself (the refits changed the peak table).
void StoreAreaErrorsAndTable(int w, const FitArrays& saved, const std::vector<double>& x0,
                             const std::vector<double>& s, std::vector<double>& backgroundCopy) {
  const double v0 = LoweredBackgroundArea(w, x0.data(), s.data(), backgroundCopy);
  HoldErrorsAndShiftPeaks(w, x0.data(), s.data());
  AreaErrorsFromShiftedSet(w, v0);
  // The table is built from the peak table, which the refits changed: the
  // fit itself goes back into it first.
  saved.Restore();
  ErrorDisplayPass(w);
  ErrorChiSquare(w);
  StoreFitOfWindow(w);
  BuildErrorTable(w);
  saved.Restore();
}

// The refit that failed is reported once; the errors stay unknown and the
// fit stays as it was (drawn, not fitted again: that would fail the same
// way).
void EndFailedRun(int w, const std::vector<double>& x0, int failedEntry, const UserFitSettings& settings) {
  G.ErrorRunState = ErrorsFailed;
  Win[w].ErrorTableValid = 0;
  std::copy(x0.begin(), x0.end(), G.FitVector.begin());
  // Drawn first: the picture computes the areas that the table stores.
  ErrorDisplayPass(w);
  StoreFitOfWindow(w);
  settings.Restore();
  plat::SetDrawingWindow(w);
  ReportRunFailure(w, ProfileStepText(failedEntry));
}

// The set the window keeps: the fit's own, or a better one a refit found
// when the user takes it (the errors then no longer belong to it). The fit
// of the window's kind in its evaluating use draws, judges and stores it.
// True when the better set was taken.
bool KeepFinalSet(int w, const std::vector<double>& x0, double c0, const ProfileWalk& walk) {
  std::vector<double> keep = x0;
  bool taken = false;
  if (walk.Best() < c0) {
    std::copy(walk.BestSet().begin(), walk.BestSet().end(), G.FitVector.begin());
    ErrorDisplayPass(w);
    ErrorDisplayPass(w);
    ErrorChiSquare(w);
    G.CommandId = kBetterFitQuestion;
    ShowInfoBox(kBetterFitQuestion, w);
    if (G.InfoBoxAnswer == 1) {
      keep = walk.BestSet();
      taken = true;
      G.ProgressKey = ProgressCancelled;
      Win[w].ErrorTableValid = 0;
    }
  }
  std::copy(keep.begin(), keep.end(), G.FitVector.begin());
  StoreFitOfWindow(w);
  G.BatchMode = BatchEvaluateOnly;
  RunFitOfWindow(w);
  return taken;
}

}  // namespace

bool EstimateErrorsProfile(int w) {
  if (!IsSpectrumWindow(w)) return false;
  // Every refit redraws the window: shown a few times a second.
  const RunRedraws pictures;
  WindowRecord& win = Win[w];
  const int P = 10 * win.PeakCount + 6;
  const bool wasOpen = win.WindowOpen;
  const UserFitSettings settings;

  ShowProgressPage();
  SetProgressMaximum(G.ComponentCount + 10);
  G.ErrorRunState = ErrorsRunning;
  win.HessianValid = 1;
  G.FitRounds = 2;
  G.ProgressKey = ProgressIdle;
  G.FitRunState = FitRunning;
  const RunFailureCollector failures;

  std::vector<double> backgroundCopy;
  if (!PrepareErrorData(w, backgroundCopy)) {
    G.ErrorRunState = ErrorsFailed;
    CloseProgressPage();
    settings.Restore();
    return false;
  }
  ErrorDisplayPass(w);

  FitArrays saved;
  saved.Save();
  const std::vector<double> x0(G.FitVector.begin(), G.FitVector.begin() + P + 1);
  const double c0 = ErrorChiSquare(w);
  std::vector<double> linkScales(P + 1, 0.0);
  for (int k = 1; k <= P && k <= G.ParameterScale.Upper(); ++k) linkScales[k] = G.ParameterScale[k];
  RecordAreasAtErrorRun(w);
  const std::vector<double> s = FreeEntryScales(P);
  SizeErrorMatrix(win.ParamErrors, P);
  SizeErrorMatrix(win.HessianMatrix, P);
  win.ErrorAtLimit.assign(P + 1, 0);

  std::vector<double> e;
  bool failed = !StoreFirstEstimates(w, P, s, e);
  bool stopped = false;
  ProfileWalk walk(w, P, wasOpen, c0, x0, s, e, std::move(linkScales));
  Refit outcome = Refit::Done;
  if (!failed) {
    G.BatchMode = BatchAutomatic;
    G.IterationLimit = 10;
    {
      // The refits draw nothing but their pictures: each may end with its
      // last one owed, made only when the run shows it.
      const PicturesOwedAcrossFits owed;
      outcome = walk.Run();
    }
    if (outcome == Refit::WindowClosed) {
      CloseProgressPage();
      settings.Restore();
      return false;
    }
    stopped = outcome == Refit::Stopped;
    failed = outcome == Refit::Failed;
    G.BatchMode = BatchInteractive;
  }
  saved.Restore();
  if (!failed && !stopped) StoreAreaErrorsAndTable(w, saved, x0, s, backgroundCopy);

  // The end of every run that the window survived.
  CloseProgressPage();
  if (outcome == Refit::Failed) {
    EndFailedRun(w, x0, walk.FailedEntry(), settings);
    return false;
  }
  const bool taken = KeepFinalSet(w, x0, c0, walk);
  settings.Restore();
  plat::SetDrawingWindow(w);
  return taken;
}

}  // namespace sorvan
