// The chemical-state plot (window kind 1): every entry a = b + c of an
// Auger-parameter list as a marker at binding energy b (falling to the
// right) and kinetic energy c (rising upward), a grid at every tick (one
// every eV, or every ceil(span / 100) eV on an axis spanning more than
// 100 eV), diagonals of constant Auger parameter next to the entries, and a
// third axis on the right that reads the Auger parameter.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/draw_support.h"
#include "display/view_layout.h"
#include "display/plotters.h"
#include "display/redraw.h"
#include "display/views.h"
#include "platform/printer.h"
#include "platform/surfaces.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Largest span drawn (eV): wider spans (energies of 1e10 or an infinite
// end) are drawn as this one, so that the tick step stays an int and the
// ticks at most 100.
constexpr double kLargestSpan = 1.0e9;

// The spans of the two axes in eV; a span of 0 (or less, or not a number)
// counts as 1.
double SpanOf(double span) { return span >= 1 ? std::floor(std::min(span, kLargestSpan)) : 1; }

// Ticks of a span at a step: at most 100.
int TicksOf(double span, int step) { return static_cast<int>(std::min(100.0, std::floor(span / step))); }

int EntryCount(const WindowRecord& win) {
  return static_cast<int>(std::clamp(win.ChemStatePointCount, 0.0, 100.0));
}

}  // namespace

ChemicalStateAxes ChemicalStateAxesOf(int w) {
  const WindowRecord& win = Win[w];
  ChemicalStateAxes a;
  a.spanX = SpanOf(win.ChemStateXSpan);
  a.spanY = SpanOf(win.ChemStateYSpan);
  a.stepX = ChemicalStateTickStep(a.spanX);
  a.stepY = ChemicalStateTickStep(a.spanY);
  a.ticksX = TicksOf(a.spanX, a.stepX);
  a.ticksY = TicksOf(a.spanY, a.stepY);
  return a;
}

std::vector<ChemicalStateLine> ChemicalStateAugerLines(int w) {
  const WindowRecord& win = Win[w];
  const ChemicalStateAxes a = ChemicalStateAxesOf(w);
  const double SX = a.spanX, SY = a.spanY;
  const double X1 = win.ChemStateXMax, Y0 = win.ChemStateYMin;
  // The whole-eV Auger parameters that enclose the entries' own.
  std::set<double> wanted;
  const int n = EntryCount(win);
  for (int k = 1; k <= n && k <= WorkData.Upper(); ++k) {
    const double A = IntPart(WorkData[k]);
    wanted.insert(A);
    wanted.insert(A + 1);
  }
  auto want = [&](double A) { return wanted.count(A) != 0; };
  std::vector<ChemicalStateLine> lines;
  for (int k = 0; k <= 20; ++k) {
    const double s = k;
    if (SY + s >= SX && SX - s > 1 && SY - s > 1 && want(X1 + Y0 - s)) lines.push_back({s, SY, SX, SY - SX + s});
  }
  for (int k = 0; k <= 20; ++k) {
    const double s = k;
    if (SY - s >= SX && want(X1 + Y0 + s)) lines.push_back({0, SY - s, SX, SY - SX - s});
    if (SY - s < SX && SY - s > 1 && want(X1 + Y0 + s)) lines.push_back({0, SY - s, SY - s, 0});
  }
  return lines;
}

int ChemicalStateTickStep(double span) {
  if (!(span > 100)) return 1;
  return static_cast<int>(std::ceil(std::min(span, kLargestSpan) / 100));
}

void MakeChemicalStateTickLabels(int w) {
  const WindowRecord& win = Win[w];
  const ChemicalStateAxes a = ChemicalStateAxesOf(w);
  for (int t = 0; t <= a.ticksX; ++t) G.XTickText[t] = plat::NumberToText(win.ChemStateXMax - t * a.stepX);
  for (int t = 0; t <= a.ticksY; ++t) {
    G.YTickText[t] = plat::NumberToText(win.ChemStateYMax - t * a.stepY);
    G.ThirdTickText[t] = plat::NumberToText(win.ChemStateYMax + win.ChemStateXMin - t * a.stepY);
  }
}

