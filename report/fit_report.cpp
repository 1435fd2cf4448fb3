// The printed fit and error reports (see fit_report.h).
#include "report/fit_report.h"

#include <algorithm>
#include <cmath>

#include "core/line_shapes.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "dialogs/window_choice_page.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "fiterrors/error_table.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "report/fit_tables.h"
#include "report/print_blocks.h"

namespace sorvan {

namespace {

// Clamps PeakCount to 0..kMaxPeaks, so every loop over the per-peak arrays stays within them even
// when the stored count is negative or too large.
int PeaksOf(const WindowRecord& win) { return std::clamp<int>(win.PeakCount, 0, kMaxPeaks); }

// Rounds through plat::RoundHalfEven and then converts to int; the page metrics and the block tops
// are kept on whole units through it.
int Whole(double v) { return static_cast<int>(plat::RoundHalfEven(v)); }

// A menu or label text without its first character (the mnemonic).
std::string WithoutFirst(const std::string& text) { return plat::Mid(text, 2); }

// The windows of the report, in the order of ChosenWindows: those with a fit.
std::vector<int> PrintedWindows() {
  std::vector<int> windows;
  // Only windows with HasFit equal to 1 are kept, so a chosen window without a fit gets no block
  // and takes no room on the page.
  for (int w : ChosenSpectrumWindows())
    if (Win[w].HasFit == 1) windows.push_back(w);
  return windows;
}

// Prints one window's block with its top at Y: the path and the name lines, then from y0 = Y + 3r
// the head row, a row per table row, and the background and statistics lines. With `errors` the
// error formatters and limit marks take the place of the values.
void PrintBlock(plat::Canvas& page, const ReportMetrics& m, int w, double Y, bool errors) {
  const WindowRecord& win = Win[w];
  const double W = m.W, c = m.c, r = m.r;
  const double x0 = m.L;
  // Value columns stand W / 7.5 apart from the left margin, and each state column stands four
  // character units before its value column; e.g. W = 1000, c = 8 gives X(1) = L + 133.3 and S(1)
  // = L + 101.3.
  auto X = [&](double k) { return x0 + k * W / 7.5; };
  auto S = [&](double k) { return X(k) - 4 * c; };
  const double y0 = Whole(Y + 3 * r);
  const bool doublet = IsDoubletWindow(w);
  const int n = PeaksOf(win);
  const int rows = ReportTableRows(w);

  // The path in the form the page printout and the boxes show.
  const std::string path = plat::ShownPath(win.SourcePath);
  // Only the last 120 characters of the path are printed, so a long path keeps its file-name end.
  page.Text(m.L, Y, plat::Right(path, 120));
  page.Text(m.L, Y + 2 * r, win.SpectrumHeader.Name + "     " + ReportBlockLabel(w, errors));

  const double head = y0 + r / 2;
  const double area1 = errors ? X(5.6) : X(5.7);
  const double area2 = errors ? X(6.4) : X(6.3);
  const std::vector<std::string> heads = ReportColumnHeads(w, errors);
  page.Text(x0, head, win.PeakType);
  for (int k = 1; k <= 5; ++k) {
    page.Text(S(k), head, G.MessageTexts[48]);
    page.Text(X(k), head, heads[k - 1]);
  }
  page.Text(area1, head, heads[5]);
  page.Text(area2, head, heads[6]);

  // The sum of every peak's area and partner area is handed to FormatPeakAreas for each peak.
  double total = 0;
  for (int p = 1; p <= n; ++p) total += win.PeakArea[p] + win.PartnerArea[p];
  for (int p = 1; p <= n; ++p) {
    const int parts = doublet ? 2 : 1;
    if (errors) {
      FormatAreaErrors(w, p);
    } else {
      FormatPeakAreas(w, p, total);
    }
    // Copied here because FormatParameterValue and FormatParameterError in the loop below
    // overwrite G.NumberText before the area columns are printed.
    const std::string areas[4] = {G.NumberText, G.NumberText2, G.NumberText3, G.NumberText4};
    for (int part = 1; part <= parts; ++part) {
      // A doublet peak p takes table rows 2p - 1 and 2p; e.g. p = 3, part 2 gives row 6, at head +
      // 6r. A singlet peak p takes row p.
      const double y = head + (doublet ? 2 * p - 2 + part : p) * r;
      std::string label = plat::NumberToText(p);
      if (doublet) label += part == 1 ? "/1" : "/2";
      page.Text(x0, y, label);
      for (int k = 1; k <= 5; ++k) {
        // Part 1 reads the odd parameter indices 1, 3, 5, 7, 9 and part 2 the even ones 2 to 10;
        // singlets use only part 1.
        const int j = part == 1 ? 2 * k - 1 : 2 * k;
        page.Text(S(k), y, plat::NumberToText(win.ParameterState[p][j]));
        std::string mark;
        if (errors) {
          FormatParameterError(w, p, j);
          mark = ErrorLimitMark(w, PeakEntry(p, j));
        } else {
          FormatParameterValue(w, p, j);
        }
        page.Text(X(k), y, mark + G.NumberText);
      }
      page.Text(area1, y, part == 1 ? areas[0] : areas[2]);
      page.Text(area2, y, part == 1 ? areas[1] : areas[3]);
    }
  }

  // The statistics line normally stands two rows below the table's last row; a fitted background
  // takes that row and pushes the statistics one further. E.g. three singlet peaks with the
  // background fitted: background at y0 + 5r, statistics at y0 + 6r.
  double statisticsRow = rows + 2;
  if (win.BackgroundState == BackgroundFitted) {
    page.Text(m.L, y0 + (rows + 2) * r, errors ? ErrorBackgroundLine(w) : BackgroundFormulaText(w));
    statisticsRow += 1;
  }
  page.Text(m.L, y0 + statisticsRow * r, ReportStatisticsLine(w, errors));
}

void PrintReport(bool errors) {
  PrintDocument("Sorvan", [&](plat::Canvas& page) {
    // All positions are computed first by PlaceReportBlocks; this loop only follows the page
    // numbers it assigned.
    const ReportMetrics m = MeasureReportPage(plat::PageWidth(), plat::PageHeight());
    page.SetFont(PrintTextFont());
    page.SetDrawMode(plat::kDrawModeCopy);
    page.SetColour(0);
    page.SetOpaqueText(false);
    // Starts at 1 to match the first page number that PlaceReportBlocks hands out.
    int current = 1;
    for (const ReportBlockPlace& place : PlaceReportBlocks(m)) {
      if (place.page != current) {
        // After each NewPage the font and colour are set again before the next block is printed.
        plat::NewPage();
        page.SetFont(PrintTextFont());
        page.SetColour(0);
        current = place.page;
      }
      PrintBlock(page, m, place.window, place.top, errors);
    }
  });
}

}  // namespace

// The usable area is the page size divided by 1.05; c is 1/130 of that width, r is 1/80 of the
// height, the left margin is 1/12 and the top is 1/20. E.g. a width of 10500 gives W = 10000, c =
// 77 and L = 833.
ReportMetrics MeasureReportPage(double pageWidth, double pageHeight) {
  ReportMetrics m;
  m.W = Whole(pageWidth / 1.05);
  m.H = Whole(pageHeight / 1.05);
  m.c = Whole(m.W / 130.0);
  m.r = Whole(m.H / 80.0);
  m.L = Whole(m.W / 12.0);
  m.T = Whole(m.H / 20.0);
  return m;
}

int ReportTableRows(int w) {
  const WindowRecord& win = Win[w];
  // A doublet window gives two rows per peak, and any other window gives one.
  return IsDoubletWindow(w) ? 2 * PeaksOf(win) : PeaksOf(win);
}

double ReportBlockHeight(int w, const ReportMetrics& m) {
  // Path, name, head row, the table, a gap, the background line when the
  // background was fitted, the statistics line.
  const int lines = ReportTableRows(w) + 3 + (Win[w].BackgroundState == BackgroundFitted ? 1 : 0);
  // Three rows stand above the lines counted; e.g. four singlet peaks with a fitted background
  // give 8 lines and a height of 11r.
  return 3.0 * m.r + lines * m.r;
}

std::vector<ReportBlockPlace> PlaceReportBlocks(const ReportMetrics& m) {
  std::vector<ReportBlockPlace> places;
  // Blocks must end above 70/80 of the usable height.
  const double line = m.H * 70.0 / 80.0;
  double Y = m.T;
  int page = 1;
  int before = 0;  // the block printed last
  for (int w : PrintedWindows()) {
    // The step below the previous block is 8r plus that block's table rows, whether or not it had
    // a background line; e.g. 3 rows with r = 20 move Y down by 220.
    if (before != 0) Y = Whole(Y + 8.0 * m.r + ReportTableRows(before) * m.r);
    // A block that would pass the line goes to the next page whole; a page's
    // first block stays where it is.
    if (Y > m.T && Y + ReportBlockHeight(w, m) > line) {
      ++page;
      Y = m.T;
    }
    places.push_back({w, page, Y});
    before = w;
  }
  return places;
}

std::string ReportBlockLabel(int w, bool errors) {
  const WindowRecord& win = Win[w];
  // The label joins the peak type, the line shape's name and LabelTexts 3 or 2, chosen by
  // RelativeMode.
  if (!errors)
    return win.PeakType + "/" +
           WithoutFirst(TextOf(LineShapeOf(win.PeakModel).name)) + "/" +
           WithoutFirst(G.LabelTexts[win.RelativeMode == PeaksRelative ? 3 : 2]);
  // In error mode the label joins LabelTexts 102, then 117 or 116 chosen by the error method, then
  // 3 or 2 chosen by ErrorsInPercent.
  return G.LabelTexts[102] + "/" + WithoutFirst(G.LabelTexts[win.ErrorMethod == ErrorMethodHessian ? 117 : 116]) + "/" +
         WithoutFirst(G.LabelTexts[win.ErrorsInPercent == 1 ? 3 : 2]);
}

std::vector<std::string> ReportColumnHeads(int w, bool errors) {
  const WindowRecord& win = Win[w];
  const LineShape& shape = LineShapeOf(win.PeakModel);
  const auto& M = G.MessageTexts;
  // There are seven heads: five parameter columns, then the two area columns that PrintBlock reads
  // as heads[5] and heads[6].
  if (!errors)
    return {M[37], TextOf(shape.shapeReportHead), M[126], TextOf(shape.widthReportHead), M[123], M[45], M[46]};
  // Absolute errors add "/eV" to the position head alone; percent errors add "/%" to every head.
  if (win.ErrorsInPercent != 1)
    return {M[37], TextOf(shape.shapeErrorReportHead), M[126] + "/eV", TextOf(shape.widthErrorReportHead),
            M[123], M[45], M[46]};
  const std::string pc = "/%";
  return {M[37] + pc,
          TextOf(shape.shapeErrorPercentReportHead) + pc,
          M[126] + pc,
          TextOf(shape.widthErrorPercentReportHead) + pc,
          M[123] + pc,
          M[45] + pc,
          M[46] + pc};
}

std::string ErrorBackgroundLine(int w) {
  const WindowRecord& win = Win[w];
  const bool percent = win.ErrorsInPercent == 1;
  // Truncation scales for terms 1..6; entry 0 is never read because the loop starts at 1.
  static const double scales[7] = {0, 1e5, 1e5, 1e6, 1e6, 1e6, 1e5};
  std::string line = G.MessageTexts[107] + ":" + (IsDoubletWindow(w) ? " " : "  ");
  for (int k = 1; k <= 6; ++k) {
    const std::string letter(1, static_cast<char>('A' + k - 1));
    const double e = win.BackgroundTermError[k];
    // Background terms are indexed after the ten parameters of each peak, so term k of a window
    // with 2 peaks is entry 20 + k.
    const std::string mark = ErrorLimitMark(w, 10 * win.PeakCount + k);
    // An empty result cell prints dashes in place of a number.
    if (e == kEmptyResultCell) {
      line += " " + letter + "= -----,";
    } else if (percent) {
      line += " " + letter + "=" + mark + CutText(e, 1e5) + "%,";
    } else {
      // E.g. term C with e = 0.1234567 is cut at the scale 1e6 to 0.123456.
      line += " " + letter + "=" + mark + CutText(e, scales[k]) + ",";
    }
  }
  return line;
}

std::string ReportStatisticsLine(int w, bool errors) {
  const WindowRecord& win = Win[w];
  const bool singletErrors = errors && !IsDoubletWindow(w);
  // Reduced chi² is rounded to three decimals and chi² to one; serial correlation is rounded to
  // four decimals for singlet error blocks and to three otherwise.
  return G.MessageTexts[90] + RoundedText(win.FitReducedChi2, 1000) + (singletErrors ? "   " : "  ") +
         G.LabelTexts[128] + RoundedText(win.FitChi2, 10) + "  " + G.MessageTexts[114] +
         RoundedText(win.FitSerialCorrelation, singletErrors ? 10000 : 1000) +
         (errors && win.ErrorsFromNormalMatrix ? "   " + G.LabelTexts[135] : std::string());
}

void PrintFitReport() { PrintReport(false); }
void PrintFitErrorReport() { PrintReport(true); }

void RunFitReportCommand(bool errors) {
  // ExcludedWindow is cleared before the window choice page is shown with it.
  G.ExcludedWindow = 0;
  ShowWindowChoicePage(G.ExcludedWindow, errors ? G.LabelTexts[121] : G.MessageTexts[87]);
  // Nothing is printed after Cancel or when no window was chosen.
  if (G.DialogResult != AnswerOk || G.ChosenWindowCount < 1) return;
  if (errors) {
    PrintFitErrorReport();
  } else {
    PrintFitReport();
  }
}

}  // namespace sorvan
