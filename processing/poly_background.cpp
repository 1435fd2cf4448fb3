// The polynomial-Shirley background: the numbers come from
// processing/poly_shirley.h, this file moves them between the store, the work
// vectors and the background polynomial page.
#include "processing/poly_background.h"

#include <span>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "processing/background_procedures.h"
#include "processing/kernels/backgrounds.h"
#include "processing/poly_shirley.h"
#include "processing/region.h"

namespace sorvan {

namespace {

constexpr int kPolynomialPage = 27;

// The page through its hook; a page not set could not open.
bool ShowPolynomialPage(int w, const std::string& caption) {
  const auto page = BackgroundPageHooks().polynomialPage;
  return page != nullptr && page(w, caption);
}

std::span<double> Span(CheckedVector<double>& v) { return {v.data(), v.size()}; }
std::span<const double> ConstSpan(const CheckedVector<double>& v) { return {v.data(), v.size()}; }

// The answer a series run gives in place of the user: as many further
// passes as the last interactive run made (or the recipe's), then keep or
// subtract as the series' template window did.
void SetBatchPolynomialAnswer(const BackgroundRun* run) {
  if (G.ShirleyPassCount < (run != nullptr ? run->shirleyPasses : G.ShirleyPassTarget)) {
    G.DialogResult = AnswerPolynomialAnotherPass;
  } else {
    const int t = G.SeriesTemplateWindow;
    G.DialogResult = (IsSpectrumWindow(t) && Win[t].BackgroundState == BackgroundDefined)
                         ? AnswerPolynomialKeep
                         : 1;
  }
}

}  // namespace

std::vector<double> BackgroundTerms(int w) {
  std::vector<double> t(7, 0.0);
  for (int k = 1; k <= 6; ++k) t[k] = Win[w].BackgroundTermValue[k];
  return t;
}

BackgroundPages& BackgroundPageHooks() {
  static BackgroundPages hooks;
  return hooks;
}

void ApplyBackgroundPolynomial(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  const int n = WindowPointCount(w);
  // The spectrum over all points (redraws leave only the region in WorkData)
  // and a working background of the same size.
  LoadWorkData(w, 1, 1, n);
  if (WorkBackground.Upper() != n) LoadWorkBackground(w, 2, 1, n);
  if (G.BatchMode != BatchInteractive) ComputeBackgroundArea(w);
  if (G.DialogResult == AnswerSubtract) {
    win.BackgroundState = BackgroundSubtracted;
    RecordBackgroundRecipe(win, run);
    SubtractWorkBackground(w);
  } else if (G.DialogResult == AnswerPolynomialKeep) {
    win.BackgroundState = BackgroundDefined;
    RecordBackgroundRecipe(win, run);
    StoreWorkBackground(w, 2);
  }
  RedrawWindow(w);
}

namespace {

void MakePolyShirley(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w)) return;
  const bool batch = G.BatchMode == BatchAutomatic;
  // A second run while the page shows the first would overwrite the working
  // vectors that the open page is about to act on.
  if (!batch && !PageCanOpen(kPolynomialPage)) return;
  G.ShirleyPassCount = 0;
  if (G.BatchMode == BatchInteractive) G.ShirleyPassTarget = 0;
  BackgroundPrelude(w, run);
  const EndLevels ends = AverageRegionEnds();
  const double left = ends.left;
  if (!batch) {
    Win[w].BackgroundTermValue[1] = ends.right;
    for (int k = 2; k <= 5; ++k) Win[w].BackgroundTermValue[k] = 1;
  }
  DimWorkSigma(w);
  DimWorkFitSum(w);
  for (int i = G.CursorStart; i <= G.CursorEnd; ++i) {
    if (WorkFitSum.Contains(i) && WorkBackground.Contains(i)) WorkFitSum[i] = WorkBackground[i];
  }
  bool newShirleyPass = true;
  bool flat = false;
  for (;;) {
    const std::vector<double> terms = BackgroundTerms(w);
    if (newShirleyPass) {
      // Shirley part F: a pass towards A instead of the right end level.
      const double total = ShirleyPass(ConstSpan(WorkData), Span(WorkFitSum), Span(WorkSigma),
                                       G.CursorStart, G.CursorEnd, left, terms[1]);
      // Nothing above A, or a single point: there is no shape to scale, the
      // background stays flat at A.
      flat = total == 0.0 || G.CursorEnd <= G.CursorStart;
    }
    if (flat) {
      FillFlat(Span(WorkBackground), G.CursorStart, G.CursorEnd, terms[1]);
    } else {
      PolyShirleyFromShirleyPart(ConstSpan(WorkFitSum), Span(WorkBackground), G.CursorStart,
                                 G.CursorEnd, left, terms.data());
    }
    DrawBackgroundCurve(w);
    if (batch) SetBatchPolynomialAnswer(run);
    if (run == nullptr) G.BackgroundName = BackgroundKindName(BackgroundKindPolyShirley);
    if (batch) {
      ApplyBackgroundPolynomial(w, run);
    } else if (!ShowPolynomialPage(w, BackgroundKindName(BackgroundKindPolyShirley))) {
      return;
    }
    if (G.DialogResult == AnswerPolynomialRecompute) {
      newShirleyPass = false;
    } else if (G.DialogResult == AnswerPolynomialAnotherPass) {
      if (G.BatchMode == BatchInteractive) ++G.ShirleyPassTarget;
      ++G.ShirleyPassCount;
      newShirleyPass = true;
    } else {
      return;
    }
    G.CursorStart = G.DialogCursorStart;
    G.CursorEnd = G.DialogCursorEnd;
    LoadWorkingSpectrum(w);
  }
}

}  // namespace

void ComputePolyShirleyBackground(int w) { MakePolyShirley(w, nullptr); }

void PolyShirleyBackgroundOfRun(int w, const BackgroundRun& run) { MakePolyShirley(w, &run); }

}  // namespace sorvan
