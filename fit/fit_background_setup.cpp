// The set-up of the background fitted together with the peaks before a fit,
// and its subtraction from the spectrum: the numbers come from
// fit/background_terms.h, this file moves them between the store, the work
// vectors and the fit background page.
#include "fit/fit_background.h"

#include <string>
#include <vector>

#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/redraw.h"
#include "display/switches.h"
#include "fit/background_terms.h"
#include "fit/window_fit.h"
#include "pagekit/page.h"
#include "processing/background_procedures.h"
#include "processing/poly_background.h"
#include "processing/region.h"

namespace sorvan {

namespace {

constexpr int kFitBackgroundPage = 28;
constexpr double kNoBackgroundTermsVersion = 400;  // files up to this carry no background

// The page through its hook; a page not set could not open.
bool ShowFitBackgroundPageOf(int w) {
  const auto page = FitPageHooks().fitBackgroundPage;
  return page != nullptr && page(w);
}

// The shapes and the curve are built over the region, where the fit
// rebuilds them, whatever pair the user picked last. The loss shape needs an
// energy scale: a window without an energy step is refused with message 3
// (false).
bool TakeRegionAsCursorPair(int w) {
  const WindowRecord& win = Win[w];
  if (!(win.SpectrumHeader.EnergyStep > 0) || WindowPointCount(w) < 1) {
    ShowStepFailure(MessageUnexpectedData, w, std::string());
    return false;
  }
  G.CursorStart = win.RegionStart;
  G.CursorEnd = win.RegionEnd;
  return true;
}

// With a fit, the shapes follow the fitted peaks: WorkData becomes the fit
// sum on the constant A.
void LoadFitSumOnConstant(int w, double constant) {
  const WindowRecord& win = Win[w];
  if (win.HasFit != 1) return;
  const int n = WindowPointCount(w);
  LoadComponent(w, win.PeakCount + 1, 1, n);
  if (WorkData.Upper() != n) WorkData.Resize(n);
  for (int i = 1; i <= n; ++i) WorkData[i] += constant;
}

void SetTerm(int w, int k, double value, bool fixed) {
  Win[w].BackgroundTermValue[k] = value;
  Win[w].BackgroundTermFixed[k] = fixed;
}

}  // namespace

void SubtractStoredFitBackground(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  win.ErrorTableValid = 0;
  win.HessianValid = 0;
  win.BackgroundState = BackgroundSubtracted;
  win.BackgroundRecipe = {};
  // The shapes follow the peaks of the window's fit (LoadFitSumOnConstant):
  // a series fits them as this one was, alone or with the background
  // alongside; without a fit they follow the spectrum, and a series fits
  // nothing before it builds them.
  if (win.HasFit != 1) {
    win.BackgroundRecipe.Kind = BackgroundKindFittedOnSpectrum;
  } else if (win.FitBackgroundState == BackgroundNone) {
    win.BackgroundRecipe.Kind = BackgroundKindFittedOnPeaksAlone;
  } else {
    win.BackgroundRecipe.Kind = BackgroundKindFitted;
  }
  // The peaks the shapes follow are those of the fit the window has now; a
  // series starts its targets' fits from them, whatever fit comes later.
  // Built on the spectrum, the set-up keeps the terms it was built from, so
  // that a project keeps them whatever fit follows.
  win.BackgroundRecipe.FitSetup = FitSetupOf(win);
  win.BackgroundRecipe.Start = win.RegionStart;
  win.BackgroundRecipe.End = win.RegionEnd;
  win.BackgroundRecipe.SmoothBefore = win.SmoothCount;
  // The spectrum itself and the stored curve: the working vectors may hold
  // the fit sum or only the region by now.
  const int n = WindowPointCount(w);
  LoadWorkData(w, 1, 1, n);
  LoadWorkBackground(w, 2, 1, n);
  SubtractWorkBackground(w);
  RedrawWindow(w);
}

void SubtractFittedBackground(int w) {
  if (!IsSpectrumWindow(w)) return;
  if (!TakeRegionAsCursorPair(w)) return;
  WindowRecord& win = Win[w];
  const double step = win.SpectrumHeader.EnergyStep;
  const int n = WindowPointCount(w);
  const int first = win.RegionStart, last = win.RegionEnd;
  // The spectrum with no background in it; the working background starts
  // as its copy, so that the points outside the region go to 0.
  BackgroundPrelude(w);
  LoadWorkingSpectrum(w);
  const double constant = win.BackgroundTermValue[1];
  LoadFitSumOnConstant(w, constant);
  std::vector<double> shirley(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<double> tougaard(static_cast<std::size_t>(n) + 1, 0.0);
  FitBackgroundStartShapes(WorkData, constant, first, last, step, shirley, tougaard);
  const std::vector<double> terms = BackgroundTerms(w);
  FitBackgroundCurve(WorkBackground, shirley, tougaard, first, last, terms.data());
  StoreWorkBackground(w, 2);
  SubtractStoredFitBackground(w);
}

void SetUpFitBackground(int w) {
  if (!IsSpectrumWindow(w)) return;
  G.DialogResult = AnswerNone;
  if (!PageCanOpen(kFitBackgroundPage, PageGuard::Window28)) return;
  // What Cancel on the page gives back, the pick with the mouse included,
  // before the region becomes the cursor pair (the prelude below takes the
  // rest again).
  RememberBackgroundAtStart(w);
  if (!TakeRegionAsCursorPair(w)) return;
  WindowRecord& win = Win[w];
  const double step = win.SpectrumHeader.EnergyStep;
  const int n = WindowPointCount(w);
  const int first = win.RegionStart, last = win.RegionEnd;
  const bool startTerms = win.BackgroundState == BackgroundNone &&
                          G.ParameterSetVersion <= kNoBackgroundTermsVersion;
  if (win.BackgroundState == BackgroundNone) {
    BackgroundPrelude(w);
    const EndLevels ends = AverageRegionEnds();
    if (startTerms) {
      SetTerm(w, 1, ends.right, false);
      SetTerm(w, 2, 0, true);
      SetTerm(w, 3, 0, true);
      SetTerm(w, 4, 0, true);
      SetTerm(w, 5, 1, false);
      SetTerm(w, 6, 0, true);
    }
  } else {
    LoadWorkingSpectrum(w);
  }
  const double constant = win.BackgroundTermValue[1];
  LoadFitSumOnConstant(w, constant);
  if (win.BackgroundState == BackgroundLoaded) {
    LoadWorkData(w, 1, 1, n);
    LoadWorkBackground(w, 2, 1, n);
  }
  DimWorkSigma(w);
  DimWorkFitSum(w);
  DimWorkFitTarget(w);
  // S and T are kept apart from the work vectors, which the redraws between
  // two answers of the page may use.
  std::vector<double> shirley(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<double> tougaard(static_cast<std::size_t>(n) + 1, 0.0);
  FitBackgroundStartShapes(WorkData, constant, first, last, step, shirley, tougaard);
  for (int i = 1; i <= n; ++i) {
    WorkSigma[i] = shirley[i];
    WorkFitSum[i] = tougaard[i];
  }
  if (startTerms) {
    win.BackgroundTermValue[5] =
        FitBackgroundStartShirley(WorkData, shirley, first, constant,
                                  win.BackgroundTermValue[5]);
  }
  for (;;) {
    const std::vector<double> terms = BackgroundTerms(w);
    if (WorkBackground.Upper() != n) LoadWorkBackground(w, 2, 1, n);
    FitBackgroundCurve(WorkBackground, shirley, tougaard, first, last, terms.data());
    if (win.BackgroundState == BackgroundFitted) LoadWorkData(w, 1, first, last);
    StoreWorkBackground(w, 2);
    RedrawWindow(w);
    DrawBackgroundCurve(w);
    if (G.DialogResult == AnswerNone || G.DialogResult == AnswerFitBackgroundKeep) {
      if (!ShowFitBackgroundPageOf(w)) return;
    }
    if (G.DialogResult == AnswerFitBackgroundConfirm) {
      // Confirmed: the curve is built once more from the confirmed terms.
      G.DialogResult = AnswerOk;
    } else if (G.DialogResult != AnswerFitBackgroundKeep) {
      return;
    }
    // The next curve replaces the region of the column stored above; the
    // points outside keep what they hold.
    LoadWorkBackground(w, 2, 1, n);
  }
}

}  // namespace sorvan
