// The peak start page (page 14x).
#include "fiterrors/pages/peak_start_page.h"

#include <cmath>
#include <cstdio>

#include "core/events.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/store.h"
#include "display/redraw.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/window_fit.h"
#include "fiterrors/pages/start_page.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Runs the singlet start page on the shared start-page routines, described to them by kKind.
// Opening arms the mouse pick, loads the work background over the whole window, sets up and loads
// the fit and takes the start page copies, then builds the shared grid plus a row of peak areas
// and shares. OK and Cancel disarm the pick before handing off; cmd145, and cmd146 wired to the
// same handler, write each pick into the next peak's height and position cells, cycling through
// the peaks with LoopIndexB.
constexpr int kPage = 14;

const StartPageKind kKind = {kPage, "ed141", "chk141", false, 44,
                             {"lb141", "lb142", "lb143", "lb144", "lb145"},
                             {1.7, 2.9, 4.1, 5.3, 6.5}, 13, 11.4};

}  // namespace

void ShowPeakStartPage(int w) {
  if (!IsSpectrumWindow(w) || !PageCanOpen(kPage)) return;
  RememberWindowAtStartPage(w);
  WindowRecord& win = Win[w];
  G.PeakStartPickActive = 1;
  G.DialogResult = AnswerNone;
  // WorkBackground must be loaded before any pick, because cmd145 subtracts it from the picked
  // height.
  LoadWorkBackground(w, 2, 1, WindowPointCount(w));
  SetUpAndLoadFit(w);
  TakeStartPageCopies(w);
  const int peaks = HeldPeakCount(w);
  double areaSum = 0;
  // With an area sum of zero, each area and share label shows 0 and FormatPeakAreas is not called.
  for (int p = 1; p <= peaks; ++p) areaSum += win.PeakArea[p];

  PageSpec spec;
  spec.dialogWindow = kPage;
  // Columns start at x0 = 13 + 14(p - 1): one peak gives width 28, three give 56.
  spec.width = 28 + 14 * (peaks - 1);
  spec.height = 17;
  spec.caption = StartPageCaption(w, kKind);
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 6.5;
  spec.pointerY = 12.6;
  spec.firstEntry = "ed141";
  spec.firstEntryIndex = 0;
  // The first pick after opening goes to peak 1.
  G.LoopIndexB = 0;
  const bool shown = RunPage(spec, [&] {
    const int n = kPage;
    BuildStartGrid(w, kKind);
    PageLabel(n, "lb146", plat::kNoIndex, 0.5, 7.7, 12, 1, G.MessageTexts[45]);
    PageLabel(n, "lb147", plat::kNoIndex, 0.5, 8.9, 12, 1, G.MessageTexts[46]);
    for (int p = 1; p <= peaks; ++p) {
      const double x0 = 13 + 14 * (p - 1);
      PageLabel(n, "lb148", p, x0 + 2, 0.5, 11, 1,
                G.MessageTexts[47] + plat::Trim(plat::NumberToText(p)));
      PageLabel(n, "lb149", p, x0 + 11, 0.5, 3, 1, G.MessageTexts[48]);
      std::string area = plat::NumberToText(0);
      std::string share = area;
      if (areaSum != 0) {
        FormatPeakAreas(w, p, areaSum);
        area = G.NumberText;
        share = G.NumberText2;
      }
      PageLabel(n, "lb1410", p, x0, 7.7, 11, 1, area);
      PageLabel(n, "lb1411", p, x0, 8.9, 11, 1, share);
    }
    PageButton(n, "cmdOk141", plat::kNoIndex, 1, 11, 11.5, 1.2, G.ButtonTexts[2],
               ButtonRole::Default);
    PageButton(n, "cmdCancel142", plat::kNoIndex, 14.5, 11, 11.5, 1.2, G.ButtonTexts[1],
               ButtonRole::Cancel);
    PageButton(n, "cmd143", plat::kNoIndex, 1, 12.5, 11.5, 1.2, G.ButtonTexts[9]);
    PageButton(n, "cmd144", plat::kNoIndex, 14.5, 12.5, 11.5, 1.2, G.ButtonTexts[10]);
    PageButton(n, "cmd147", plat::kNoIndex, 1, 14, 25, 1.2, G.LabelTexts[122]);
    // Hidden buttons: Alt+Y and Alt+Z pick at the pointer from the keyboard.
    PageButton(n, "cmd145", plat::kNoIndex, 0, 0, 0, 0, "&y");
    PageButton(n, "cmd146", plat::kNoIndex, 0, 0, 0, 0, "&z");
  });
  // A page that could not open (or was closed by other means) leaves no
  // pick armed.
  if (!shown || !PageOpen(kPage)) G.PeakStartPickActive = 0;
}

