// The doublet start page (page 15x).
#include "fiterrors/pages/doublet_start_page.h"

#include <cmath>
#include <string>

#include "core/events.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/reference_files.h"
#include "core/store.h"
#include "display/redraw.h"
#include "fit/fit_format.h"
#include "fit/window_fit.h"
#include "fiterrors/pages/peak_start_page.h"
#include "fiterrors/pages/start_page.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/mouse.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Number of the dialog window shared by every control of this page; the control names carry it as
// their prefix 15.
constexpr int kPage = 15;

// The layout handed to the shared start-page helpers: the row offsets 1.7 + 2.4 i match the
// two-line rows drawn below, and 18 matches the first peak column x0.
const StartPageKind kKind = {kPage, "ed151", "chk151", true, 51,
                             {"lb151", "lb152", "lb153", "lb154", "lb155"},
                             {1.7, 4.1, 6.5, 8.9, 11.3}, 18, 11.4};

// x rounded to 0.01, halves up.
double Round2(double x) { return std::floor(x * 100 + 0.5) / 100; }

}  // namespace

// RowIndex is raised before use, so q is the 1-based row filled by this pick. With PeakCount 2,
// the first pick fills row 1 and the second fills row 2. RowIndex then falls back to 0, so the
// third pick starts again at row 1.
void PickDoubletRow(int w, int width) {
  WindowRecord& win = Win[w];
  G.RowIndex = static_cast<Int16>(G.RowIndex + 1);
  const int q = G.RowIndex;
  if (win.BackgroundState == BackgroundFitted || win.BackgroundState == BackgroundDefined) {
    // Only a cursor channel within 0..Upper of the work background is corrected; outside it
    // PickedHeight stays as picked.
    const long long channel = plat::RoundHalfEven(G.CursorChannel);
    if (channel >= 0 && channel <= WorkBackground.Upper()) G.PickedHeight -= WorkBackground[channel];
  }
  const bool relative = win.RelativeMode == PeaksRelative;
  // The partner lies above the main line on the binding scale and below it
  // on the kinetic scale.
  const double splitting =
      G.EnergyAxisMode == 1 ? -G.CurrentDoubletSplitting : G.CurrentDoubletSplitting;
  // In relative mode the partner height is the doublet ratio itself; otherwise it is the absolute
  // height, e.g. 1000 * 0.5 gives 500.
  std::string height = NumberTextInWidth(G.PickedHeight, width);
  std::string partnerHeight = relative ? NumberTextInWidth(G.CurrentDoubletRatio, width)
                                       : NumberTextInWidth(G.PickedHeight * G.CurrentDoubletRatio, width);
  std::string position = plat::NumberToText(G.CursorEnergy);
  // Relative mode stores the splitting alone as the partner's offset; absolute mode stores the
  // position, e.g. 84.0 + 3.67 = 87.67, both rounded to 0.01.
  std::string partnerPosition =
      plat::NumberToText(relative ? Round2(splitting) : Round2(G.CursorEnergy + splitting));
  // For row 2 onwards in relative mode, the main line is given against row 1, read back from cells
  // 0 and 4. A height of 500 against 2000 gives 0.25, and 86.0 against 84.0 gives 2. If row 1's
  // height reads 0, the absolute texts stay.
  if (q >= 2 && relative) {
    const double firstHeight = ReadPageNumber(kPage, "ed151", 0);
    if (firstHeight != 0) {
      height = NumberTextInWidth(G.PickedHeight / firstHeight, width);
      partnerHeight = NumberTextInWidth(G.CurrentDoubletRatio, width);
      position = plat::NumberToText(Round2(G.CursorEnergy - ReadPageNumber(kPage, "ed151", 4)));
      partnerPosition = plat::NumberToText(Round2(splitting));
    }
  }
  // Each row owns ten cells of the grid. A pick writes only cells 0, 1, 4 and 5 of it (height,
  // partner height, position, partner position), e.g. cells 20, 21, 24 and 25 for row 3.
  const int cell = (q - 1) * 10;
  plat::SetText(kPage, "ed151", cell, height);
  plat::SetText(kPage, "ed151", cell + 1, partnerHeight);
  plat::SetText(kPage, "ed151", cell + 4, position);
  plat::SetText(kPage, "ed151", cell + 5, partnerPosition);
  if (G.RowIndex >= win.PeakCount) G.RowIndex = 0;
}