// The background, and the plot's pixels, kept for mouse picks.
void LayOutChemicalStatePlot(int w, int colour, const ViewTarget& t, const ChemicalStateAxes& axes, const ViewMeasures& measures) {
  WindowRecord& win = Win[w];
  plat::Canvas& c = t.c();
  const double W = t.width, H = t.height;
  const auto [L, outside, F2, F3, C2, C3] = measures;
  const double e = outside ? L : 0;
  const double SX = axes.spanX, SY = axes.spanY;
  const int stepX = axes.stepX, stepY = axes.stepY;
  const int ticksX = axes.ticksX, ticksY = axes.ticksY;
  c.SetDrawMode(plat::kDrawModeCopy);
  c.SetOpaqueText(true);
  G.SpacingUnit = LayoutPixel(F3 * 0.5);
  FillBackground(t);
  c.SetOpaqueText(false);
  c.SetColour(colour);
  c.SetPenStyle(plat::PenStyle::Solid);
  c.SetPenWidth(1);

  // Margins from the widest kinetic-energy and Auger-parameter labels (over
  // the window's intensity tick count, as the mouse readout measures them).
  c.SetFont(ClassFont(kTickNumberClass));
  MakeChemicalStateTickLabels(w);
  const int measured =
      std::clamp(static_cast<int>(std::isfinite(win.YTickCount) ? win.YTickCount : 0), 0, 100);
  double left = 0, right = 0;
  for (int k = 0; k <= measured; ++k) {
    left = std::max(left, c.TextWidth(G.YTickText[k]));
    right = std::max(right, c.TextWidth(G.ThirdTickText[k]));
  }
  const double grow = 1.5 * F2 + C3;
  G.PlotLeft = LayoutPixel(left + grow + e);
  G.PlotRight = LayoutPixel(right + grow + e);
  G.PlotWidth = LayoutPixel(W - G.PlotLeft - G.PlotRight);
  G.PlotRight = LayoutPixel(G.PlotLeft + G.PlotWidth);
  G.PlotHeight = LayoutPixel(H - 1.7 * F3 - F2 - G.SpacingUnit - e);
  win.WindowPlotHeight = G.PlotHeight;
  G.AxisY = LayoutPixel(G.PlotHeight + G.SpacingUnit);
  KeepPlotLayout(w);
  const auto [PL, PR, PW, PH, SU, AY] = PlotPixelsNow();
  auto xAt = [&, PL = PL, PW = PW](double east) { return PL + east * PW / SX; };
  auto yAt = [&, SU = SU, PH = PH](double down) { return SU + down * PH / SY; };
  for (int k = 0; k <= ticksX; ++k) G.XTickPixel[k] = xAt(k * stepX);
  for (int k = 0; k <= ticksY; ++k) G.YTickPixel[k] = yAt(k * stepY);
}

// The grid at every tick, and the diagonals of constant Auger parameter at
// the whole-eV values that enclose the entries' Auger parameters.
void DrawChemicalStateGrid(int w, const ViewTarget& t, const ChemicalStateAxes& axes) {
  WindowRecord& win = Win[w];
  const double SX = axes.spanX, SY = axes.spanY;
  const int ticksX = axes.ticksX, ticksY = axes.ticksY;
  const auto [PL, PR, PW, PH, SU, AY] = PlotPixelsNow();
  auto xAt = [&, PL = PL, PW = PW](double east) { return PL + east * PW / SX; };
  auto yAt = [&, SU = SU, PH = PH](double down) { return SU + down * PH / SY; };
  for (int k = 1; k <= ticksX - 1; ++k) StyledLineOf(t, GridLine, G.XTickPixel[k], SU, G.XTickPixel[k], AY);
  for (int k = 1; k <= ticksY - 1; ++k) StyledLineOf(t, GridLine, PL, G.YTickPixel[k], PR, G.YTickPixel[k]);

  // Diagonals of constant Auger parameter at the whole-eV values that
  // enclose the entries' Auger parameters.
  const int n = EntryCount(win);
  LoadWorkData(w, 1, 1, n);
  LoadWorkBackground(w, 2, 1, n);
  LoadWorkSigma(w, 3, 1, n);
  for (const ChemicalStateLine& l : ChemicalStateAugerLines(w))
    StyledLineOf(t, AugerParameterLine, xAt(l.east1), yAt(l.down1), xAt(l.east2), yAt(l.down2));
}

