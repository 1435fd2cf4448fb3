// The fit of a window (see window_fit.h): the kind of fit the window's line
// shape and peak mode choose, the steps that set up, load, run and store it,
// and the window loop around the iteration of lm_fit: data and weights from
// the window, redraws, caption progress and Esc between steps, the rounds,
// the fit-finished page and storing into the peak table.
#include "fit/window_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/line_shapes.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/run_redraws.h"
#include "fit/chi_square.h"
#include "fit/fit_background.h"
#include "fit/fit_curves.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_models.h"
#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/surfaces.h"
#include "platform/text.h"

namespace sorvan {

namespace {

bool DefinedOrFitted(int w) { return Win[w].BackgroundState == BackgroundDefined || Win[w].BackgroundState == BackgroundFitted; }
bool Fitted(int w) { return BackgroundFittedWithPeaks(w); }

// Frame, spectrum, background, peaks, sum and residuals of w with the
// parameters in G.FitVector, one over the other in the order of a redraw of
// the window (the curves inside the frame, the peaks over the background,
// the frame over the curves), so that the picture a fit leaves is the one a
// redraw makes.
void DrawFitPictureOfKind(int w, const WindowFitKind& kind) {
  const WindowRecord& win = Win[w];
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  DrawFrameAndAxes(w, G.FrameColour, [w, &kind] {
    PlotSpectrum(w, ColourOf(G.CurveColours[0]), G.CurveStyles[0], G.CurveWidths[0]);
    if (DefinedOrFitted(w)) DrawBackgroundCurve(w);
    if (kind.evaluatePeaks) kind.evaluatePeaks(w);
    DrawFitSumCurve(w);
  });
  DrawFitResiduals(w);
}

void CopyStatistics(const FitStatistics& s) {
  G.ChiSquare = s.chiSquare;
  G.ReducedChiSquare = s.reducedChiSquare;
  G.ResidualCorrelation = s.serialCorrelation;
}

void MirrorEngine(const LevenbergMarquardt& engine) {
  G.FitDamping = engine.damping;
  G.TrialReducedChi2 = engine.trialReducedChi2;
  G.AcceptedReducedChi2 = engine.acceptedReducedChi2;
  G.ConvergedCount = engine.convergedCount;
  G.FitIteration = engine.iteration;
  G.FitRound = engine.round;
  G.FitKey = static_cast<Byte>(engine.lastKey);
}

int FreeBackgroundTerms(const std::vector<double>& scale, int N, int w) {
  if (!Fitted(w)) return 0;
  int free = 0;
  for (int i = 1; i <= 6; ++i) free += scale[N + i] != 0.0 ? 1 : 0;
  return free;
}

}  // namespace

bool BackgroundFittedWithPeaks(int w) { return Win[w].BackgroundState == BackgroundFitted; }

FitModelFrame FitModelFrameOf(int w) {
  const WindowRecord& win = Win[w];
  FitModelFrame f;
  f.peakCount = win.PeakCount;
  f.doublet = IsDoubletWindow(w);
  f.backgroundFitted = BackgroundFittedWithPeaks(w);
  f.pointCount = win.SpectrumHeader.PointCount;
  f.first = win.RegionStart;
  f.last = win.RegionEnd;
  f.energyStep = win.SpectrumHeader.EnergyStep;
  return f;
}

std::unique_ptr<FitModel> MakeWindowFitModel(int w) { return WindowFitKindOf(w).makeModel(w); }

WindowFitKind FitKind(int shape, bool relative) {
  WindowFitKind kind;
  kind.load = relative ? LoadFitParametersRelative : LoadFitParameters;
  kind.store = relative ? StoreFitParametersRelative : StoreFitParameters;
  // A code without a row is fitted as the first row's shape.
  LineShapeOf(shape).fit(kind, relative);
  return kind;
}

bool HasFitOfShape(int shape) { return IsLineShapeCode(shape) && LineShapeOf(shape).fit != nullptr; }

WindowFitKind WindowFitKindOf(int w) {
  return FitKind(Win[w].PeakModel, Win[w].RelativeMode == PeaksRelative);
}

void DrawFitPicture(int w) { DrawFitPictureOfKind(w, WindowFitKindOf(w)); }

FitPages& FitPageHooks() {
  static FitPages pages;
  return pages;
}

void DimFitWorkColumns(int w, int points) {
  DimWorkSigma(w);
  DimWorkPeak(w);
  DimWorkFitSum(w);
  DimWorkShirleyShape(w);
  DimWorkTougaardShape(w);
  DimWorkScratch(w);
  DimWorkFitTarget(w);
  LoadWorkFitTarget(w, 1, 1, points);
  LoadWorkBackground(w, 2, 1, points);
}

int ShowTrialAndPollKey(int w, double iteration) {
  if (Win[w].WindowOpen)
    SetRunCaption(w, [iteration] { return IterationCaption(iteration); });
  const int key = plat::PollKey();
  G.FitKey = static_cast<Byte>(key);
  return key;
}

namespace {

// A picture of the fit that a long run leaves out: drawn, when it is
// wanted, from the parameters and the display pass it had (which are put
// back afterwards) and the residual extremes its frame found, those of the
// picture before it; with `ownExtremes`, drawn again when its own values
// give other extremes (a round's end whose values were not computed).
struct ResidualExtremes {
  double smallest, largest;
};
void OweFitPicture(int w, const WindowFitKind& kind, std::vector<double> step, ResidualExtremes before,
                   bool ownExtremes = false) {
  const Byte passThen = G.FitDisplayPass;
  OweWholeRedraw(w, [w, kind, passThen, before, ownExtremes, step = std::move(step)] {
    if (!Win[w].WindowOpen || G.FitVector.size() < step.size()) return;
    const std::vector<double> now(G.FitVector.begin(), G.FitVector.begin() + step.size());
    const Byte pass = G.FitDisplayPass;
    std::copy(step.begin(), step.end(), G.FitVector.begin());
    G.FitDisplayPass = passThen;
    WindowRecord& win = Win[w];
    win.ResidualMin = before.smallest;
    win.ResidualMax = before.largest;
    DrawFitPictureOfKind(w, kind);
    if (ownExtremes && (win.ResidualMin != before.smallest || win.ResidualMax != before.largest))
      DrawFitPictureOfKind(w, kind);
    G.FitDisplayPass = pass;
    std::copy(now.begin(), now.end(), G.FitVector.begin());
  });
}

// The picture of the fit at the parameters in G.FitVector (0..P) during a
// long run: drawn when the window's next picture is due; else only what it
// computes (the work columns, the area sums, the residual extremes and a
// display pass's columns), the picture owed until it is wanted. A fitted
// background and a kind without a way to evaluate without drawing always
// draw.
//
// A picture's frame marks +-1 with the residual extremes of the picture
// before it. At a round's end (`ownExtremes`) that picture had the same
// values, the last accepted step's or the start's, so the frame takes the
// extremes of these values: the picture the fit leaves is the one a redraw
// makes, also when the steps' own pictures were left out.
void FitPicture(int w, const WindowFitKind& kind, int P, bool ownExtremes = false) {
  WindowRecord& win = Win[w];
  const bool owed = !(Fitted(w) || !kind.evaluatePeakValues || WholeRedrawDue(w));
  if (owed && PicturesOwedAcrossFitsNow()) {
    // A refit of a run that draws nothing but whole pictures between its
    // fits, and whose own end evaluates and draws its result: the picture
    // and what it computes are made only when the run shows them.
    OweFitPicture(w, kind, std::vector<double>(G.FitVector.begin(), G.FitVector.begin() + P + 1),
                  {win.ResidualMin, win.ResidualMax}, ownExtremes);
    return;
  }
  if (!owed && (!ownExtremes || Fitted(w) || !kind.evaluatePeakValues)) {
    const ResidualExtremes before{win.ResidualMin, win.ResidualMax};
    DrawFitPictureOfKind(w, kind);
    if (ownExtremes && (win.ResidualMin != before.smallest || win.ResidualMax != before.largest))
      DrawFitPictureOfKind(w, kind);
    return;
  }
  const ResidualExtremes before{win.ResidualMin, win.ResidualMax};
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  kind.evaluatePeakValues(w);
  FitResidualValues(w);
  if (!owed) {
    DrawFitPictureOfKind(w, kind);
    return;
  }
  OweFitPicture(w, kind, std::vector<double>(G.FitVector.begin(), G.FitVector.begin() + P + 1),
                ownExtremes ? ResidualExtremes{win.ResidualMin, win.ResidualMax} : before);
}

// One pass of the window loop: the fit vector's copies the iteration works
// on, and the data it runs against.
struct FitPass {
  int points = 0, first = 0, last = 0, N = 0, P = 0;
  double degrees = 0;
  std::vector<double> p, scale, lower, upper, target;
};

// The region and the fit arrays checked, and the fit vector, its scales and
// limits copied. False, with the message shown, when the window cannot be
// fitted: an energy step of 0, a region outside the spectrum or the arrays,
// or a region that leaves no degree of freedom.
bool TakeFitVector(int w, FitPass& pass) {
  const WindowRecord& win = Win[w];
  pass.points = win.SpectrumHeader.PointCount;
  pass.first = win.RegionStart;
  pass.last = win.RegionEnd;
  pass.N = 10 * win.PeakCount;
  pass.P = pass.N + 6;
  const int N = pass.N, P = pass.P;
  if (win.SpectrumHeader.EnergyStep == 0.0 || pass.points < 1) {
    ShowStepFailure(MessageUnexpectedData, w, std::string());
    return false;
  }
  if (pass.first < 1 || pass.last > pass.points || pass.last < pass.first ||
      G.FitVector.Upper() < P || G.ParameterScale.Upper() < P || G.FitLowerLimits.Upper() < N) {
    ShowStepFailure(MessageInconsistent, w, FitFailureText(FitFailure::RegionOutside));
    return false;
  }
  pass.p.assign(G.FitVector.begin(), G.FitVector.begin() + P + 1);
  pass.scale.assign(G.ParameterScale.begin(), G.ParameterScale.begin() + P + 1);
  pass.lower.assign(G.FitLowerLimits.begin(), G.FitLowerLimits.begin() + N + 1);
  pass.upper.assign(G.FitUpperLimits.begin(), G.FitUpperLimits.begin() + N + 1);
  pass.degrees = DegreesUsedByPeaks(win.PeakCount, IsDoubletWindow(w),
                                    FreeBackgroundTerms(pass.scale, N, w));
  // A region with no degree of freedom left gives no reduced chi-square.
  if (pass.last - pass.first + 1 <= pass.degrees) {
    ShowStepFailure(MessageInconsistent, w, FitFailureText(FitFailure::TooFewPoints));
    return false;
  }
  return true;
}

// The data the iteration runs against and their weights. False when the
// source's raw counts cannot be had (message 3 when it cannot be read).
bool LoadFitData(int w, FitPass& pass) {
  WindowRecord& win = Win[w];
  const int points = pass.points;
  // Data: the spectrum, less the background when one is defined or fitted.
  G.FitRound = 0;
  DimFitWorkColumns(w, points);
  // The iteration fits the fitted background's terms itself, so it runs
  // against the data with only a defined background taken off.
  pass.target.assign(WorkFitTarget.begin(), WorkFitTarget.begin() + points + 1);
  if (DefinedOrFitted(w)) {
    for (int i = 1; i <= points; ++i) WorkFitTarget[i] -= WorkBackground[i];
  }
  if (win.BackgroundState == BackgroundDefined) {
    for (int i = 1; i <= points; ++i) pass.target[i] -= WorkBackground[i];
  }

  // Weights from the raw counts of the source spectrum, whatever
  // processing followed.
  // A source that cannot be read again leaves the store with another
  // file's counts (or none): the fit must not weigh by them.
  if (FitPageHooks().reloadSourceData && !FitPageHooks().reloadSourceData(w)) return false;
  if (!LoadWindowSource(w)) {
    ShowStepFailure(MessageUnexpectedData, w, std::string());
    return false;
  }
  WeightsFromRawCounts(w, points);
  win.HasFit = 1;
  win.FitBackgroundState = win.BackgroundState;
  G.FitDisplayPass = 1;
  G.FitIteration = 0;
  G.FitDamping = 1e-4;
  return true;
}

// The window's side of the iteration: the start shown and the iteration
// limits asked, a redraw after each accepted step, the caption and Esc after
// each trial, the result drawn and stored at each round's end, the
// fit-finished page. `settings` takes the limits the page answers; the hooks
// keep references to `engine`, `settings` and `kind`, which outlive the run.
FitHooks WindowFitHooks(int w, const WindowFitKind& kind, const LevenbergMarquardt& engine,
                        FitSettings& settings, int P, bool wasOpen) {
  auto sync = [P, &engine](const double* q) {
    if (G.FitVector.Upper() >= P) std::copy(q, q + P + 1, G.FitVector.begin());
    MirrorEngine(engine);
    CopyStatistics(engine.statistics);
  };
  FitHooks hooks;
  hooks.startQuestion = [w, &kind, &settings, sync, P](const double* q) {
    sync(q);
    FitPicture(w, kind, P);
    if (Fitted(w)) RebuildFitBackground(w);
    ShowFitStatistics(w);
    if (G.BatchMode == BatchInteractive && FitPageHooks().iterationLimitPage) {
      FitPageHooks().iterationLimitPage(w);
      settings.iterationLimit = G.IterationLimit;
      settings.fitRounds = G.FitRounds;
    }
    return !(G.BatchMode == BatchEvaluateOnly || (G.DialogResult == AnswerCancel && G.BatchMode != BatchAutomatic));
  };
  hooks.acceptedStep = [w, &kind, sync, P](const double* q) {
    sync(q);
    G.FitDisplayPass = 0;
    if (!Fitted(w) && !WholeRedrawDue(w)) {
      // The picture of this step would be held back and covered by a later
      // one: it is laid out and drawn only when none comes (the fit ends
      // without its round's end, or waits for the person first). Its values
      // serve only the picture, but a fitted background is rebuilt from them,
      // so that window draws every step.
      OweFitPicture(w, kind, std::vector<double>(q, q + P + 1), {Win[w].ResidualMin, Win[w].ResidualMax});
    } else {
      DrawFitPictureOfKind(w, kind);
      if (Fitted(w)) RebuildFitBackground(w);
    }
    ShowFitStatistics(w);
  };
  hooks.afterTrial = [w, sync](const double* q, double iteration) {
    sync(q);
    if (Fitted(w)) RebuildFitBackground(w);
    ShowFitStatistics(w);
    return ShowTrialAndPollKey(w, iteration);
  };
  hooks.windowClosed = [w, wasOpen] {
    return G.FitRunState == FitStopRequested || (wasOpen && !Win[w].WindowOpen);
  };
  hooks.roundEnd = [w, &kind, sync, P](const double* q, const FitStatistics&) {
    sync(q);
    G.FitDisplayPass = 1;
    FitPicture(w, kind, P, true);
    if (Fitted(w)) {
      RebuildFitBackground(w);
      DrawFitPictureOfKind(w, kind);
    }
    if (kind.chiSquare) kind.chiSquare(w);
    ShowFitStatistics(w);
    if (kind.store) kind.store(w);
    G.FitDisplayPass = 0;
  };
  hooks.finished = [w, P, &engine](double* q) {
    MirrorEngine(engine);
    if (G.BatchMode != BatchAutomatic && FitPageHooks().fitFinishedPage) {
      FitPageHooks().fitFinishedPage(w);
    } else {
      G.DialogResult = AnswerCancel;
    }
    if (G.DialogResult == AnswerOk && Fitted(w)) RebuildFitBackground(w);
    // A page opened from the finished page may have set new start values.
    if (G.DialogResult != AnswerOk && G.DialogResult != AnswerCancel && G.FitVector.Upper() >= P) {
      std::copy(G.FitVector.begin(), G.FitVector.begin() + P + 1, q);
    }
    return static_cast<int>(G.DialogResult);
  };
  hooks.singular = [w] {
    ShowStepFailure(MessageInconsistent, w, FitFailureText(FitFailure::Singular));
  };
  return hooks;
}

}  // namespace

FitOutcome RunWindowFit(int w, const WindowFitKind& kind) {
  if (!IsSpectrumWindow(w)) return FitOutcome::Finished;
  // The window is redrawn after every step: shown a few times a second.
  const RunRedraws pictures;
  WindowRecord& win = Win[w];
  G.FitRunState = FitRunning;
  win.YRangeFixed = 0;
  const bool wasOpen = win.WindowOpen;
  // The finished page may ask to fit again: each pass starts from the fit
  // vector and the data as they are then.
  while (true) {
    FitPass pass;
    if (!TakeFitVector(w, pass) || !LoadFitData(w, pass)) return FitOutcome::Finished;
    const int N = pass.N, P = pass.P;

    std::unique_ptr<FitModel> model = kind.makeModel(w);
    model->SetLimits(pass.lower.data(), pass.upper.data(), pass.scale.data());
    model->SetTailUsed(pass.p[N + 6] != 0.0 || pass.scale[N + 6] != 0.0);
    LevenbergMarquardt engine(P, pass.points);
    FitData data;
    data.target = pass.target.data();
    data.sigma = WorkSigma.begin();
    data.first = pass.first;
    data.last = pass.last;
    data.scale = pass.scale.data();
    data.degreesUsed = pass.degrees;
    data.countsFactor = CountsFactor(w);
    FitSettings settings{G.IterationLimit, G.FitRounds, kind.acceptOnlySmaller};
    const FitHooks hooks = WindowFitHooks(w, kind, engine, settings, P, wasOpen);

    const FitOutcome outcome = engine.Run(*model, data, pass.p.data(), settings, hooks);
    // A step's picture left out with its values and not covered by the
    // round's end (the window closed, the fit stopped) is made now, so that
    // the fit ends with what that picture computed; so is a round's last
    // picture, unless the run goes on with whole pictures only.
    if (outcome == FitOutcome::WindowClosed || !PicturesOwedAcrossFitsNow()) OwedRedrawNow(w);
    MirrorEngine(engine);
    if (outcome != FitOutcome::FitAgain) return outcome;
  }
}

void FitPeaksGaussLorentz(int w) { RunWindowFit(w, FitKind(PeakModelGaussLorentz, false)); }

void FitPeaksGaussLorentzRelative(int w) { RunWindowFit(w, FitKind(PeakModelGaussLorentz, true)); }

void FitPeaksDoniachSunjic(int w) { RunWindowFit(w, FitKind(PeakModelDoniachSunjic, false)); }

void SetUpAndLoadFit(int w) {
  const WindowFitKind kind = WindowFitKindOf(w);
  kind.allocate(w);
  kind.load(w);
}

void LoadFitOfWindow(int w) { WindowFitKindOf(w).load(w); }

void StoreFitOfWindow(int w) { WindowFitKindOf(w).store(w); }

void RunFitOfWindow(int w) { RunWindowFit(w, WindowFitKindOf(w)); }

void RunFitSequence(int w) {
  if (!IsSpectrumWindow(w)) return;
  const int model = Win[w].PeakModel;
  const int mode = Win[w].RelativeMode;
  const bool knownShape = HasFitOfShape(model);
  const bool knownMode = mode == PeaksIndependent || mode == PeaksRelative;
  const WindowFitKind kind = WindowFitKindOf(w);
  if (knownShape) kind.allocate(w);
  if (knownMode) kind.load(w);
  if (knownShape && knownMode) RunWindowFit(w, kind);
  // Every way out of a fit leaves the program out of batch use.
  G.BatchMode = BatchInteractive;
  G.FitDisplayPass = 0;
  // The fit draws without a redraw: the shell offers the commands that a fit
  // makes available at once.
  if (Win[w].WindowOpen && FitPageHooks().fitSequenceEnded) FitPageHooks().fitSequenceEnded(w);
}

}  // namespace sorvan
