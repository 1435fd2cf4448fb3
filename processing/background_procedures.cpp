// The one-shot backgrounds of a window: the common prelude and the constant,
// linear, Shirley and Tougaard kinds with their refining loops, the area, the
// commit and the negation. The numbers come from processing/kernels/
// backgrounds.h; this file moves them between the store, the work vectors and
// the acceptance page.
#include "processing/background_procedures.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "processing/kernels/backgrounds.h"
#include "processing/pages/background_page.h"
#include "processing/poly_background.h"
#include "processing/region.h"

namespace sorvan {

namespace {

std::span<double> Span(CheckedVector<double>& v) { return {v.data(), v.size()}; }
std::span<const double> ConstSpan(const CheckedVector<double>& v) { return {v.data(), v.size()}; }

int PointCount(int w) { return WindowPointCount(w); }

// A background started while page 1x shows another one would overwrite the
// working vectors the open page is about to act on.
bool PageAlreadyOpen() { return G.BatchMode == BatchInteractive && G.DialogWindow1Busy != 0; }

// A further segment continues the background that waits in column 2 (left
// there by the new-segment answer), on the spectrum over all points.
void LoadSegmentedSpectrum(int w) {
  const int n = PointCount(w);
  LoadWorkData(w, 1, 1, n);
  LoadWorkBackground(w, 2, 1, n);
}

// The window a background command began on, its state then, its background
// column and its background terms: what Cancel on the page gives back.
struct BackgroundAtStart {
  int window = 0;
  Byte state = BackgroundNone;
  std::vector<double> column;  // points 1..n at 0..n-1
  Table<double, 6> terms;
  Table<bool, 6> termFixed;
};
BackgroundAtStart g_atStart;

// What else of the window and the pick the command found, for Cancel on
// page 1x: the fixed intensity range and the area (the page shows the
// background over its own range and area), the region picked with the mouse.
struct ViewAtStart {
  int window = 0;
  IntensityRange range;
  double area = 0;
  Byte pickState = 0;
  Int16 cursorStart = 0, cursorEnd = 0;
};
ViewAtStart g_viewAtStart;

// Names the background of kind `kind` in BackgroundName and shows page 1x
// or, in a series, acts on the answer the series set. A run of a recipe
// leaves BackgroundName to the user's last background. False when the page
// could not open; the caller then ends its loop.
bool OfferBackground(int w, int kind, const BackgroundRun* run) {
  if (run == nullptr) G.BackgroundName = BackgroundKindName(kind);
  if (G.BatchMode != BatchInteractive) {
    AcceptBackground(w, run);
    return true;
  }
  return ShowBackgroundAcceptPage(w, *BackgroundKindOf(kind));
}

// The answer a batch Shirley run gives in place of the user: as many further
// passes as the last interactive run made (or the recipe's), then subtract
// or keep as the series' template window did.
void SetBatchShirleyAnswer(const BackgroundRun* run) {
  if (G.ShirleyPassCount < (run != nullptr ? run->shirleyPasses : G.ShirleyPassTarget)) {
    G.DialogResult = AnswerAnotherPass;
  } else {
    const int t = G.SeriesTemplateWindow;
    G.DialogResult = (IsSpectrumWindow(t) && Win[t].BackgroundState == BackgroundDefined)
                         ? AnswerKeep
                         : AnswerSubtract;
  }
}

}  // namespace

void RememberBackgroundAtStart(int w) {
  if (!IsSpectrumWindow(w)) return;
  const int n = PointCount(w);
  const WindowRecord& win = Win[w];
  g_atStart.window = w;
  g_atStart.state = win.BackgroundState;
  g_atStart.column.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0);
  for (int i = 1; i <= n; ++i) g_atStart.column[i - 1] = SlotData[w](i, 2);
  g_atStart.terms = win.BackgroundTermValue;
  g_atStart.termFixed = win.BackgroundTermFixed;
  g_viewAtStart = {w, IntensityRangeOf(win), win.IntegratedArea[1], G.RegionPickState, G.CursorStart,
                   G.CursorEnd};
}

int BackgroundStateAtCommandStart(int w) {
  return g_atStart.window == w ? int{g_atStart.state} : int{BackgroundNone};
}

void LoadWorkingSpectrum(int w) {
  const int n = PointCount(w);
  LoadWorkData(w, 1, 1, n);
  if (WorkBackground.Upper() != n) LoadWorkBackground(w, 2, 1, n);
}