// The frame and the ticks.
void DrawChemicalStateFrame(int w, const ViewTarget& t, const ChemicalStateAxes& axes) {
  WindowRecord& win = Win[w];
  plat::Canvas& c = t.c();
  const double L = TickLengthOf(t);
  const double SX = axes.spanX, SY = axes.spanY;
  const int stepX = axes.stepX, stepY = axes.stepY;
  const int ticksX = axes.ticksX, ticksY = axes.ticksY;
  const auto [PL, PR, PW, PH, SU, AY] = PlotPixelsNow();
  UseFramePen(t);
  c.Box(PL, SU, PR, AY);
  auto bottomTick = [&, AY = AY, SU = SU](double x, double length) {
    DirectedTick(c, true, x, AY, length, -1, t.tickDirection);
    if (t.topTicks == 1) c.Line(x, SU, x, SU + length);
  };
  for (int k = 0; k <= ticksX; ++k) bottomTick(G.XTickPixel[k], L);
  if (t.minorTicksX == 1)
    for (int k = 0; k <= ticksX - 1; ++k) bottomTick(G.XTickPixel[k] + PW * stepX / (2 * SX), L / 2);
  if (win.ShowYScale == 1) {
    auto sideTicks = [&, PL = PL, PR = PR](double y, double length) {
      DirectedTick(c, false, y, PL, length, 1, t.tickDirection);
      DirectedTick(c, false, y, PR, length, -1, t.tickDirection);
    };
    for (int k = 0; k <= ticksY; ++k) sideTicks(G.YTickPixel[k], L);
    if (t.minorTicksY == 1)
      for (int k = 1; k <= ticksY; ++k) sideTicks(G.YTickPixel[k] - PH * stepY / (2 * SY), L / 2);
  }
}

// The tick labels, always, and the titles: binding energy below, kinetic
// energy and Auger parameter upright.
void DrawChemicalStateTexts(const ViewTarget& t, const ChemicalStateAxes& axes, const ViewMeasures& measures) {
  plat::Canvas& c = t.c();
  const double W = t.width;
  const auto [L, outside, F2, F3, C2, C3] = measures;
  const double e = outside ? L : 0;
  const int ticksX = axes.ticksX, ticksY = axes.ticksY;
  const auto [PL, PR, PW, PH, SU, AY] = PlotPixelsNow();
  UseTextClass(t, kTickNumberClass);
  std::vector<TickLabel> right, left, below;
  for (int k = 0; k <= ticksY; ++k) {
    const double y = G.YTickPixel[k] - F3 / 2.5;
    right.push_back({PR + C3 / 2 + e, y, G.ThirdTickText[k]});
    left.push_back({PL - C3 - c.TextWidth(G.YTickText[k]) - e, y, G.YTickText[k]});
  }
  DrawTickLabels(c, right, true);
  DrawTickLabels(c, left, true);
  for (int k = 0; k <= ticksX; ++k) {
    const std::string& text = G.XTickText[k];
    below.push_back({G.XTickPixel[k] - static_cast<double>(plat::CharacterCount(text)) * C3 / 2, AY + 0.3 * F3 + e,
                     text});
  }
  DrawTickLabels(c, below, false);

  // Titles: binding energy below, kinetic energy and Auger parameter upright.
  UseTextClass(t, kAxisTitleClass);
  DrawCentredTitle(t, PL + PW / 2, AY + 1.5 * F3 + e, G.BindingEnergyTitle);
  DrawUprightTitle(t, F2 / 6, SU + PH / 2, G.KineticEnergyTitle);
  DrawUprightTitle(t, W - F2 / 6 - F2, SU + PH / 2, G.LabelTexts[82] + " / eV");
}

void DrawChemicalStatePlotAxes(int w, int colour) {
  const ViewTarget t = ScreenTarget(w);
  const ChemicalStateAxes axes = ChemicalStateAxesOf(w);
  const ViewMeasures measures = MeasuresOf(t);
  LayOutChemicalStatePlot(w, colour, t, axes, measures);
  DrawChemicalStateGrid(w, t, axes);
  DrawChemicalStateFrame(w, t, axes);
  DrawChemicalStateTexts(t, axes, measures);
  EndView(t);
}