void cmdOk141_Click() {
  G.PeakStartPickActive = 0;
  ConfirmStartPage(PageTargetWindow(kPage), kKind);
}

void cmdCancel142_Click() {
  G.PeakStartPickActive = 0;
  CancelStartPage(PageTargetWindow(kPage), kKind);
}

void cmd143_Click() { ApplyStartPage(PageTargetWindow(kPage), kKind, 143); }

void cmd144_Click() { ChooseOnlyStartWindow(PageTargetWindow(kPage), 144); }

void cmd147_Click() { PreviewStartPage(PageTargetWindow(kPage), kKind); }

void cmd145_Click() {
  const int w = PageTargetWindow(kPage);
  if (!IsSpectrumWindow(w) || !PageOpen(kPage)) return;
  WindowRecord& win = Win[w];
  G.LoopIndexB = static_cast<Int16>(G.LoopIndexB + 1);
  // q is the 1-based peak that this pick fills.
  const int q = G.LoopIndexB;
  // Only a fitted or defined background is subtracted; the channel is rounded halves to even, and
  // one outside WorkBackground leaves the height as picked.
  if (win.BackgroundState == BackgroundFitted || win.BackgroundState == BackgroundDefined) {
    const long long channel = plat::RoundHalfEven(G.CursorChannel);
    if (channel >= 0 && channel <= WorkBackground.Upper())
      G.PickedHeight -= WorkBackground[channel];
  }
  // Same cell numbering as the grid: peak 2 uses height cell 5 and position cell 7.
  const int heightCell = (q - 1) * 5;
  const int positionCell = heightCell + 2;
  std::string height = NumberTextInWidth(G.PickedHeight, 8);
  std::string position = plat::NumberToText(G.CursorEnergy);
  // In relative mode later peaks are typed against peak 1: height as a ratio, position as an
  // offset to 0.01, so cursor 512.347 against 500 gives 12.347, then floor(1235.2)/100 = 12.35. A
  // typed first height of 0 keeps the absolute values.
  if (q >= 2 && win.RelativeMode == PeaksRelative) {
    const double firstHeight = ReadPageNumber(kPage, "ed141", 0);
    if (firstHeight != 0) {
      height = NumberTextInWidth(G.PickedHeight / firstHeight, 10);
      const double offset = G.CursorEnergy - ReadPageNumber(kPage, "ed141", 2);
      position = plat::NumberToText(std::floor(offset * 100 + 0.5) / 100);
    }
  }
  plat::SetText(kPage, "ed141", heightCell, height);
  plat::SetText(kPage, "ed141", positionCell, position);
  // After the peak PeakCount is filled the next pick wraps back to peak 1.
  if (G.LoopIndexB >= win.PeakCount) G.LoopIndexB = 0;
}

void RegisterPeakStartPageEvents() {
  RegisterEvent("cmdOk141_Click", [](plat::EventArgs&) { cmdOk141_Click(); });
  RegisterEvent("cmdCancel142_Click", [](plat::EventArgs&) { cmdCancel142_Click(); });
  RegisterEvent("cmd143_Click", [](plat::EventArgs&) { cmd143_Click(); });
  RegisterEvent("cmd144_Click", [](plat::EventArgs&) { cmd144_Click(); });
  RegisterEvent("cmd145_Click", [](plat::EventArgs&) { cmd145_Click(); });
  // Alt+Z runs the same handler as Alt+Y.
  RegisterEvent("cmd146_Click", [](plat::EventArgs&) { cmd145_Click(); });
  RegisterEvent("cmd147_Click", [](plat::EventArgs&) { cmd147_Click(); });
}

}  // namespace sorvan
