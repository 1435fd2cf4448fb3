// Page 1x, on which the user subtracts, keeps, undoes or refines a computed
// background; the procedures carry out its answer.
#include "processing/pages/background_page.h"

#include <cmath>
#include <span>

#include "core/background_kinds.h"
#include "core/events.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/store.h"
#include "display/mouse.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "processing/background_procedures.h"
#include "processing/kernels/backgrounds.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

constexpr int kPage = 1;  // dialog window of page 1x
constexpr int kAreaDigits = 10;  // the area label shows at most 10 characters of the number

// The window the open page belongs to; the current window when no page is
// open (a handler pressed from code).
int PageSpectrumWindow() {
  const int w = PageWindow(kPage);
  return IsSpectrumWindow(w) ? w : G.CurrentWindow;
}

// Every handler of the page ends the pick and closes the page with its answer.
void EndPage(int answer) {
  G.DialogResult = static_cast<Int16>(answer);
  G.RegionPickState = 0;
  ClosePage(kPage, answer);
}

}  // namespace

std::string BackgroundAreaText(double area) {
  return NumberTextInWidth(area, kAreaDigits) + " cps*eV";
}

bool ShowBackgroundAcceptPage(int w, const BackgroundKind& kind) {
  if (G.DialogWindow1Busy != 0 || !IsSpectrumWindow(w)) return false;
  Win[w].YRangeFixed = 0;
  ComputeBackgroundArea(w);

  const bool tougaard = kind.tougaardConstant;
  const double area = Win[w].IntegratedArea[1];

  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.width = 31;
  spec.height = 11;
  spec.caption = BackgroundKindName(kind.code);
  spec.guard = PageGuard::Window1;
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = 9.6;
  if (tougaard) spec.firstEntry = "ed11";
  return RunPage(spec, [&] {
    const int n = kPage;
    const auto none = plat::kNoIndex;
    PageLabel(n, "lb11", none, 1, 0.5, 27, 1.2, G.MessageTexts[6]);
    PageLabel(n, "lb12", none, 1, 1.5, 27, 1.2, BackgroundAreaText(area));
    if (tougaard) {
      // The factor B as a whole number, halves rounded up.
      const double b = std::isfinite(G.TougaardB) ? std::floor(G.TougaardB + 0.5) : 0.0;
      PageLabel(n, "lb13", none, 1, 3, 27, 1.2, G.MessageTexts[109] + plat::NumberToText(b));
      PageLabel(n, "lb14", none, 1, 4, 15, 1.2, G.MessageTexts[110]);
      PageEdit(n, "ed11", none, 18, 4, 10, 1.1, plat::NumberToText(G.TougaardC));
      PageButton(n, "cmd17", none, 1, 6.5, 13, 1.2, G.ButtonTexts[5]);
    }
    if (kind.furtherPasses) {
      PageButton(n, "cmd14", none, 1, 5, 13, 1.2, G.ButtonTexts[7]);
      PageButton(n, "cmd15", none, 16, 5, 13, 1.2, G.ButtonTexts[5]);
    }
    if (kind.newSegment) {
      PageButton(n, "cmd16", none, 1, 6.5, 13, 1.2, G.ButtonTexts[6]);
      // A further segment goes to the left of this one: none fits left of
      // the first point.
      plat::SetEnabled(n, "cmd16", none, G.CursorStart > 1);
    }
    PageButton(n, "cmd13", none, 16, 6.5, 13, 1.2, G.ButtonTexts[4]);
    PageButton(n, "cmdOk11", none, 1, 8, 13, 1.2, G.ButtonTexts[3], ButtonRole::Default);
    PageButton(n, "cmdCancel12", none, 16, 8, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
  });
}

void cmdOk11_Click() {
  const int w = PageSpectrumWindow();
  G.DialogResult = AnswerSubtract;
  G.RegionPickState = 0;  // the redraw shows no pick line any more
  AcceptBackground(w);
  EndPage(AnswerSubtract);
}

void cmd13_Click() {
  const int w = PageSpectrumWindow();
  G.DialogResult = AnswerKeep;
  G.RegionPickState = 0;
  AcceptBackground(w);
  EndPage(AnswerKeep);
}

void cmdCancel12_Click() {
  const int w = PageSpectrumWindow();
  G.DialogResult = AnswerUndo;
  RestoreViewOfCommandStart(w);
  UndoBackgroundOfCommand(w);
  EndPage(AnswerUndo);
  if (!RedrawWithPickOfCommandStart(w)) RedrawWindow(w);
}

// The window drawn again for an answer that computes the background anew:
// without the curve the page showed, which the new curve replaces once the
// procedure has computed and drawn it.
void RedrawWithoutPreviewCurve(int w) {
  if (!IsSpectrumWindow(w)) return;
  const Byte state = Win[w].BackgroundState;
  if (state == BackgroundPreview) Win[w].BackgroundState = BackgroundNone;
  RedrawWindow(w);
  Win[w].BackgroundState = state;
  UpdateMenuState(w);
}

// Another pass and new end points: the answer, with the cursor pair the
// background is computed again between.
void AnswerWithCursorPair(int answer) {
  const int w = PageSpectrumWindow();
  G.DialogResult = answer;
  G.DialogCursorStart = G.CursorStart;
  G.DialogCursorEnd = G.CursorEnd;
  EndPage(answer);
  RedrawWithoutPreviewCurve(w);
}

void cmd14_Click() { AnswerWithCursorPair(AnswerAnotherPass); }

void cmd15_Click() { AnswerWithCursorPair(AnswerNewEndPoints); }

void cmd16_Click() {
  const int w = PageSpectrumWindow();
  G.DialogResult = AnswerNewSegment;
  G.SegmentMode = AnswerNewSegment;
  G.SegmentOldStart = G.CursorStart;
  G.SegmentOldEnd = G.CursorEnd;
  if (G.CursorStart > 1) G.SegmentEnd = static_cast<Int16>(G.CursorStart - 1);
  HoldBackgroundSegment(w);
  EndPage(AnswerNewSegment);
  RedrawWindow(w);
}

void cmd17_Click() {
  const int w = PageSpectrumWindow();
  G.DialogResult = AnswerNewTougaardC;
  G.TougaardC = TougaardConstantFromInput(ReadPageNumber(kPage, "ed11"));
  // The redraw below sets the cursor pair to the region; the new constant is
  // applied over the pair the background was computed between.
  G.DialogCursorStart = G.CursorStart;
  G.DialogCursorEnd = G.CursorEnd;
  EndPage(AnswerNewTougaardC);
  RedrawWithoutPreviewCurve(w);
}

void ExtendBackgroundSegment(int w) {
  if (G.DialogResult != AnswerNewSegment || G.SegmentMode != AnswerNewSegment) return;
  if (G.CursorStart >= G.SegmentOldStart || Win[w].BackgroundState != BackgroundPreview) return;
  G.CursorEnd = G.SegmentEnd;
  // The kind the segment continues, as BackgroundName names it; a linear
  // one when that kind takes no further segment.
  const BackgroundKind* kind = BackgroundKindNamed(G.BackgroundName);
  const int segmented = kind != nullptr && kind->newSegment ? kind->code : int{BackgroundKindLinear};
  if (BackgroundProcedure compute = BackgroundProcedureOf(segmented)) compute(G.CurrentWindow);
}

void RegisterBackgroundPageEvents() {
  RegionStartPickedHook() = ExtendBackgroundSegment;
  RegisterEvent("cmdOk11_Click", [](plat::EventArgs&) { cmdOk11_Click(); });
  RegisterEvent("cmdCancel12_Click", [](plat::EventArgs&) { cmdCancel12_Click(); });
  RegisterEvent("cmd13_Click", [](plat::EventArgs&) { cmd13_Click(); });
  RegisterEvent("cmd14_Click", [](plat::EventArgs&) { cmd14_Click(); });
  RegisterEvent("cmd15_Click", [](plat::EventArgs&) { cmd15_Click(); });
  RegisterEvent("cmd16_Click", [](plat::EventArgs&) { cmd16_Click(); });
  RegisterEvent("cmd17_Click", [](plat::EventArgs&) { cmd17_Click(); });
}

}  // namespace sorvan