void DrawChemicalStateMarkers(plat::Canvas& canvas, const int* xs, const int* ys, int n, int style,
                              double width, double scale) {
  const double w = width;
  const double u = scale;  // one screen pixel on this canvas
  for (int k = 1; k <= n; ++k) {
    const double x = xs[k], y = ys[k];
    switch (style) {
      case 0: canvas.Line(x - 4 * u, y, x + 4 * u, y); break;
      case 1:
        canvas.Line(x - 5 * u, y, x - 3 * u, y);
        canvas.Line(x - u, y, x + u, y);
        canvas.Line(x + 3 * u, y, x + 5 * u, y);
        break;
      case 2: canvas.FilledBox(x - u, y - u, x + u, y + u); break;
      case 3: canvas.FilledBox(x - w, y - w, x + w, y + w); break;
      case 4:
        canvas.Line(x, y - 2 * w, x, y + 2 * w);
        canvas.Line(x + 2 * w, y, x - 2 * w, y);
        break;
      case 5: canvas.Circle(x, y, w); break;
      case 6: canvas.FilledBox(x - w, y - 2 * w, x + w, y + 2 * w); break;
      default: return;  // an unknown style draws nothing
    }
  }
}

void DrawChemicalStatePoints(int w, int colour, int style, double width) {
  const WindowRecord& win = Win[w];
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  const int n = EntryCount(win);
  G.CurveX.Resize(n);
  G.CurveY.Resize(n);
  c.SetColour(colour);
  c.SetPenStyle(plat::PenStyle::Solid);
  const int pen = std::isfinite(width) ? static_cast<int>(plat::RoundHalfEven(std::clamp(width, 0.0, 1000.0))) : 0;
  c.SetPenWidth(pen);
  G.PixelsPerEnergy = G.PlotWidth / NonZero(win.ChemStateXMax - win.ChemStateXMin);
  G.PixelsPerIntensity = G.PlotHeight / NonZero(win.ChemStateYMax - win.ChemStateYMin);
  for (int k = 1; k <= n; ++k) {
    const double b = WorkBackground.Contains(k) ? WorkBackground[k] : 0;
    const double e = WorkSigma.Contains(k) ? WorkSigma[k] : 0;
    G.CurveX[k] = PixelFromDouble(G.PlotLeft + (win.ChemStateXMax - b) * G.PixelsPerEnergy);
    G.CurveY[k] = PixelFromDouble(G.SpacingUnit + (win.ChemStateYMax - e) * G.PixelsPerIntensity);
  }
  DrawChemicalStateMarkers(c, G.CurveX.data(), G.CurveY.data(), n, style, pen);
}

void PrintChemicalStatePoints(int w, int colour, int style, double width) {
  const int n = static_cast<int>(std::min<long long>(
      {static_cast<long long>(EntryCount(Win[w])), G.CurveX.Upper(), G.CurveY.Upper()}));
  plat::Canvas& c = plat::PrinterCanvas();
  c.SetPenStyle(plat::PenStyle::Solid);
  const double q = static_cast<double>(plat::RoundHalfEven(plat::PageWidth() / 1.02));
  // A screen pixel is q / 300 printer dots on paper, for the pen and for the
  // markers' sizes alike: a marker keeps on paper the size its pen gives it
  // on the screen (at 1:1 a square of 1 pixel would print 2 dots wide).
  const double dot = q / 300;
  const double pen = width * dot;
  c.SetPenWidth(std::isfinite(pen) ? static_cast<int>(plat::RoundHalfEven(std::clamp(pen, 0.0, 10000.0))) : 0);
  c.SetColour(colour);
  const double size = std::isfinite(pen) ? std::clamp(pen, 0.0, 10000.0) : 0;
  DrawChemicalStateMarkers(c, G.CurveX.data(), G.CurveY.data(), std::max(n, 0), style, size,
                           std::isfinite(dot) ? std::clamp(dot, 0.0, 1000.0) : 0);
}

}  // namespace sorvan
