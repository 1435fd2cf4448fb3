// The processing series (see fit/series.h): each target window is
// taken back to its measured spectrum and then made to follow the template's
// processing, step by step, as the pages would have been answered.
#include "fit/series.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "display/run_redraws.h"
#include "display/switches.h"
#include "fit/fit_background.h"
#include "fit/window_fit.h"
#include "platform/app.h"
#include "platform/surfaces.h"
#include "processing/arithmetic.h"
#include "processing/background_procedures.h"
#include "processing/poly_background.h"
#include "processing/region.h"
#include "processing/revert.h"
#include "processing/satellite_removal.h"
#include "processing/scale.h"
#include "processing/smoothing.h"

namespace sorvan {

namespace {

bool OnOneGrid(int a, int b) {
  const SpectrumHeaderRecord& x = Win[a].SpectrumHeader;
  const SpectrumHeaderRecord& y = Win[b].SpectrumHeader;
  return x.PointCount == y.PointCount && x.EnergyStep == y.EnergyStep &&
         x.StartEnergy == y.StartEnergy;
}

// The answer the background pages would have given for the template's
// background: 1 subtract, 13 keep (273 for the polynomial background).
void SetTemplateBackgroundAnswer(const WindowRecord& templ) {
  if (templ.BackgroundState == BackgroundDefined) {
    const BackgroundKind* kind = BackgroundKindNamed(G.BackgroundName);
    G.DialogResult = static_cast<Int16>(kind != nullptr ? kind->keepAnswer : AnswerKeep);
  } else if (templ.BackgroundState == BackgroundSubtracted) {
    G.DialogResult = AnswerSubtract;
  }
}

// Makes background `run` on t, while t has none; the cursor pair becomes
// the run's either way.
void ComputeRunBackground(int t, const BackgroundRun& run) {
  G.CursorStart = static_cast<Int16>(run.start);
  G.CursorEnd = static_cast<Int16>(run.end);
  if (Win[t].BackgroundState == BackgroundNone) ComputeBackgroundOfRun(t, run);
}

// Calls `step` on t until t's count (read by `count`) reaches `wanted`; a
// call that leaves the count where it was (a refused or impossible pass)
// ends the repeats, as does the window being closed.
template <typename Count>
void RepeatUntil(int t, int wanted, Count count, void (*step)(int)) {
  while (Win[t].WindowOpen && count() != wanted) {
    const int before = count();
    step(t);
    if (count() == before) break;
  }
}

// One fit of t inside the series. A fit also ends when any window is closed
// meanwhile; when t itself is still open it is fitted again from where the
// fit was stopped, so that closing another window costs t nothing.
void FitSeriesTarget(int t, void (*fit)(int)) {
  for (int tries = 0; tries <= kMaxWindows; ++tries) {
    G.FitRunState = FitIdle;
    fit(t);
    G.BatchMode = BatchAutomatic;  // a fit leaves batch use; the series goes on in it
    if (G.FitRunState != FitStopRequested || !Win[t].WindowOpen || G.FitKey == KeyEscape) return;
    fit = RunFitOfWindow;
  }
}

// The fit of t: the sequence, then the fit of the window's kind (a
// background fitted with the peaks built first from t's peaks). False when
// the sequence left t closed, failed or was stopped by Esc, so that the
// second fit was not made.
bool FitTarget(int t) {
  WindowRecord& win = Win[t];
  if (win.BackgroundState == BackgroundFitted) {
    RebuildFitBackground(t);
    DrawBackgroundCurve(t);
    StoreWorkBackground(t, 2);
  }
  G.CursorEnd = win.RegionEnd;
  FitSeriesTarget(t, RunFitSequence);
  if (RunFailed() || !win.WindowOpen || G.FitKey == KeyEscape) return false;
  FitSeriesTarget(t, RunFitOfWindow);
  return true;
}

// The background of the template made again on t: by the template's own
// recipe (kind, cursor pair, Shirley passes, Tougaard constant) when it has
// one, else by the name and cursor pair of the last background computed.
void RepeatTemplateBackground(int t, const WindowRecord& templ) {
  const BackgroundRecipeRecord& recipe = templ.BackgroundRecipe;
  if (recipe.Fitted()) {
    if (Win[t].BackgroundState != BackgroundNone) return;
    // A fitted template's Shirley and loss terms were built on its fitted
    // peaks: t's are built on its own, fitted first as the template's were,
    // with the background alongside or alone, from the fit set-up of the fit
    // the template's background was built on (the template's peak table may
    // since come from a later fit, on what the subtraction left: started
    // there, t's fit may end in another minimum). A recipe read from a
    // project written before projects kept the set-up has none: t then
    // starts from the one CopyFitSetup gave.
    // Built on the spectrum, they are built on t's without a fit, whatever
    // fit the template was given afterwards. (A recipe of the first fitted
    // kind written before the spectrum's kind existed tells no more than the
    // template's fit.)
    if (!recipe.OnSpectrum() && templ.HasFit == 1) {
      if (recipe.FitSetup.PeakCount > 0) GiveFitSetup(recipe.FitSetup, Win[t]);
      if (!recipe.OnPeaksFittedAlone()) Win[t].BackgroundState = BackgroundFitted;
      FitTarget(t);
      if (RunFailed() || !Win[t].WindowOpen || G.FitKey == KeyEscape) return;
    }
    SubtractFittedBackground(t);
    return;
  }
  if (!recipe.Recorded()) {
    const BackgroundKind* kind = BackgroundKindNamed(G.BackgroundName);
    ComputeRunBackground(t, {kind != nullptr ? kind->code : 0, G.TougaardC, G.ShirleyPassTarget, G.BackgroundStart,
                             G.BackgroundEnd});
    return;
  }
  // The recipe's background; the user's own last background stays what it
  // was (BackgroundRun).
  ComputeRunBackground(t, {recipe.Kind, recipe.TougaardC, recipe.ShirleyPasses, recipe.Start, recipe.End});
}

// Whether window w's fit, if it has one, was made on the background state
// the window has now (and not before its background was subtracted).
bool FittedInPresentState(const WindowRecord& w) {
  return w.HasFit == 1 && w.FitBackgroundState == w.BackgroundState;
}

// Whether the fits of windows a and b stand in one place: both without a
// fit, or both fitted, each before or each after its background.
bool SameFitState(const WindowRecord& a, const WindowRecord& b) {
  return a.HasFit == b.HasFit && FittedInPresentState(a) == FittedInPresentState(b);
}

// What a step of the series does next: go on with the next step, stop with
// the target (done, or closed meanwhile; the series goes on), or end the
// series (a step failed).
enum class Next { GoOn, Stop, Fail };

// The steps of the series for target t with source window `source` and
// template T, in the order the template's processing was made. Every step
// first makes sure that t is still open: a window closed during the series
// gets nothing more. `step` names the step being made (for the report of a
// step that fails).
class SeriesTarget {
 public:
  SeriesTarget(int t, int source, int T, std::string& step)
      : t(t), source(source), templ(Win[T]), win(Win[t]), step_(step) {}

