// The error pages 32x, 33x and 34x (see error_pages.h).
#include "fiterrors/pages/error_pages.h"

#include <cmath>
#include <span>
#include <string>

#include "core/events.h"
#include "core/line_shapes.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "fit/fit_format.h"
#include "fiterrors/error_table.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "processing/pages/background_page.h"
#include "processing/kernels/backgrounds.h"

namespace sorvan {

namespace {


// Drops the first character of a label text; an empty text stays empty.
std::string WithoutFirst(const std::string& text) { return text.empty() ? text : text.substr(1); }

std::string Number(double value) { return plat::NumberToText(value); }

std::string PeakNumber(int p) { return plat::Trim(plat::NumberToText(p)); }

// "Parameter errors/<method>/<unit>".
std::string PeakPageCaption(const WindowRecord& win) {
  // Caption parts come from label texts: the method (profile or not) and the unit (absolute when
  // ErrorsInPercent is 0).
  return G.LabelTexts[102] + "/" +
         WithoutFirst(win.ErrorMethod == ErrorMethodProfile ? G.LabelTexts[116] : G.LabelTexts[117]) + "/" +
         WithoutFirst(win.ErrorsInPercent == 0 ? G.LabelTexts[2] : G.LabelTexts[3]);
}

// The toggle shows the unit it switches to.
std::string ToggleCaption(const WindowRecord& win) {
  // Percent mode shows the absolute unit text and absolute mode the percent text, the unit a click
  // would switch to.
  return win.ErrorsInPercent != 0 ? G.LabelTexts[2] : G.LabelTexts[3];
}

// The seven row titles of the peak pages, in percent mode each with "/%".
void RowTitles(const WindowRecord& win, std::string titles[7]) {
  // In absolute mode only the position row carries a unit ("/eV"). The shape and width rows then
  // use the line shape's plain heads, and in percent mode its percent heads.
  const bool percent = win.ErrorsInPercent != 0;
  const LineShape& shape = LineShapeOf(win.PeakModel);
  const std::string unit = percent ? "/%" : "";
  titles[0] = G.MessageTexts[37] + unit;
  if (!percent) {
    titles[1] = TextOf(shape.shapeHead);
    titles[3] = TextOf(shape.widthHead);
  } else {
    titles[1] = TextOf(shape.shapePercentHead) + unit;
    titles[3] = TextOf(shape.widthPercentHead) + unit;
  }
  titles[2] = G.MessageTexts[126] + (percent ? "/%" : "/eV");
  titles[4] = G.MessageTexts[41] + unit;
  titles[5] = G.MessageTexts[45] + unit;
  titles[6] = G.MessageTexts[46] + unit;
}

// Each page shares its dialog window, and the busy flag of it, with another page.
PageGuard GuardOf(int n) {
  // The peak page maps to Window1, the doublet page to Window2, and any other number, i.e. the
  // background page, to Window3.
  return n == kPeakErrorPage ? PageGuard::Window1
                             : (n == kDoubletErrorPage ? PageGuard::Window2 : PageGuard::Window3);
}

bool PageMayOpen(int w, int n) {
  // No error page opens after a failed error run.
  return IsSpectrumWindow(w) && G.ErrorRunState != ErrorsFailed && PageCanOpen(n, GuardOf(n));
}

// What the three pages have in common: their window and its guard, the
// spectrum window they show, DialogResult cleared and the pointer placed.
PageSpec ErrorPageSpec(int n, int w, Cells width, Cells height, const std::string& caption,
                       double pointerX, double pointerY) {
  PageSpec spec;
  spec.dialogWindow = n;
  spec.guard = GuardOf(n);
  spec.width = width;
  spec.height = height;
  spec.caption = caption;
  spec.clearResult = true;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = pointerX;
  spec.pointerY = pointerY;
  return spec;
}

// The OK button at the left and the percent toggle at `toggleX`, both
// `width` cells wide.
void PlaceOkAndToggle(int n, const char* okName, const char* toggleName, double y, double toggleX,
                      double width, const WindowRecord& win) {
  PageButton(n, okName, plat::kNoIndex, 1, y, width, 1.2, G.ButtonTexts[2], ButtonRole::Default);
  PageButton(n, toggleName, plat::kNoIndex, toggleX, y, width, 1.2, ToggleCaption(win));
}

// The export and print buttons act on the window of the page alone.
void ChooseOnlyWindow(int w) {
  // Only slot 1 of the chosen list is written; the count of 1 makes the report use that window
  // alone.
  G.ChosenWindows[1] = w;
  G.ChosenWindowCount = 1;
}

void PlaceReportButtons(int n, const char* exportName, const char* printName, double y) {
  PageButton(n, exportName, plat::kNoIndex, 1, y, 11.5, 1.2, G.LabelTexts[25]);
  PageButton(n, printName, plat::kNoIndex, 14.5, y, 11.5, 1.2, G.ButtonTexts[10]);
}

// The percent toggle: the other unit, the table rebuilt in it, the page
// shown again.
void ToggleUnit(int n, void (*show)(int)) {
  // The target window is read while the page is still open. The table is rebuilt in the new unit
  // before the page is shown again, so the labels read the new values.
  const int w = PageTargetWindow(n);
  ClosePage(n, -1);
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  // Any nonzero setting counts as percent and becomes 0.
  win.ErrorsInPercent = win.ErrorsInPercent != 0 ? 0 : 1;
  BuildErrorTable(w);
  show(w);
}

void PrintReport(int n, int result) {
  const int w = PageTargetWindow(n);
  // DialogResult carries 323 or 333 to the print hook to tell which page asked. Without a hook
  // nothing is printed.
  G.DialogResult = static_cast<Int16>(result);
  ChooseOnlyWindow(w);
  if (ErrorReportHooks().print) ErrorReportHooks().print();
}

// The error table of the page's window through the columns page into a file;
// the page stays open.
void ExportTable(int n) {
  const int w = PageTargetWindow(n);
  ChooseOnlyWindow(w);
  if (ErrorReportHooks().exportTable) ErrorReportHooks().exportTable(w);
}

// The lines of the note that the errors came from the fit's normal matrix,
// on a label across a page `width` cells wide (0 when they did not): the
// page grows by the lines a long text or a large dialog font needs.
int NoteLines(const WindowRecord& win, double width) {
  // The label width of width - 2 matches the note label placed at x 1 in both peak pages.
  return win.ErrorsFromNormalMatrix != 0 ? PageLabelLines(G.LabelTexts[135], width - 2) : 0;
}

// A background error cut (not rounded) to five decimals.
double CutToFiveDecimals(double e) { return std::floor(e * 100000) / 100000; }

}  // namespace

void ShowPeakErrorPage(int w) {
  constexpr int n = kPeakErrorPage;
  if (!PageMayOpen(w, n)) return;
  const WindowRecord& win = Win[w];
  // Only main peak areas are summed here; the doublet page adds the partners.
  const int peaks = HeldPeakCount(w);
  LoadWorkBackground(w, 2, 1, WindowPointCount(w));
  double areaSum = 0;
  for (int p = 1; p <= peaks; ++p) areaSum += win.PeakArea[p];

  // With 2 peaks the page is 42 cells wide.
  const double width = 28 + 14 * (peaks - 1);
  const int note = NoteLines(win, width);
  const PageSpec spec =
      ErrorPageSpec(n, w, width, note > 0 ? 15.8 + 1.2 * note : 15.5, PeakPageCaption(win), 6.5, 12.6);
  RunPage(spec, [&] {
    std::string titles[7];
    RowTitles(win, titles);
    const char* names[7] = {"lb321", "lb322", "lb323", "lb324", "lb325", "lb326", "lb327"};
    for (int r = 0; r < 7; ++r)
      PageLabel(n, names[r], plat::kNoIndex, r == 0 ? 1 : 0.5, 1.7 + 1.2 * r, 12, 1, titles[r]);
    for (int p = 1; p <= peaks; ++p) {
      const double x = 14 * (p - 1);
      PageFrame(n, "fr321", p, 14 + x, 0.5, 13, 10,
                G.MessageTexts[47] + PeakNumber(p) + "      " + G.MessageTexts[48]);
      // Rows show the main entries j = 1, 3, 5, 7, 9, five cells per peak, e.g. peak 2, row 3
      // gives j 7 and cell 8.
      for (int k = 0; k <= 4; ++k) {
        const int j = 2 * k + 1;
        const int cell = (p - 1) * 5 + k;
        const double y = 1.7 + 1.2 * k;
        // FormatParameterError leaves its text in G.NumberText, read on the next line before
        // another call replaces it.
        FormatParameterError(w, p, j);
        PageLabel(n, "lb3210", cell, 15 + x, y, 9, 1.1, ErrorLimitMark(w, PeakEntry(p, j)) + G.NumberText);
        PageLabel(n, "lb3211", cell, 24 + x, y, 2, 1.2, Number(win.ParameterState[p][j]));
      }
      // A zero area sum shows 0 for area and share without calling FormatAreaErrors.
      std::string area = Number(0), share = Number(0);
      if (areaSum != 0) {
        FormatAreaErrors(w, p);
        area = G.NumberText;
        share = G.NumberText2;
      }
      PageLabel(n, "lb3212", p, 15 + x, 7.7, 11, 1, area);
      PageLabel(n, "lb3213", p, 15 + x, 8.9, 11, 1, share);
    }
    PlaceOkAndToggle(n, "cmdOk321", "cmdOk324", 11, 14.5, 11.5, win);
    PlaceReportButtons(n, "cmd322", "cmd323", 12.5);
    if (note > 0) PageLabel(n, "lb3214", plat::kNoIndex, 1, 14.1, width - 2, 1.2 * note, G.LabelTexts[135]);
  });
}

void ShowDoubletErrorPage(int w) {
  constexpr int n = kDoubletErrorPage;
  if (!PageMayOpen(w, n)) return;
  const WindowRecord& win = Win[w];
  const int peaks = HeldPeakCount(w);
  LoadWorkBackground(w, 2, 1, WindowPointCount(w));
  double areaSum = 0;
  for (int p = 1; p <= peaks; ++p) areaSum += win.PeakArea[p] + win.PartnerArea[p];

  // As on the doublet start page: 14 cells per extra peak column.
  const double width = 33 + 14 * (peaks - 1);
  const int note = NoteLines(win, width);
  const PageSpec spec =
      ErrorPageSpec(n, w, width, note > 0 ? 23.8 + 1.2 * note : 23.5, PeakPageCaption(win), 6.5, 20.6);
  RunPage(spec, [&] {
    std::string titles[7];
    RowTitles(win, titles);
    const char* names[7] = {"lb331", "lb332", "lb333", "lb334", "lb335", "lb336", "lb337"};
    for (int r = 0; r < 7; ++r) {
      // Titles step 2.4 while entries step 1.2, so entry j lines up with row (j - 1) / 2, odd j on
      // the main line and even j on the partner line.
      const double y = 1.7 + 2.4 * r;
      PageLabel(n, names[r], plat::kNoIndex, r == 0 ? 1 : 0.5, y, 12, 1, titles[r]);
      PageLabel(n, "lb338", r, 12, y, 6, 1, G.MessageTexts[47] + "1");
      PageLabel(n, "lb339", r, 12, y + 1.2, 6, 1, G.MessageTexts[47] + "2");
    }
    for (int p = 1; p <= peaks; ++p) {
      const double x = 14 * (p - 1);
      PageFrame(n, "fr331", p, 18 + x, 0.5, 14, 18,
                G.MessageTexts[47] + PeakNumber(p) + "      " + G.MessageTexts[48]);
      for (int j = 1; j <= 10; ++j) {
        // Ten cells per peak, one per entry, e.g. peak 2, j 3 gives cell 12.
        const int cell = (p - 1) * 10 + j - 1;
        const double y = 1.7 + 1.2 * (j - 1);
        FormatParameterError(w, p, j);
        PageLabel(n, "lb3312", cell, 19 + x, y, 11, 1.1, ErrorLimitMark(w, PeakEntry(p, j)) + G.NumberText);
        PageLabel(n, "lb3113", cell, 29.4 + x, y, 2, 1.2, Number(win.ParameterState[p][j]));
      }
      // Label order is main area, partner area, main share, partner share, hence NumberText, 3, 2,
      // 4.
      std::string texts[4] = {Number(0), Number(0), Number(0), Number(0)};
      if (areaSum != 0) {
        FormatAreaErrors(w, p);
        texts[0] = G.NumberText;
        texts[1] = G.NumberText3;
        texts[2] = G.NumberText2;
        texts[3] = G.NumberText4;
      }
      const char* areaNames[4] = {"lb3314", "lb3315", "lb3316", "lb3317"};
      for (int r = 0; r < 4; ++r)
        PageLabel(n, areaNames[r], p, 19 + x, 13.7 + 1.2 * r, 11, 1, texts[r]);
    }
    PlaceOkAndToggle(n, "cmdOk331", "cmdOk334", 19, 14.5, 11.5, win);
    PlaceReportButtons(n, "cmd332", "cmd333", 20.5);
    if (note > 0) PageLabel(n, "lb3318", plat::kNoIndex, 1, 22.1, width - 2, 1.2 * note, G.LabelTexts[135]);
  });
}

void ShowBackgroundErrorPage(int w) {
  constexpr int n = kBackgroundErrorPage;
  if (!PageMayOpen(w, n)) return;
  WindowRecord& win = Win[w];
  const int points = WindowPointCount(w);
  // The fit target and background are loaded before BackgroundArea reads the work arrays.
  LoadWorkFitTarget(w, 1, 1, points);
  LoadWorkBackground(w, 2, 1, points);
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  // The area between the spectrum and its background over the region. The
  // background keeps its state: the page only shows it.
  win.IntegratedArea[1] = BackgroundArea(
      std::span<const double>(WorkFitTarget.data(), WorkFitTarget.size()),
      std::span<const double>(WorkBackground.data(), WorkBackground.size()), win.RegionStart,
      win.RegionEnd, h.EnergyStep, G.CpsMode == 0, h.ScanCount, h.DwellTime);
  const bool percent = win.ErrorsInPercent != 0;

  const PageSpec spec = ErrorPageSpec(n, w, 35, 15.5, G.LabelTexts[101], 7.5, 16.1);
  RunPage(spec, [&] {
    PageLabel(n, "lb341", plat::kNoIndex, 1, 0.5, 27, 1.2, G.MessageTexts[6]);
    PageLabel(n, "lb342", plat::kNoIndex, 1, 1.5, 27, 1.2,
              BackgroundAreaText(win.IntegratedArea[1]));
    PageFrame(n, "fr341", plat::kNoIndex, 0.5, 3, 33, 9,
              "P(x) = A+Bx+Cx\u00B2+Dx\u00B3+ES+FT              Fix ");
    const char* names[6] = {"lb344", "lb345", "lb346", "lb347", "lb348", "lb349"};
    // Six terms, titled by LabelTexts 107 to 112.
    for (int k = 1; k <= 6; ++k) {
      const double y = 3.3 + 1.2 * k;
      PageLabel(n, names[k - 1], plat::kNoIndex, 1, y, 20, 1.2,
                G.LabelTexts[106 + k] + (percent ? "/%" : ""));
      const double e = win.BackgroundTermError[k];
      // In percent mode a cell holding the empty marker shows " ----"; every other value, the
      // marker in absolute mode included, is cut to five decimals.
      const std::string text =
          percent && e == kEmptyResultCell ? std::string(" ----") : Number(CutToFiveDecimals(e));
      // Background entries follow the ten entries of every peak, so with 2 peaks term 1 is entry
      // 21.
      PageLabel(n, "lb3410", k, 19, y, 11, 1.1, ErrorLimitMark(w, 10 * win.PeakCount + k) + text);
      PageLabel(n, "lb3411", k, 31, y, 2, 1.1, Number(win.BackgroundTermFixed[k] ? 1 : 0));
    }
    PlaceOkAndToggle(n, "cmdOk344", "cmdOk345", 12.5, 20, 13, win);
  });
}

// The error pages only show results: their OK ends them as the close box does.
void cmdOk321_Click() { ClosePage(kPeakErrorPage, AnswerCancel); }

void cmd322_Click() { ExportTable(kPeakErrorPage); }

void cmd323_Click() { PrintReport(kPeakErrorPage, 323); }

void cmdOk324_Click() { ToggleUnit(kPeakErrorPage, ShowPeakErrorPage); }

void cmdOk331_Click() { ClosePage(kDoubletErrorPage, AnswerCancel); }

void cmd333_Click() { PrintReport(kDoubletErrorPage, 333); }

void cmdOk334_Click() { ToggleUnit(kDoubletErrorPage, ShowDoubletErrorPage); }

// This OK closes with -1 rather than AnswerCancel.
void cmdOk344_Click() { ClosePage(kBackgroundErrorPage, -1); }

void cmdOk345_Click() { ToggleUnit(kBackgroundErrorPage, ShowBackgroundErrorPage); }

// One shared hook set for the process, empty until assigned. The export and print handlers test
// each hook before calling it.
ErrorReports& ErrorReportHooks() {
  static ErrorReports hooks;
  return hooks;
}

void RegisterErrorPageEvents() {
  RegisterEvent("cmdOk321_Click", [](plat::EventArgs&) { cmdOk321_Click(); });
  RegisterEvent("cmd322_Click", [](plat::EventArgs&) { cmd322_Click(); });
  // The doublet page's export has no named handler; the event calls ExportTable directly.
  RegisterEvent("cmd332_Click", [](plat::EventArgs&) { ExportTable(kDoubletErrorPage); });
  RegisterEvent("cmd323_Click", [](plat::EventArgs&) { cmd323_Click(); });
  RegisterEvent("cmdOk324_Click", [](plat::EventArgs&) { cmdOk324_Click(); });
  RegisterEvent("cmdOk331_Click", [](plat::EventArgs&) { cmdOk331_Click(); });
  RegisterEvent("cmd333_Click", [](plat::EventArgs&) { cmd333_Click(); });
  RegisterEvent("cmdOk334_Click", [](plat::EventArgs&) { cmdOk334_Click(); });
  RegisterEvent("cmdOk344_Click", [](plat::EventArgs&) { cmdOk344_Click(); });
  RegisterEvent("cmdOk345_Click", [](plat::EventArgs&) { cmdOk345_Click(); });
}

}  // namespace sorvan