void BackgroundPrelude(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  RememberBackgroundAtStart(w);
  if (G.BatchMode == BatchInteractive && G.RegionPickState == 0) {
    G.CursorStart = win.RegionStart;
    G.CursorEnd = win.RegionEnd;
  }
  if (run == nullptr) {
    G.BackgroundStart = G.CursorStart;
    G.BackgroundEnd = G.CursorEnd;
  }
  const int n = PointCount(w);
  if (win.BackgroundState == BackgroundNone || win.BackgroundState == BackgroundSubtracted) {
    G.SegmentMode = 0;
    // Put a background subtracted before back into the spectrum, so that the
    // new background replaces it instead of stacking on it. Without a
    // subtracted background the column holds nothing that belongs to the
    // spectrum (a cancelled polynomial background leaves its old content
    // there), and adding it would corrupt the data.
    LoadWorkData(w, 1, 1, n);
    LoadWorkBackground(w, 2, 1, n);
    if (win.BackgroundState == BackgroundSubtracted)
      for (int i = 1; i <= n; ++i) WorkData[i] += WorkBackground[i];
    StoreWorkData(w, 1);
    DrawWorkingSpectrum(w);
    LoadWorkBackground(w, 1, 1, n);
  } else {
    LoadWorkingSpectrum(w);
  }
}

void RestoreViewOfCommandStart(int w) {
  if (!IsSpectrumWindow(w) || g_viewAtStart.window != w) return;
  GiveBackIntensityRange(Win[w], g_viewAtStart.range);
  // A background subtracted before is gone after the undo, and its area with it.
  if (g_atStart.state != BackgroundSubtracted) Win[w].IntegratedArea[1] = g_viewAtStart.area;
}

bool RedrawWithPickOfCommandStart(int w) {
  if (!IsSpectrumWindow(w) || g_viewAtStart.window != w) return false;
  G.RegionPickState = g_viewAtStart.pickState;
  RedrawWindow(w);
  // After the redraw, which sets the pair to the region.
  G.CursorStart = g_viewAtStart.cursorStart;
  G.CursorEnd = g_viewAtStart.cursorEnd;
  return true;
}

bool RestoreBackgroundOfCommandStart(int w) {
  if (!IsSpectrumWindow(w) || g_atStart.window != w) return false;
  const Byte state = g_atStart.state;
  if (state != BackgroundDefined && state != BackgroundFitted && state != BackgroundLoaded) return false;
  const int n = PointCount(w);
  if (static_cast<int>(g_atStart.column.size()) != n) return false;
  for (int i = 1; i <= n; ++i) SlotData[w](i, 2) = g_atStart.column[i - 1];
  // The polynomial page starts from its own terms and the fit background
  // page edits them: a fit over the background given back takes its own.
  Win[w].BackgroundTermValue = g_atStart.terms;
  Win[w].BackgroundTermFixed = g_atStart.termFixed;
  Win[w].BackgroundState = state;
  g_atStart.window = 0;
  return true;
}

namespace {

// The one-shot procedures, each for the user's command (`run` null) or for a
// recipe's run.
void MakeConstant(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w) || PageAlreadyOpen()) return;
  BackgroundPrelude(w, run);
  const WindowRecord& win = Win[w];
  G.CursorStart = 1;
  G.CursorEnd = static_cast<Int16>(PointCount(w));
  FillFlat(Span(WorkBackground), win.RegionStart, win.RegionEnd, win.IntensityMin);
  DrawBackgroundCurve(w);
  OfferBackground(w, BackgroundKindConstant, run);
}

void MakeLinear(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w) || PageAlreadyOpen()) return;
  // A further segment (answer 16) keeps the segments computed before.
  if (G.DialogResult == AnswerNewSegment) {
    LoadSegmentedSpectrum(w);
  } else {
    BackgroundPrelude(w, run);
  }
  const EndLevels ends = AverageRegionEnds();
  LinearBackground(Span(WorkBackground), G.CursorStart, G.CursorEnd, ends.left, ends.right);
  DrawBackgroundCurve(w);
  OfferBackground(w, BackgroundKindLinear, run);
  // Undo has given back the pair the command found.
  if (G.DialogResult == AnswerUndo) return;
  G.CursorStart = 1;
  G.CursorEnd = static_cast<Int16>(PointCount(w));
}