  // The source read again and reverted, the template's fit set-up, energy
  // correction and processing region.
  Next Prepare() {
    // A source that cannot be read again leaves t as it is (the user is told why).
    if (!ReloadSourceData(t)) return Next::Stop;
    RevertSpectrum(t);
    CopyFitSetup(source, t);
    if (!Open()) return Next::Stop;
    plat::SetDrawingWindow(t);
    // The template's energy correction: its peak positions are energies on
    // its corrected scale.
    if (win.EnergyShift != templ.EnergyShift) {
      Now(G.MessageTexts[13]);
      win.EnergyShift = templ.EnergyShift;
    }

    if (templ.RegionPartial == 1 && win.RegionPartial != 1) {
      Now(G.LabelTexts[34]);
      // The region CopyFitSetup gave t becomes its processing region.
      G.CursorStart = win.RegionStart;
      G.CursorEnd = win.RegionEnd;
      SetRegionFromCursors(t);
    }
    return Next::GoOn;
  }

  // The template's background (with the smoothing that came before it).
  Next Background() {
    const bool background = templ.BackgroundState == BackgroundSubtracted ||
                            templ.BackgroundState == BackgroundDefined;
    // The smoothing the template had before its background was made comes
    // before the background here too.
    if (background && templ.SmoothCount != win.SmoothCount)
      SmoothTo(std::min<int>(templ.BackgroundRecipe.SmoothBefore, Win[source].SmoothCount));
    if (RunFailed()) return Next::Fail;

    if (background || templ.SatelliteState == SatellitesRemoved) G.DialogResult = AnswerOk;
    SetTemplateBackgroundAnswer(templ);
    if (Open() && (background || templ.SatelliteState == SatellitesRemoved)) {
      Now(G.BackgroundName);
      if (BackgroundKindOf(templ.BackgroundRecipe.Kind) != nullptr)
        Now(BackgroundKindName(templ.BackgroundRecipe.Kind));
      RepeatTemplateBackground(t, templ);
    }
    if (RunFailed()) return Next::Fail;
    if (!Open()) return Next::Stop;
    win.BackgroundState = Win[source].BackgroundState;
    return Next::GoOn;
  }

