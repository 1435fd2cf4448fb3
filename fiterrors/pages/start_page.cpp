// What the two start pages share (see start_page.h).
#include "fiterrors/pages/start_page.h"

#include "core/line_shapes.h"
#include "core/model.h"
#include "core/store.h"
#include "display/redraw.h"
#include "fit/fit_format.h"
#include "fit/window_fit.h"
#include "fiterrors/pages/peak_start_page.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "core/number_text.h"

namespace sorvan {

namespace {

// The text without its first character (the menu's and label's mnemonic).
std::string WithoutFirst(const std::string& text) { return text.empty() ? text : text.substr(1); }

// The peak entries of the fit vector and its scale for n peaks, as far as
// the copies and the sized arrays reach.
int PeakEntries(int w) {
  long long entries = 10 * HeldPeakCount(w);
  if (G.FitVectorCopy.upper() < entries) entries = G.FitVectorCopy.upper();
  if (G.FitVector.Upper() < entries) entries = G.FitVector.Upper();
  if (G.ParameterScale.Upper() < entries) entries = G.ParameterScale.Upper();
  return static_cast<int>(entries);
}

// The window as the page found it, for Cancel: its record, its curves (a
// preview draws and stores peaks) and its caption (the statistics line), with
// the peak table as Apply last took it.
struct WindowAtPage {
  int window = 0;
  WindowRecord record;
  std::string caption;
  ColumnMatrix<double> data, components;
  Table2<double, 15, 10> appliedValues;
  Table2<Int16, 15, 10> appliedStates;
};
WindowAtPage g_atPage;

// The window w as the page found it, drawn again: with the fix states Apply
// last set and, without a fit, the values it set too.
void GiveBackWindowAtPage(int w) {
  WindowRecord& win = Win[w];
  const bool fitted = g_atPage.record.HasFit == 1;
  win = g_atPage.record;
  if (!fitted) win.ParameterValue = g_atPage.appliedValues;
  win.ParameterState = g_atPage.appliedStates;
  SlotData[w] = g_atPage.data;
  SlotComponents[w] = g_atPage.components;
  RedrawWindow(w);
  plat::SetCaption(w, g_atPage.caption);
}

// Draws the peaks at the values of the fit vector without iterating.
void EvaluateAndDraw(int w) {
  G.BatchMode = BatchEvaluateOnly;
  RunFitOfWindow(w);
  // A window closed meanwhile is not drawn into.
  if (Win[w].WindowOpen) RedrawWindow(w);
  G.BatchMode = BatchInteractive;
}

}  // namespace

int StartGridRows(const StartPageKind& kind) { return kind.doublet ? 10 : 5; }

int StartGridParameter(const StartPageKind& kind, int row) { return kind.doublet ? row + 1 : 2 * row + 1; }

std::string StartPageCaption(int w, const StartPageKind& kind) {
  const WindowRecord& win = Win[w];
  return G.MessageTexts[kind.titleText] + "/" +
         WithoutFirst(TextOf(LineShapeOf(win.PeakModel).name)) + "/" +
         WithoutFirst(win.RelativeMode == PeaksRelative ? G.LabelTexts[3] : G.LabelTexts[2]);
}

void RememberWindowAtStartPage(int w) {
  if (!IsSpectrumWindow(w)) return;
  g_atPage.window = w;
  g_atPage.record = Win[w];
  g_atPage.caption = plat::Caption(w);
  g_atPage.data = SlotData[w];
  g_atPage.components = SlotComponents[w];
  g_atPage.appliedValues = Win[w].ParameterValue;
  g_atPage.appliedStates = Win[w].ParameterState;
}

void TakeStartPageCopies(int w) {
  const int entries = PeakEntries(w);
  for (int i = 1; i <= entries; ++i) {
    G.FitVectorCopy[i] = G.FitVector[i];
    G.FitScaleCopy[i] = G.ParameterScale[i];
  }
}

void BuildStartGrid(int w, const StartPageKind& kind) {
  const WindowRecord& win = Win[w];
  const int n = kind.page;
  const LineShape& shape = LineShapeOf(win.PeakModel);
  const std::string titles[5] = {G.MessageTexts[37], TextOf(shape.shapeHead) + shape.shapeRange,
                                 G.MessageTexts[39], TextOf(shape.widthHead), G.MessageTexts[41]};
  for (int k = 0; k <= 4; ++k)
    PageLabel(n, kind.rowTitles[k], plat::kNoIndex, k == 0 ? 1 : 0.5, kind.rowTitleY[k], 12, 1, titles[k]);
  const int rows = StartGridRows(kind);
  for (int p = 1; p <= HeldPeakCount(w); ++p) {
    const double x0 = kind.columnX0 + 14 * (p - 1);
    for (int r = 0; r < rows; ++r) {
      const int j = StartGridParameter(kind, r);
      const int cell = (p - 1) * rows + r;
      const double y = 1.7 + 1.2 * r;
      FormatParameterValue(w, p, j);
      PageEdit(n, kind.entry, cell, x0, y, 11, 1.1, G.NumberText);
      if (!kind.doublet) {
        PageCheck(n, kind.check, cell, x0 + kind.checkX, y, 2, 1.2, "", win.ParameterState[p][j]);
        continue;
      }
      // A partner of peaks 2..n may also be linked to peak 1's partner.
      const bool threeState = p >= 2 && j % 2 == 0;
      PageControl(n, plat::ControlKind::CheckBox, kind.check, cell, x0 + kind.checkX, y, 2, 1.2, "");
      if (threeState) plat::SetThreeState(n, kind.check, cell, true);
      int state = win.ParameterState[p][j];
      if (state < 0 || state > (threeState ? 2 : 1)) state = state > 0 ? 1 : 0;
      plat::SetValue(n, kind.check, cell, state);
    }
  }
}

void ReadStartGrid(int w, const StartPageKind& kind) {
  WindowRecord& win = Win[w];
  const int rows = StartGridRows(kind);
  for (int p = 1; p <= HeldPeakCount(w); ++p) {
    for (int r = 0; r < rows; ++r) {
      const int j = StartGridParameter(kind, r);
      const int cell = (p - 1) * rows + r;
      // A field left as the page showed it keeps the value it stands for:
      // read back, its rounded text would move the value (a fixed partner
      // ratio of 0.5 would become 0.500013).
      const std::string text = plat::Text(kind.page, kind.entry, cell);
      if (text != ParameterValueText(j, win.ParameterValue[p][j]))
        win.ParameterValue[p][j] = ReadNumberText(text);
      win.ParameterState[p][j] =
          static_cast<Int16>(plat::RoundHalfEven(plat::Value(kind.page, kind.check, cell)));
    }
  }
}

void ConfirmStartPage(int w, const StartPageKind& kind) {
  G.DialogResult = AnswerOk;
  if (IsSpectrumWindow(w)) {
    WindowRecord& win = Win[w];
    ReadStartGrid(w, kind);
    if (!kind.doublet) {
      // A singlet has no partner: the partner entries are fixed at 0.
      for (int p = 1; p <= HeldPeakCount(w); ++p) {
        for (int k = 0; k <= 4; ++k) {
          win.ParameterValue[p][2 * k + 2] = 0;
          win.ParameterState[p][2 * k + 2] = 1;
        }
      }
    }
    G.FitRounds = 1;
    G.FitDisplayPass = 1;
    G.BatchMode = BatchEvaluateOnly;
    LoadFitOfWindow(w);
    RunFitOfWindow(w);
    if (win.WindowOpen) RedrawWindow(w);
    win.HasFit = 1;
    G.BatchMode = BatchInteractive;
    G.FitDisplayPass = 0;
  }
  ClosePage(kind.page, AnswerOk);
}

void CancelStartPage(int w, const StartPageKind& kind) {
  ClosePage(kind.page, AnswerCancel);
  // A window closed or given another spectrum while the page waited is not
  // the one the page found.
  const bool remembered = IsSpectrumWindow(w) && g_atPage.window == w && Win[w].WindowOpen &&
                          g_atPage.record.WindowOpen &&
                          WindowPointCount(w) == g_atPage.record.SpectrumHeader.PointCount;
  if (remembered) g_atPage.window = 0;
  if (remembered && g_atPage.record.HasFit != 1) {
    // No fit to evaluate again: the window is drawn without the preview.
    GiveBackWindowAtPage(w);
    G.DialogResult = AnswerCancel;
    return;
  }
  if (!IsSpectrumWindow(w) || Win[w].HasFit != 1) return;
  // Every value that apply, preview or a pick put into the peak table goes
  // back to the fit as it was when the page opened.
  G.FitRounds = 1;
  G.BatchMode = BatchEvaluateOnly;
  const int entries = PeakEntries(w);
  for (int i = 1; i <= entries; ++i) {
    G.FitVector[i] = G.FitVectorCopy[i];
    G.ParameterScale[i] = G.FitScaleCopy[i];
  }
  StoreFitOfWindow(w);
  if (!kind.doublet) LoadFitOfWindow(w);
  RunFitOfWindow(w);
  if (Win[w].WindowOpen) RedrawWindow(w);
  // The evaluation leaves the fit's values in the fit vector; the window
  // shows the fit itself again, its curves, statistics and trial count as
  // the fit left them rather than as the evaluation rounds them.
  if (remembered) GiveBackWindowAtPage(w);
  G.BatchMode = BatchInteractive;
  G.FitDisplayPass = 0;
  G.DialogResult = AnswerCancel;
}

void ApplyStartPage(int w, const StartPageKind& kind, int result) {
  G.DialogResult = static_cast<Int16>(result);
  if (!IsSpectrumWindow(w)) return;
  ReadStartGrid(w, kind);
  if (g_atPage.window == w) {
    g_atPage.appliedValues = Win[w].ParameterValue;
    g_atPage.appliedStates = Win[w].ParameterState;
  }
}

void PreviewStartPage(int w, const StartPageKind& kind) {
  if (!IsSpectrumWindow(w)) return;
  const Int16 result = G.DialogResult;
  ReadStartGrid(w, kind);
  SetUpAndLoadFit(w);
  EvaluateAndDraw(w);
  G.FitDisplayPass = 0;
  G.DialogResult = result;
}

void ChooseOnlyStartWindow(int w, int result) {
  G.DialogResult = static_cast<Int16>(result);
  G.ChosenWindows[1] = w;
  G.ChosenWindowCount = 1;
}

}  // namespace sorvan