void TakeDoubletHeightAtPointer(int w) {
  const WindowRecord& win = Win[w];
  // A window never drawn has plot height 0; returning here avoids dividing by it.
  if (win.WindowPlotHeight == 0) return;
  const double y = plat::MouseY(w);
  // Linear map with the plot top at pointer y = 10. With top 1000, bottom 0, plot height 200 and y
  // = 60, the height is 1000 - 50 * 1000 / 200 = 750.
  G.PickedHeight = win.YAxisTop - (y - 10) * (win.YAxisTop - win.YAxisBottom) / win.WindowPlotHeight;
}

void ShowDoubletStartPage(int w) {
  if (!IsSpectrumWindow(w) || !PageCanOpen(kPage)) return;
  RememberWindowAtStartPage(w);
  WindowRecord& win = Win[w];
  // The pick flag is raised before the page runs. It is lowered again at the end if the page did
  // not stay open, and by OK and Cancel.
  G.DoubletStartPickActive = 1;
  G.DialogResult = AnswerNone;
  SetUpAndLoadFit(w);
  LoadWorkBackground(w, 2, 1, WindowPointCount(w));
  TakeStartPageCopies(w);
  double ratio = 1;
  double splitting = 0;
  // FindDoubletValues receives the defaults 1 and 0 and may overwrite them.
  FindDoubletValues(win.SpectrumHeader.Name, ratio, splitting);
  G.CurrentDoubletRatio = ratio;
  G.CurrentDoubletSplitting = splitting;

  const int peaks = HeldPeakCount(w);
  double areaSum = 0;
  // The sum includes the partner areas. When it is 0, every area and share label shows 0 and
  // FormatPeakAreas is not called.
  for (int p = 1; p <= peaks; ++p) areaSum += win.PeakArea[p] + win.PartnerArea[p];

  PageSpec spec;
  spec.dialogWindow = kPage;
  // Fourteen cells per extra peak column, e.g. 3 peaks give 33 + 28 = 61.
  spec.width = 33 + 14 * (peaks - 1);
  spec.height = 23.5;
  spec.caption = StartPageCaption(w, kKind);
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 6.5;
  spec.pointerY = 20.6;
  spec.firstEntry = "ed151";
  spec.firstEntryIndex = 0;
  // RowIndex is reset so the first pick of this showing fills row 1.
  G.RowIndex = 0;
  const bool shown = RunPage(spec, [&] {
    const int n = kPage;
    BuildStartGrid(w, kKind);
    PageLabel(n, "lb156", plat::kNoIndex, 0.5, 13.7, 12, 1, G.MessageTexts[45]);
    PageLabel(n, "lb157", plat::kNoIndex, 0.5, 16.1, 12, 1, G.MessageTexts[46]);
    // Seven parameter rows, each split into a main line ("1") and a partner line ("2") 1.2 below
    // it.
    for (int i = 0; i <= 6; ++i) {
      PageLabel(n, "lb158", i, 12, 1.7 + 2.4 * i, 6, 1, G.MessageTexts[47] + "1");
      PageLabel(n, "lb159", i, 12, 2.9 + 2.4 * i, 6, 1, G.MessageTexts[47] + "2");
    }
    for (int p = 1; p <= peaks; ++p) {
      const double x0 = 18 + 14 * (p - 1);
      PageLabel(n, "lb1510", p, x0 + 2, 0.5, 11, 1,
                G.MessageTexts[52] + plat::Trim(plat::NumberToText(p)));
      PageLabel(n, "lb1511", p, x0 + 11.5, 0.5, 11, 1, G.MessageTexts[48]);
      std::string area = plat::NumberToText(0);
      std::string partnerArea = area;
      std::string share = area;
      std::string partnerShare = area;
      // FormatPeakAreas returns its texts through G.NumberText to G.NumberText4, which must be
      // copied before any other formatting call overwrites them.
      if (areaSum != 0) {
        FormatPeakAreas(w, p, areaSum);
        area = G.NumberText;
        share = G.NumberText2;
        partnerArea = G.NumberText3;
        partnerShare = G.NumberText4;
      }
      PageLabel(n, "lb1512", p, x0, 13.7, 11, 1, area);
      PageLabel(n, "lb1513", p, x0, 14.9, 11, 1, partnerArea);
      PageLabel(n, "lb1514", p, x0, 16.1, 11, 1, share);
      PageLabel(n, "lb1515", p, x0, 17.3, 11, 1, partnerShare);
    }
    PageButton(n, "cmdOk151", plat::kNoIndex, 1, 19, 9, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel152", plat::kNoIndex, 11, 19, 10, 1.2, G.ButtonTexts[1],
               ButtonRole::Cancel);
    PageButton(n, "cmd153", plat::kNoIndex, 22, 19, 9, 1.2, G.ButtonTexts[9]);
    PageButton(n, "cmd154", plat::kNoIndex, 1, 20.5, 14, 1.2, G.ButtonTexts[10]);
    PageButton(n, "cmd157", plat::kNoIndex, 17, 20.5, 14, 1.2, G.LabelTexts[122]);
    // Hidden buttons: Alt+Y and Alt+Z pick from the keyboard.
    PageButton(n, "cmd155", plat::kNoIndex, 0, 0, 0, 0, "&y");
    PageButton(n, "cmd156", plat::kNoIndex, 0, 0, 0, 0, "&z");
  });
  // The flag is also lowered when the page failed to show or closed during RunPage.
  if (!shown || !PageOpen(kPage)) G.DoubletStartPickActive = 0;
}