  // The template's X-ray satellite removal.
  Next Satellites() {
    if (templ.SatelliteState == SatellitesRemoved && win.SatelliteState != SatellitesRemoved) {
      Now(G.MessageTexts[10]);
      RemoveXraySatellites(t);
      if (!Open()) return Next::Stop;
      if (templ.BackgroundState == BackgroundNone || templ.BackgroundState == BackgroundFitted) {
        const int n = win.SpectrumHeader.PointCount;
        LoadWorkData(t, 1, 1, n);
        LoadWorkBackground(t, 2, 1, n);
        for (int k = 1; k <= n; ++k) WorkData[k] += WorkBackground[k];
        StoreWorkData(t, 1);
        plat::SetDrawingWindow(t);
        ComputeIntensityRange(t);
        ComputeEnergyRange(t);
        DrawFrameAndAxes(t, G.FrameColour);
        PlotSpectrum(t, G.CurveColours[0], G.CurveStyles[0], G.CurveWidths[0]);
        LoadWorkBackground(t, 1, 1, n);
      }
      if (templ.BackgroundState == BackgroundSubtracted) G.DialogResult = AnswerOk;
      SetTemplateBackgroundAnswer(templ);
      win.SatelliteState = templ.SatelliteState;
    }
    if (RunFailed()) return Next::Fail;
    return Next::GoOn;
  }

  // Derivatives, negation, smoothing, scaling and arithmetic as the
  // template's.
  Next SpectrumSteps() {
    if (templ.DerivativeCount != win.DerivativeCount) {
      Now(G.MessageTexts[8]);
      RepeatUntil(t, Win[source].DerivativeCount, [this] { return int{win.DerivativeCount}; },
                  DifferentiateSpectrum);
    }
    if (Open() && templ.SpectrumNegated != win.SpectrumNegated) {
      Now(G.LabelTexts[35]);
      NegateSpectrum(t);
    }
    if (templ.SmoothCount != win.SmoothCount) SmoothTo(Win[source].SmoothCount);
    if (Open() && templ.ScaleMode != win.ScaleMode) {
      Now(G.MessageTexts[17]);
      win.ScaleMode = templ.ScaleMode;
      if (win.ScaleMode == ScaleByTypedValue || win.ScaleMode == ScaleByPickedPoint ||
          win.ScaleMode == ScaleByMaximum || win.ScaleMode == ScaleByMinimum) {
        G.CommandId = CmdNormaliseSpectrum;
        ApplyScaleShift(t);
      }
    }
    if (Open() && templ.ArithmeticDone != win.ArithmeticDone) {
      Now(G.ArithmeticOperationName);
      ApplyWindowArithmetic(t);
    }
    if (RunFailed()) return Next::Fail;
    return Next::GoOn;
  }

