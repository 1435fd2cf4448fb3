// The print page and the print options page (see print_pages.h).
#include "report/print_pages.h"

#include <cmath>

#include "core/events.h"
#include "core/messages.h"
#include "core/model.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "report/print_page.h"

namespace sorvan {

namespace {

// Page numbers used as the dialog id in every page and control call below; the control names carry
// them as 9x and 10x.
constexpr int kPrintPage = 9;
constexpr int kOptionsPage = 10;

std::string WindowText(int w) { return plat::NumberToText(w); }

// Reads the second-window box: a whole number that is 0 (none) or an open
// spectrum window. False, with message 9, for anything else (a number with
// decimals, a closed window, a number outside 1..100).
bool ReadSecondWindow() {
  // A NaN or infinite value fails isfinite, so both none and open are false and the message is
  // shown.
  const double typed = ReadPageNumber(kPrintPage, "ed91");
  const bool whole = std::isfinite(typed) && typed == std::floor(typed);
  const bool none = whole && typed == 0;
  // The && chain keeps Win from being indexed until the number has passed IsSpectrumWindow, so a
  // value such as 500 fails without touching Win.
  const bool open = whole && IsSpectrumWindow(static_cast<long long>(typed)) &&
                    Win[static_cast<int>(typed)].WindowOpen;
  if (!none && !open) {
    ShowMessage(MessageInconsistent, PageTargetWindow(kPrintPage));
    return false;
  }
  // For example, typing 3 sets OtherWindow 3 and PrintSecondWindow 1, and typing 0 sets both to 0.
  G.OtherWindow = static_cast<Byte>(typed);
  G.PrintSecondWindow = G.OtherWindow != 0 ? 1 : 0;
  return true;
}

}  // namespace

void ShowPrintPage(int& w) {
  if (!IsSpectrumWindow(w)) return;
  PageSpec spec;
  spec.dialogWindow = kPrintPage;
  spec.width = 31;
  spec.height = 9;
  spec.caption = G.MessageTexts[31];
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.firstEntry = "ed91";
  RunPage(spec, [&] {
    const int n = kPrintPage;
    PageLabel(n, "lb91", plat::kNoIndex, 5, 0.5, 20, 1.2,
              G.MessageTexts[25] + WindowText(w) + G.MessageTexts[30]);
    PageLabel(n, "lb92", plat::kNoIndex, 5, 2, 20, 1.2, G.MessageTexts[25]);
    // A second window closed since it was named is offered no more.
    const int other = G.OtherWindow;
    // If OtherWindow is 4 and window 4 has since closed, the box shows 0. A value that is not a
    // spectrum window, such as 0, is shown as it is.
    PageEdit(n, "ed91", plat::kNoIndex, 23, 2, 5, 1.1,
             WindowText(IsSpectrumWindow(other) && !Win[other].WindowOpen ? 0 : other));
    PageButton(n, "cmd93", plat::kNoIndex, 1, 4.5, 28, 1.2, G.ButtonTexts[16]);
    PageButton(n, "cmdOk91", plat::kNoIndex, 1, 6, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel92", plat::kNoIndex, 16, 6, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
  });
}

// An invalid second window leaves the page open. DialogResult is set before printing, so it is
// AnswerOk whatever the printout does. The target is copied into a local because PrintWindowPage
// takes an int reference.
void cmdOk91_Click() {
  if (!ReadSecondWindow()) return;
  G.DialogResult = AnswerOk;
  int w = PageTargetWindow(kPrintPage);
  PrintWindowPage(w);
  ClosePage(kPrintPage, AnswerOk);
}

// The box is validated here too, so the options page opens with the current OtherWindow.
// AnswerPrintOptions is what makes RunPrintCommand show that page.
void cmd93_Click() {
  if (!ReadSecondWindow()) return;
  ClosePage(kPrintPage, AnswerPrintOptions);
}

void cmdCancel92_Click() { ClosePage(kPrintPage, AnswerCancel); }

void ShowPrintOptionsPage(int& w) {
  if (!IsSpectrumWindow(w)) return;
  PageSpec spec;
  spec.dialogWindow = kOptionsPage;
  spec.width = 41;
  spec.height = 13;
  spec.caption = G.MessageTexts[32];
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = 8.6;
  G.DialogResult = AnswerNone;
  // Captured by value when the page opens, so a later change to G.OtherWindow does not change
  // which closed window greys the boxes.
  const int other = G.OtherWindow;
  // The second window closed while the page waits: its boxes are greyed and
  // OK takes nothing for it.
  spec.onWindowClosed = [other](int closed) {
    if (closed != other) return;
    // ControlExists is needed because a chemical-state plot window has no table box, so chk104 may
    // not exist.
    for (const char* box : {"chk102", "chk104"})
      if (plat::ControlExists(kOptionsPage, box)) plat::SetEnabled(kOptionsPage, box, plat::kNoIndex, false);
  };
  RunPage(spec, [&] {
    const int n = kOptionsPage;
    const std::string two = "  ";
    PageFrame(n, "frm101", plat::kNoIndex, 1, 1, 38, 8, G.ButtonTexts[16]);
    // The boxes of one window: header and fit table, or the single box of a
    // chemical-state plot.
    auto boxesOf = [&](int window, const std::string& header, const std::string& table, double y) {
      const std::string who = two + G.MessageTexts[34] + WindowText(window);
      // Only the header box is made here and the table id is never created, which is why later
      // code checks ControlExists.
      if (Win[window].WindowKind == ChemicalStatePlot) {
        PageCheck(n, header, plat::kNoIndex, 2, y, 35, 1.2, who + G.LabelTexts[88],
                  Win[window].PrintHeaderBlock);
        return;
      }
      PageCheck(n, header, plat::kNoIndex, 2, y, 35, 1.1, who + G.MessageTexts[33],
                Win[window].PrintHeaderBlock);
      // Without a fit, the box shows 0 and is disabled, but the stored PrintFitTable is left as it
      // was.
      const bool fit = Win[window].HasFit == 1;
      PageCheck(n, table, plat::kNoIndex, 2, y + 1.2, 35, 1.1, who + G.LabelTexts[212],
                fit ? Win[window].PrintFitTable : 0);
      plat::SetEnabled(n, table, plat::kNoIndex, fit);
    };
    boxesOf(w, "chk101", "chk103", 2.5);
    if (IsSpectrumWindow(other)) {
      boxesOf(other, "chk102", "chk104", 6);
    } else {
      // With no second window, chk102 is bound to Win[0], and cmdOk101 writes it back there
      // because other is 0.
      PageCheck(n, "chk102", plat::kNoIndex, 2, 6, 32, 1.2, two + G.MessageTexts[80], Win[0].PrintHeaderBlock);
    }
    PageButton(n, "cmdOk101", plat::kNoIndex, 1, 10, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel102", plat::kNoIndex, 26, 10, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
  });
}

void cmdOk101_Click() {
  const int n = kOptionsPage;
  const int w = PageTargetWindow(n);
  // Any OtherWindow that is not a spectrum window maps to 0, so chk102 is stored in Win[0].
  const int other = IsSpectrumWindow(G.OtherWindow) ? G.OtherWindow : 0;
  auto value = [&](const char* name) {
    // Any nonzero control value is stored as 1.
    return static_cast<Byte>(plat::Value(n, name) != 0 ? 1 : 0);
  };
  Win[w].PrintHeaderBlock = value("chk101");
  // The table setting is kept only when the window has a fit and its box was created.
  if (Win[w].HasFit == 1 && plat::ControlExists(n, "chk103")) Win[w].PrintFitTable = value("chk103");
  // A second window closed while the page waited keeps what its close reset.
  if (other == 0 || Win[other].WindowOpen) Win[other].PrintHeaderBlock = value("chk102");
  if (other != 0 && Win[other].WindowOpen && Win[other].HasFit == 1 && plat::ControlExists(n, "chk104"))
    Win[other].PrintFitTable = value("chk104");
  ClosePage(n, AnswerOk);
}

void cmdCancel102_Click() { ClosePage(kOptionsPage, AnswerCancel); }

void RunPrintCommand(int w) {
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  for (;;) {
    ShowPrintPage(w);
    // Only the print page's result is tested. Options, then OK or Cancel on the options page,
    // returns to the print page; OK or Cancel there ends the loop.
    if (G.DialogResult != AnswerPrintOptions) break;
    ShowPrintOptionsPage(w);
  }
  // The window is redrawn after the loop ends, however the pages were closed.
  RedrawWindow(w);
}

void RegisterPrintPageEvents() {
  // Each handler is registered under its own function's name.
  RegisterEvent("cmdOk91_Click", [](plat::EventArgs&) { cmdOk91_Click(); });
  RegisterEvent("cmdCancel92_Click", [](plat::EventArgs&) { cmdCancel92_Click(); });
  RegisterEvent("cmd93_Click", [](plat::EventArgs&) { cmd93_Click(); });
  RegisterEvent("cmdOk101_Click", [](plat::EventArgs&) { cmdOk101_Click(); });
  RegisterEvent("cmdCancel102_Click", [](plat::EventArgs&) { cmdCancel102_Click(); });
}

}  // namespace sorvan