void MakeShirley(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w) || PageAlreadyOpen()) return;
  G.ShirleyPassCount = 0;
  if (G.BatchMode == BatchInteractive) G.ShirleyPassTarget = 0;
  if (G.DialogResult == AnswerNewSegment) {
    LoadSegmentedSpectrum(w);
  } else {
    BackgroundPrelude(w, run);
  }
  DimWorkSigma(w);
  EndLevels ends = AverageRegionEnds();
  for (;;) {
    ShirleyPass(ConstSpan(WorkData), Span(WorkBackground), Span(WorkSigma), G.CursorStart,
                G.CursorEnd, ends.left, ends.right);
    DrawBackgroundCurve(w);
    if (G.BatchMode != BatchInteractive) SetBatchShirleyAnswer(run);
    if (!OfferBackground(w, BackgroundKindShirley, run)) return;
    if (G.DialogResult == AnswerAnotherPass) {
      G.CursorStart = G.DialogCursorStart;
      G.CursorEnd = G.DialogCursorEnd;
      if (G.BatchMode == BatchInteractive) ++G.ShirleyPassTarget;
      ++G.ShirleyPassCount;
      LoadWorkingSpectrum(w);
    } else if (G.DialogResult == AnswerNewEndPoints) {
      G.CursorStart = G.DialogCursorStart;
      G.CursorEnd = G.DialogCursorEnd;
      LoadWorkingSpectrum(w);
      ends = AverageRegionEnds();
    } else {
      return;
    }
  }
}

void MakeTougaard(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w) || PageAlreadyOpen()) return;
  // The kernel is a function of the energy loss; without an energy step
  // there is no loss scale to evaluate it on.
  const double step = Win[w].SpectrumHeader.EnergyStep;
  if (!(step > 0)) {
    ShowStepFailure(MessageUnexpectedData, w, std::string());
    return;
  }
  BackgroundPrelude(w, run);
  DimWorkSigma(w);
  if (G.BatchMode == BatchInteractive) G.TougaardC = kDefaultTougaardC;
  for (;;) {
    const EndLevels ends = AverageRegionEnds();
    const double c = run != nullptr ? run->tougaardC : G.TougaardC;
    G.TougaardB = TougaardBackground(ConstSpan(WorkData), Span(WorkBackground), Span(WorkSigma),
                                     G.CursorStart, G.CursorEnd, step, c, ends.right);
    DrawBackgroundCurve(w);
    if (!OfferBackground(w, BackgroundKindTougaard, run)) return;
    if (G.DialogResult != AnswerNewTougaardC) return;
    G.CursorStart = G.DialogCursorStart;
    G.CursorEnd = G.DialogCursorEnd;
    LoadWorkingSpectrum(w);
  }
}

}  // namespace

void ComputeConstantBackground(int w) { MakeConstant(w, nullptr); }
void ComputeLinearBackground(int w) { MakeLinear(w, nullptr); }
void ComputeShirleyBackground(int w) { MakeShirley(w, nullptr); }
void ComputeTougaardBackground(int w) { MakeTougaard(w, nullptr); }

void ComputeBackgroundArea(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  win.IntegratedArea[1] = 0;
  win.BackgroundState = BackgroundPreview;
  const auto& h = win.SpectrumHeader;
  win.IntegratedArea[1] = BackgroundArea(
      std::span<const double>(WorkData.data(), WorkData.size()),
      std::span<const double>(WorkBackground.data(), WorkBackground.size()), win.RegionStart,
      win.RegionEnd, h.EnergyStep, G.CpsMode == 0, h.ScanCount, h.DwellTime);
}

void SubtractWorkBackground(int w) {
  const int n = WindowPointCount(w);
  for (int i = 1; i <= n; ++i) WorkData[i] -= WorkBackground[i];
  StoreWorkBackground(w, 2);
  StoreWorkData(w, 1);
  LoadWorkData(w, 1, 1, n);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
}

// What a series needs to make this background again on another window.
void RecordBackgroundRecipe(WindowRecord& win, const BackgroundRun* run) {
  BackgroundRecipeRecord& r = win.BackgroundRecipe;
  r = {};
  if (run != nullptr) {
    r.Kind = static_cast<Byte>(run->kind);
    r.Start = static_cast<Int16>(run->start);
    r.End = static_cast<Int16>(run->end);
    r.TougaardC = run->tougaardC;
  } else {
    if (const BackgroundKind* kind = BackgroundKindNamed(G.BackgroundName)) r.Kind = static_cast<Byte>(kind->code);
    r.Start = G.BackgroundStart;
    r.End = G.BackgroundEnd;
    r.TougaardC = G.TougaardC;
  }
  r.ShirleyPasses = G.ShirleyPassCount;
  r.SmoothBefore = win.SmoothCount;
}