  // The template's fit: the sequence, then the fit of the window's kind.
  // A target fitted only to build its fitted background was fitted before
  // that background was subtracted: when the template was fitted again on
  // what the subtraction left, t is fitted again too, from the template's
  // peak table as the set-up gave it.
  Next Fit() {
    if (!Open() || SameFitState(templ, win)) return Next::Stop;
    Now(G.LabelTexts[37]);
    if (win.HasFit == 1) CopyFitSetup(source, t);
    const bool both = FitTarget(t);
    if (RunFailed()) return Next::Fail;
    if (!both) return Next::Stop;
    // A source closed meanwhile (the template) has lost its fit state; t keeps
    // the one its own fit gave it.
    if (Open() && Win[source].WindowOpen) win.HasFit = Win[source].HasFit;
    return Next::Stop;
  }

 private:
  bool Open() const { return win.WindowOpen; }
  // The step being made; a failure keeps the step it happened in.
  void Now(const std::string& name) {
    if (!RunFailed()) step_ = win.SpectrumHeader.Name + ": " + name;
  }
  void SmoothTo(int count) {
    if (!Open() || win.SmoothCount == count) return;
    Now(G.MessageTexts[9]);
    RepeatUntil(t, count, [this] { return int{win.SmoothCount}; }, SmoothSpectrum);
  }

  int t, source;
  const WindowRecord& templ;
  WindowRecord& win;
  std::string& step_;
};

bool ProcessSeriesTarget(int t, int source, int T, std::string& step) {
  SeriesTarget target(t, source, T, step);
  Next next = target.Prepare();
  if (next == Next::GoOn) next = target.Background();
  if (next == Next::GoOn) next = target.Satellites();
  if (next == Next::GoOn) next = target.SpectrumSteps();
  if (next == Next::GoOn) next = target.Fit();
  return next != Next::Fail;
}

}  // namespace

void RunSeries(int templ, const std::vector<int>& targets, bool arrangeWindows) {
  // The windows' redraws during the series: shown a few times a second.
  const RunRedraws pictures;
  G.BatchMode = BatchAutomatic;
  G.FitKey = 0;
  const RunFailureCollector failures;
  if (arrangeWindows) plat::ArrangeTile();

  int source = templ;
  for (size_t s = 1; s <= targets.size(); ++s) {
    G.SeriesStep = static_cast<Byte>(s);
    if (G.MessageAnswer == 2 || G.FitKey == KeyEscape) break;
    // Without its template the series has nothing left to repeat.
    if (!Win[templ].WindowOpen) break;
    const int t = targets[s - 1];
    if (!IsSpectrumWindow(t) || !Win[t].WindowOpen) continue;
    G.SeriesSourceWindow = static_cast<Byte>(source);
    G.SeriesTargetWindow = static_cast<Byte>(t);
    if (!OnOneGrid(t, source)) {
      ShowMessageNoted(MessageWindowsDiffer, templ);
      G.BatchMode = BatchInteractive;
      return;
    }
    std::string step;
    if (!ProcessSeriesTarget(t, source, templ, step)) {
      // A step that failed ends the series: it is reported once, and the
      // series is not reported finished.
      G.FitRunState = FitIdle;
      G.BatchMode = BatchInteractive;
      if (Win[templ].WindowOpen) {
        plat::SetDrawingWindow(templ);
        RedrawWindow(templ);
      }
      ReportRunFailure(t, step);
      return;
    }
    // A target closed meanwhile is no source for the next one.
    if (Win[t].WindowOpen) source = t;
    G.FitRunState = FitIdle;
    G.BatchMode = BatchAutomatic;
  }

  if (Win[templ].WindowOpen) {
    plat::SetDrawingWindow(templ);
    RedrawWindow(templ);
  }
  G.BatchMode = BatchInteractive;
  if (G.MessageAnswer == 1) {
    ShowMessageNoted(MessageSeriesFinished, templ);
  }
}

}  // namespace sorvan
