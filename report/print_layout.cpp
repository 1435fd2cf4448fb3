// The layout of a printed page: the page's quantities, each window's zone
// (plot frame, residual strip, header box, fit table) and the texts of its
// header boxes (see print_layout.h).
#include "report/print_layout.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/fitted_text.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/draw_support.h"
#include "display/labels_text.h"
#include "display/multi_windows.h"
#include "display/plotters.h"
#include "display/redraw.h"
#include "display/view_target.h"
#include "display/views.h"
#include "display/window_labels.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "report/print_blocks.h"

namespace sorvan {

namespace {

// Int(x * 100 + 0.5) / 100 as the program's number text.
std::string Hundredths(double x) { return plat::NumberToText(std::floor(x * 100 + 0.5) / 100); }

// The peaks a printout counts: a transmission window counts 2 while its page
// is laid out; the window's own PeakCount is never changed by printing.
int PrintedPeakCount(const WindowRecord& win) {
  if (win.TransmissionActive == 1) return 2;
  return std::clamp<int>(win.PeakCount, 0, kMaxPeaks);
}

// The energies of row 1 of the header boxes: binding energies on the binding
// scale, the stored kinetic energies otherwise.
double ShownEnergy(const SpectrumHeaderRecord& h, double kinetic) {
  if (G.EnergyAxisMode == 0) return std::floor((h.ExcitationEnergy - kinetic) * 100 + 0.5) / 100;
  return kinetic;
}

std::string Num(double v) { return plat::NumberToText(v); }

double WidestTickText(plat::Canvas& c, int count, bool y) {
  double widest = 0;
  for (int t = 0; t <= count; ++t) widest = std::max(widest, c.TextWidth(y ? G.YTickText[t] : G.XTickText[t]));
  return widest;
}

// The wide header box above the plot, from `left` to the plot's right edge,
// 6.5 rows high from `top`.
void PlaceWideHeader(PrintZone& z, double left, double top, double r) {
  z.wideHeader = true;
  z.hbLeft = left;
  z.hbTop = top;
  z.hbRight = z.PR;
  z.hbBottom = top + 6.5 * r;
}

// A chemical state plot's zone: its frame, and the header as a box at the
// side.
void LayOutChemicalStateZone(int w, PrintZone& z, const PrintMetrics& m, plat::Canvas& page, double B,
                             bool header) {
  const WindowRecord& win = Win[w];
  const double W = m.W, H = m.H;
  const double th12 = m.th[2], th13 = m.th[3], cw13 = m.cw[3];
  MakeChemicalStateTickLabels(w);
  const double Y = WidestTickText(page, TickCount(win.YTickCount), true);
  z.PL = W / 20 + Y + 1.5 * th12 + cw13;
  z.PT = H / 60 + H / 150;
  z.PB = B - H / 60 - 2 * th13 - th12;
  z.PR = W - z.PL;
  if (header) {
    z.sideBox = true;
    z.PR -= W / 4;
    z.sideLeft = z.PR + z.PL - W / 20;
  }
}

// A multi-spectrum view's zone: its frame, and the header as a wide box
// above it.
void LayOutViewZone(int w, PrintZone& z, const PrintMetrics& m, plat::Canvas& page, double B, bool header) {
  const WindowRecord& win = Win[w];
  const double W = m.W, H = m.H, r = m.r;
  const double th12 = m.th[2], cw13 = m.cw[3];
  double left = 1.75 * th12;
  if ((z.kind == ColourMap || z.kind == StackedCurves) && win.ShowYScale == 1) {
    double widest = 0;
    for (int i = 0; i <= std::clamp<int>(win.MemberCount, 0, 100); ++i)
      widest = std::max(widest, page.TextWidth(win.MemberLabel[i]));
    left = widest + 1.5 * th12 + cw13;
  }
  z.PL = W / 20 + left;
  z.PR = W - W / 45;
  z.PT = H / 60 + H / 150;
  if (header) {
    PlaceWideHeader(z, W / 20, H / 60, r);
    z.PT = H / 60 + 6.5 * r + 2 * H / 150;
  }
  const double height = std::floor((B - H / 60 - 4 * r - z.PT) / 5) * 5;
  z.PB = z.PT + std::max(height, 5.0);
}

// The room of the narrow header box beside a fitted spectrum on half a page
// (`bw`), and the gap before it (`g`), which holds half the widest last tick
// text of this window and of the second window printed.
void NarrowHeaderRoom(int w, const PrintZone& z, const PrintMetrics& m, plat::Canvas& page, double lastX,
                      double& bw, double& g) {
  const double W = m.W, c = m.c;
  page.SetFont(PrintTextFont());
  // The box holds its longest label, and the statistics lines whole:
  // their numbers are never cut.
  double widestText = page.TextWidth(G.MessageTexts[12]);
  if (z.fitTable)
    for (int i = 0; i < 3; ++i) widestText = std::max(widestText, page.TextWidth(StatisticsLine(w, i)));
  bw = widestText + 4 * c;
  page.SetFont(ClassFont(13));
  double widest = lastX;
  const int other = G.OtherWindow;
  if (G.PrintSecondWindow == 1 && IsSpectrumWindow(other) && other != w && Win[other].WindowOpen &&
      Win[other].WindowKind == SingleSpectrum) {
    MakeUnitAndTickLabels(other);
    widest = std::max(widest, page.TextWidth(G.XTickText[TickCount(Win[other].XTickCount)]));
    MakeUnitAndTickLabels(w);
  }
  g = widest / 2 + W / 160;
}

// A spectrum without a fit: cases A (no header) and B (a wide header box).
void LayOutUnfittedZone(PrintZone& z, const PrintMetrics& m, double B, bool header, double lastX) {
  const double W = m.W, H = m.H, r = m.r;
  const double th12 = m.th[2], th13 = m.th[3];
  z.layoutCase = header ? 'B' : 'A';
  z.PR = header ? W - W / 45 : W - lastX / 1.3;
  z.PT = header ? H / 60 + 6.5 * r + 2 * H / 150 : H / 80 + H / 150;
  z.PB = B - H / 60 - 2 * th13 - th12;
  if (header) {
    PlaceWideHeader(z, W / 20, H / 60, r);
  }
}

// A fitted spectrum: the residual strip and the fit table below the plot;
// case C without a header, D on half a page with a narrow header box and a
// statistics box, E on a whole page with a wide header box.
void LayOutFittedZone(int w, PrintZone& z, const PrintMetrics& m, plat::Canvas& page, double B,
                      bool header, double dirRoom, double lastX) {
  const double P = z.fitTable ? z.tableRows : 0;
  const double W = m.W, H = m.H, r = m.r;
  const double th12 = m.th[2], th13 = m.th[3];
  z.strip = true;
  z.layoutCase = !header ? 'C' : (z.halfPage ? 'D' : 'E');
  double bw = 0, g = 0;
  if (z.layoutCase == 'D') NarrowHeaderRoom(w, z, m, page, lastX, bw, g);
  z.PR = W - W / 45 - (z.layoutCase == 'D' ? W / 80 + bw : 0);
  z.PT = z.layoutCase == 'E' ? H / 80 + 6.5 * r + 2 * H / 150 : H / 80 + H / 150;
  z.Zb = z.layoutCase == 'D' ? H / 2 - H / 80 : (z.layoutCase == 'E' ? H - H / 80 : B - H / 60);
  const double stripHeight =
      (z.layoutCase == 'D' || G.PrintSecondWindow == 1) ? H / 17 : H / 8;
  // Rows of the table, shrunk when the plot would otherwise get less
  // than a minimum height (many doublet peaks on half a page).
  const double minPlot = H / 20;
  double row = r;
  for (int pass = 0; pass < 2; ++pass) {
    z.rowHeight = row;
    z.tableTop = z.Zb - P * row;
    z.Rb = z.fitTable ? z.tableTop - H / 150 : z.Zb;
    z.Rt = z.Rb - stripHeight;
    z.PB = z.Rt - 3 * th13 - th12 - dirRoom;
    const double deficit = minPlot - (z.PB - z.PT);
    if (deficit <= 0 || P <= 0) break;
    row = std::max(r / 4, row - deficit / P);
  }
  z.PB += dirRoom;  // taken off again below, as for every case
  z.tableLeft = W / 20;
  z.tableRight = z.PR;
  if (z.layoutCase == 'D') {
    z.narrowHeader = true;
    z.bw = bw;
    z.Xn = z.PR + g;
    z.nbTop = z.PT - H / 150;
    z.nbBottom = z.fitTable ? (z.Zb - 4 * r) - H / 120 : z.Rb;
    z.tableRight = z.Xn - W / 80;
    if (z.fitTable) {
      z.statsBox = true;
      z.sbTop = z.Zb - 4 * r;
      z.sbBottom = z.Zb;
    }
  } else if (z.layoutCase == 'E') {
    PlaceWideHeader(z, z.PL - W / 20, H / 80, r);
  }
}

// A single spectrum's zone: the frame, and the strip, the table and the
// header boxes as the fit and the header ask.
void LayOutSpectrumZone(int w, PrintZone& z, const PrintMetrics& m, plat::Canvas& page, double B,
                        bool header, double dirRoom) {
  const WindowRecord& win = Win[w];
  const double W = m.W;
  const double th12 = m.th[2], cw13 = m.cw[3];
  MakeUnitAndTickLabels(w);
  const int xTicks = TickCount(win.XTickCount);
  const double Y = WidestTickText(page, TickCount(win.YTickCount), true);
  z.PL = W / 20 + (win.ShowYScale == 1 ? Y + 1.5 * th12 + cw13 + dirRoom : 1.75 * th12);
  z.hasFit = win.HasFit == 1;
  z.peakCount = PrintedPeakCount(win);
  z.tableRows = (IsDoubletWindow(w) ? 2 * z.peakCount : z.peakCount) + 2 +
                (win.BackgroundState == BackgroundFitted ? 1 : 0);
  // The statistics beside the table's first rows keep a row below the last
  // of them, as the peak rows do: a single peak's table with three lines
  // beside it grows by one.
  const std::size_t lines = StatisticsLinesInTable(w, header && z.halfPage).size();
  if (lines > 0) z.tableRows = std::max(z.tableRows, static_cast<int>(lines) + 1);
  // A transmission window prints its coefficients whatever the table option
  // says, so they always have the table's room.
  z.fitTable = z.hasFit && (win.PrintFitTable == 1 || win.TransmissionActive == 1);
  const double lastX = page.TextWidth(G.XTickText[xTicks]);
  if (!z.hasFit)
    LayOutUnfittedZone(z, m, B, header, lastX);
  else
    LayOutFittedZone(w, z, m, page, B, header, dirRoom, lastX);
  z.PB -= dirRoom;
  if (z.PB - z.PT < 1) z.PB = z.PT + 1;
}

}  // namespace

int TickCount(double count) {
  if (!std::isfinite(count)) return 0;
  return std::clamp(static_cast<int>(count), 0, 100);
}

plat::FontSpec PrintTextFont() {
  plat::FontSpec f;
  f.name = "Arial";
  f.size = 8;
  return f;
}

std::string FittedText(plat::Canvas& page, const std::string& text, double width) {
  return TextCutToWidth(text, width, [&page](const std::string& t) { return page.TextWidth(t); });
}

std::string FittedPath(plat::Canvas& page, const std::string& label, const std::string& path, double width) {
  return PathCutToWidth(label, path, width, [&page](const std::string& t) { return page.TextWidth(t); });
}

PrintMetrics MeasurePrintPage(plat::Canvas& page) {
  PrintMetrics m;
  m.W = plat::PageWidth() / 1.03;
  m.H = plat::PageHeight() / 1.02;
  const double size = G.PrintTickSize;
  m.t = size == 0 ? m.W / 150 : (size == 1 ? m.W / 100 : m.W / 50);
  m.c = m.W / 130;
  m.r = m.H / 80;
  const plat::FontSpec keep = page.State().font;
  for (int k = 10; k <= 13; ++k) {
    page.SetFont(ClassFont(k));
    m.cw[k - 10] = page.TextWidth("abGFdwnbdGhtek") / 14;
    m.th[k - 10] = page.TextHeight("XPS");
  }
  page.SetFont(keep);
  return m;
}

std::vector<std::vector<std::string>> WideHeaderTexts(int w) {
  const WindowRecord& win = Win[w];
  const auto& M = G.MessageTexts;
  std::vector<std::vector<std::string>> rows(6, std::vector<std::string>(3));
  if (win.WindowKind >= ColourMap && win.WindowKind <= MirroredWaterfall) {
    // The first and last members by name, as the view's readout gives them.
    const std::string names = MemberSpan(w);
    SpectrumHeaderRecord h;
    h.ExcitationEnergy = win.MultiExcitationEnergy;
    rows[0][0] = M[81] + " " + names;
    rows[0][2] = M[115] + " " + plat::ShownPath(win.MultiSourcePath);
    rows[1][0] = M[98] + " " + Num(ShownEnergy(h, win.MultiEndEnergy)) + " eV";
    rows[1][1] = M[99] + " " + Num(ShownEnergy(h, win.MultiStartEnergy)) + " eV";
    rows[1][2] = M[118] + " " + win.MultiTechnique;
    rows[2][0] = M[103] + " " + Num(win.MultiPassEnergy) + " eV";
    rows[2][1] = M[100] + " " + Num(win.MultiDwellTime) + " s";
    rows[2][2] = M[12] + ": " + Num(win.MultiExcitationEnergy) + " eV";
    rows[3][0] = M[116] + " " + Num(win.MultiPointCount);
    rows[3][1] = M[101] + " " + Num(win.MultiScanCount);
    rows[3][2] = M[119] + " " + win.MultiSourceInfo;
    rows[4][0] = M[102] + " " + Num(win.MultiEnergyStep) + " eV";
    // A view keeps the offset it was built with, as its axis does.
    rows[4][1] = M[117] + " " + Hundredths(win.MultiEnergyShift + G.MultiViewEnergyOffset) + " eV";
    rows[5][0] = M[96] + " " + win.MultiComment;
    rows[5][2] = M[97] + " " + win.MultiDate;
    return rows;
  }
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  rows[0][0] = M[81] + " " + h.Name;
  rows[0][1] = M[115] + " " + plat::ShownPath(win.SourcePath);
  rows[1][0] = M[98] + " " + Num(ShownEnergy(h, h.EndEnergy)) + " eV";
  rows[1][1] = M[99] + " " + Num(ShownEnergy(h, h.StartEnergy)) + " eV";
  rows[1][2] = M[118] + " " + h.Technique;
  rows[2][0] = M[103] + " " + Num(h.PassEnergy) + " eV";
  rows[2][1] = M[100] + " " + Num(h.DwellTime) + " s";
  rows[2][2] = M[12] + ": " + Num(h.ExcitationEnergy) + " eV";
  rows[3][0] = M[116] + " " + Num(h.PointCount);
  rows[3][1] = M[101] + " " + Num(h.ScanCount);
  rows[3][2] = M[119] + " " + h.SourceInfo;
  rows[4][0] = M[102] + " " + Num(h.EnergyStep) + " eV";
  rows[4][1] = M[117] + " " + Hundredths(win.EnergyShift + G.GlobalEnergyOffset) + " eV";
  rows[5][0] = M[96] + " " + h.Comment;
  rows[5][2] = M[97] + " " + h.Date;
  return rows;
}

std::vector<std::string> NarrowHeaderTexts(int w) {
  const WindowRecord& win = Win[w];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  const auto& M = G.MessageTexts;
  return {M[81],
          h.Name,
          M[115],
          plat::ShownPath(win.SourcePath),
          M[12] + ":",
          Num(h.ExcitationEnergy) + " eV",
          M[120],
          Num(ShownEnergy(h, h.EndEnergy)) + ", " + Num(ShownEnergy(h, h.StartEnergy)) + " eV",
          M[118],
          h.Technique + ", " + Num(h.PassEnergy) + " eV",
          M[100],
          Num(h.DwellTime) + " s",
          M[116],
          Num(h.PointCount),
          M[101],
          Num(h.ScanCount),
          M[102],
          Num(h.EnergyStep) + " eV",
          M[117],
          Hundredths(win.EnergyShift + G.GlobalEnergyOffset) + " eV",
          M[119],
          h.SourceInfo,
          M[96],
          h.Comment,
          M[97],
          h.Date};
}

PrintZone LayoutPrintZone(int w, int k, const PrintMetrics& m, plat::Canvas& page) {
  const WindowRecord& win = Win[w];
  PrintZone z;
  z.window = w;
  z.kind = win.WindowKind;
  const double H = m.H, t = m.t;
  z.halfPage = G.PrintSecondWindow == 1 || Win[0].PrintHeaderBlock == 1;
  const double B = z.halfPage ? H / 2 : H;
  const double off = k == 1 ? H / 2 : 0;
  z.zoneTop = off;
  z.zoneBottom = off + B;
  const bool header = win.PrintHeaderBlock == 1;
  const double dirRoom = G.PrintTickDirection != 0 ? t : 0;
  page.SetFont(ClassFont(13));

  if (z.kind == ChemicalStatePlot)
    LayOutChemicalStateZone(w, z, m, page, B, header);
  else if (z.kind >= ColourMap && z.kind <= MirroredWaterfall)
    LayOutViewZone(w, z, m, page, B, header);
  else
    LayOutSpectrumZone(w, z, m, page, B, header, dirRoom);
  // The zone's offset on the page.
  for (double* y : {&z.PT, &z.PB, &z.Zb, &z.tableTop, &z.Rt, &z.Rb, &z.hbTop, &z.hbBottom, &z.nbTop,
                    &z.nbBottom, &z.sbTop, &z.sbBottom})
    *y += off;
  return z;
}


}  // namespace sorvan