// Picking stops before the start values are confirmed.
void cmdOk151_Click() {
  G.DoubletStartPickActive = 0;
  ConfirmStartPage(PageTargetWindow(kPage), kKind);
}

void cmdCancel152_Click() {
  G.DoubletStartPickActive = 0;
  CancelStartPage(PageTargetWindow(kPage), kKind);
}

void cmd153_Click() { ApplyStartPage(PageTargetWindow(kPage), kKind, 153); }

void cmd154_Click() { ChooseOnlyStartWindow(PageTargetWindow(kPage), 154); }

// The hidden key buttons act only while the page is still open on a spectrum window. This pick
// keeps PickedHeight and uses 10-character height fields.
void cmd155_Click() {
  const int w = PageTargetWindow(kPage);
  if (!IsSpectrumWindow(w) || !PageOpen(kPage)) return;
  PickDoubletRow(w, 10);
}

void cmd156_Click() {
  const int w = PageTargetWindow(kPage);
  if (!IsSpectrumWindow(w) || !PageOpen(kPage)) return;
  // The height is taken from the pointer first, and the pick then uses 8-character fields.
  TakeDoubletHeightAtPointer(w);
  PickDoubletRow(w, 8);
}

void cmd157_Click() { PreviewStartPage(PageTargetWindow(kPage), kKind); }

// Each event name matches its click handler, so the page's buttons reach the functions above.
void RegisterDoubletStartPageEvents() {
  RegisterEvent("cmdOk151_Click", [](plat::EventArgs&) { cmdOk151_Click(); });
  RegisterEvent("cmdCancel152_Click", [](plat::EventArgs&) { cmdCancel152_Click(); });
  RegisterEvent("cmd153_Click", [](plat::EventArgs&) { cmd153_Click(); });
  RegisterEvent("cmd154_Click", [](plat::EventArgs&) { cmd154_Click(); });
  RegisterEvent("cmd155_Click", [](plat::EventArgs&) { cmd155_Click(); });
  RegisterEvent("cmd156_Click", [](plat::EventArgs&) { cmd156_Click(); });
  RegisterEvent("cmd157_Click", [](plat::EventArgs&) { cmd157_Click(); });
}

}  // namespace sorvan