void AcceptBackground(int w, const BackgroundRun* run) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  LoadWorkingSpectrum(w);
  if (G.BatchMode == BatchAutomatic) ComputeBackgroundArea(w);
  if (G.DialogResult == AnswerSubtract) {
    win.BackgroundState = BackgroundSubtracted;
    RecordBackgroundRecipe(win, run);
    if (G.SegmentMode == AnswerNewSegment) G.CursorEnd = G.SegmentOldEnd;
    SubtractWorkBackground(w);
  } else if (G.DialogResult == AnswerKeep) {
    win.BackgroundState = BackgroundDefined;
    RecordBackgroundRecipe(win, run);
    StoreWorkBackground(w, 2);
  }
  RedrawWindow(w);
}

bool CommitBackground(int w) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& win = Win[w];
  if (win.BackgroundState != BackgroundDefined && win.BackgroundState != BackgroundFitted) return false;
  if (IsSpectrumWindow(G.CurrentWindow)) {
    Win[G.CurrentWindow].ErrorTableValid = 0;
    Win[G.CurrentWindow].HessianValid = 0;
  }
  const int n = WindowPointCount(w);
  LoadWorkBackground(w, 2, 1, n);
  LoadWorkData(w, 1, 1, n);
  for (int i = 1; i <= n; ++i) WorkData[i] -= WorkBackground[i];
  StoreWorkData(w, 1);
  win.BackgroundState = BackgroundSubtracted;
  RedrawWindow(w);
  return true;
}

void NegateSpectrum(int w) {
  if (!IsSpectrumWindow(w)) return;
  const int n = WindowPointCount(w);
  LoadWorkBackground(w, 1, 1, n);
  for (int i = 1; i <= n; ++i) WorkBackground[i] = -WorkBackground[i];
  StoreWorkBackground(w, 1);
  LoadWorkData(w, 1, 1, n);
  ComputeIntensityRange(w);
  RedrawWindow(w);
  Win[w].SpectrumNegated = static_cast<Byte>(1 - Win[w].SpectrumNegated);
}

void UndoBackgroundOfCommand(int w) {
  if (!IsSpectrumWindow(w) || RestoreBackgroundOfCommandStart(w)) return;
  WorkBackground.Resize(WindowPointCount(w));
  StoreWorkBackground(w, 2);
  Win[w].BackgroundState = BackgroundNone;
}

void HoldBackgroundSegment(int w) {
  if (!IsSpectrumWindow(w)) return;
  LoadWorkingSpectrum(w);
  StoreWorkBackground(w, 2);
}

namespace {

// The procedures of each kind that has them: the user's command, and the
// run of a recipe.
struct KindProcedure {
  int kind;
  BackgroundProcedure compute;
  void (*run)(int w, const BackgroundRun& run);
};
constexpr KindProcedure kProcedures[] = {
    {BackgroundKindConstant, ComputeConstantBackground, [](int w, const BackgroundRun& r) { MakeConstant(w, &r); }},
    {BackgroundKindLinear, ComputeLinearBackground, [](int w, const BackgroundRun& r) { MakeLinear(w, &r); }},
    {BackgroundKindShirley, ComputeShirleyBackground, [](int w, const BackgroundRun& r) { MakeShirley(w, &r); }},
    {BackgroundKindTougaard, ComputeTougaardBackground, [](int w, const BackgroundRun& r) { MakeTougaard(w, &r); }},
    {BackgroundKindPolyShirley, ComputePolyShirleyBackground, PolyShirleyBackgroundOfRun},
};

const KindProcedure* ProceduresOf(int kind) {
  for (const KindProcedure& p : kProcedures)
    if (p.kind == kind) return &p;
  return nullptr;
}

}  // namespace

BackgroundProcedure BackgroundProcedureOf(int kind) {
  const KindProcedure* p = ProceduresOf(kind);
  return p != nullptr ? p->compute : nullptr;
}

bool ComputeBackgroundOfRun(int w, const BackgroundRun& run) {
  const KindProcedure* p = ProceduresOf(run.kind);
  if (p == nullptr) return false;
  G.CursorStart = static_cast<Int16>(run.start);
  G.CursorEnd = static_cast<Int16>(run.end);
  p->run(w, run);
  return true;
}

BackgroundProcedure BackgroundProcedureNamed(const std::string& name) {
  const BackgroundKind* kind = BackgroundKindNamed(name);
  return kind != nullptr ? BackgroundProcedureOf(kind->code) : nullptr;
}

}  // namespace sorvan
