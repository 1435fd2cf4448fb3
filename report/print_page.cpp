// The one-page printout of a spectrum window drawn in printer units, and
// the printed document (see print_page.h); its layout is in print_layout.cpp.
#include "report/print_page.h"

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

// ---- Drawing of a single spectrum in the printer frame ----

struct Painter {
  // The printer canvas drawn on; the Painter holds references only, so the metrics and the zone
  // must outlive it, as they do as locals of PrintZoneOf.
  plat::Canvas& c;
  const PrintMetrics& m;
  const PrintZone& z;
  // Index of the window into Win, passed on to the data loads and the curve and line printers.
  int w;

  // The plot's frame on the page: its edges, width and height.
  struct FrameEdges {
    double PL, PR, PT, PB, PW, PH;
  };
  // PW and PH are the plot's width and height; the frame box itself is drawn H/150 above PT and
  // below PB.
  FrameEdges Frame() const { return {z.PL, z.PR, z.PT, z.PB, z.PR - z.PL, z.PB - z.PT}; }
  // The pixels of a point of a chemical state plot `east` eV right of the
  // frame's left edge and `down` eV below its top edge.
  double AtEast(double east) const { return z.PL + east * G.PixelsPerEnergy; }
  // AtEast and AtDown read G.PixelsPerEnergy and G.PixelsPerIntensity, so PrintChemicalState must
  // set both before any helper that uses them runs.
  double AtDown(double down) const { return z.PT + down * G.PixelsPerIntensity; }

  int FramePen() const {
    // The frame line width scaled by W/1200: width 2 on a page of W = 4800 gives 8; a non-finite
    // result gives pen 0, otherwise it is clamped to 0..10000 and rounded half to even.
    const double width = G.LineWidths[10] * m.W / 1200;
    return std::isfinite(width) ? static_cast<int>(plat::RoundHalfEven(std::clamp(width, 0.0, 10000.0))) : 0;
  }
  void UseFrame() {
    // Restores colour, pen width and solid style of line class 10; callers invoke it before each
    // group of frame lines and ticks.
    c.SetColour(ColourOf(G.LineColours[10]));
    c.SetPenWidth(FramePen());
    c.SetPenStyle(plat::PenStyle::Solid);
  }
  void Curve(int kind) {
    // Callers pass a curve constant plus 10 as `kind`, which selects the colour, style and width
    // entries of the curve tables.
    PrintCurve(w, G.CurveColours[kind], G.CurveStyles[kind], G.CurveWidths[kind]);
  }
  void Styled(int kind, double x1, double y1, double x2, double y2) {
    // The ends go through SetLineEnds; a non-finite style is passed on as -1, any other is rounded
    // half to even.
    SetLineEnds(x1, y1, x2, y2);
    const double style = G.LineStyles[kind];
    PrintStyledLine(w, ColourOf(G.LineColours[kind]),
                    std::isfinite(style) ? static_cast<int>(plat::RoundHalfEven(style)) : -1,
                    G.LineWidths[kind]);
  }
  // Maps `values` (+ `added`) over the region into CurveX/CurveY, y clamped
  // to H/70 beyond the frame.
  void Map(const CheckedVector<double>& values, const CheckedVector<double>* added, double top,
           double bottom, double middle, double scale) {
    const WindowRecord& win = Win[w];
    // Each point i of the region (1-based) reads sample RegionStart + i - 1; n is capped at the
    // curve tables' upper bound so they are never overrun.
    EnsureCurveTables(w);
    const long long n = std::min<long long>(win.RegionLength, G.CurveX.Upper());
    const double step = G.PixelsPerEnergy * win.SpectrumHeader.EnergyStep;
    for (long long i = 1; i <= n; ++i) {
      const long long p = win.RegionStart + i - 1;
      // Samples missing from `values` count as 0, and `added` is summed only where it holds the
      // index.
      double v = values.Contains(p) ? values[p] : 0;
      if (added != nullptr && added->Contains(p)) v += (*added)[p];
      // y is clamped to [top, bottom]; with MapPlot that allows H/70 of overshoot beyond the
      // frame, which CoverOvershoot hides afterwards.
      const double y = std::clamp(middle - v * scale, top, bottom);
      // x advances one energy step per point from FirstPointX, which PrintSingleSpectrum sets
      // before any curve is mapped.
      G.CurveX[i] = PixelFromDouble(G.FirstPointX + step * static_cast<double>(i - 1));
      G.CurveY[i] = PixelFromDouble(y);
    }
  }
  void MapPlot(const CheckedVector<double>& values, const CheckedVector<double>* added) {
    const WindowRecord& win = Win[w];
    // y = PB - (v - bottom) * scale  ==  (PB + bottom * scale) - v * scale
    Map(values, added, z.PT - m.H / 70, z.PB + m.H / 70,
        z.PB + win.YAxisBottom * G.PixelsPerIntensity, G.PixelsPerIntensity);
  }
  // `inward` is -1 on the bottom edge and +1 on the left edge: direction 0 draws the tick into the
  // plot, 1 outward, 2 across the edge on both sides.
  void Tick(bool horizontalEdge, double along, double edge, double length, double inward) {
    const double dir = G.PrintTickDirection;
    if (horizontalEdge) {
      // Direction 1: from the edge away from the plot.
      if (dir == 1) c.Line(along, edge, along, edge - inward * length);
      else if (dir == 2) c.Line(along, edge - inward * length, along, edge + inward * length);
      else c.Line(along, edge, along, edge + inward * length);
    } else {
      if (dir == 1) c.Line(edge, along, edge - inward * length, along);
      else if (dir == 2) c.Line(edge - inward * length, along, edge + inward * length, along);
      else c.Line(edge, along, edge + inward * length, along);
    }
  }
};

// The spectrum, its background, the satellites shown and the fit's peaks
// and sum.
void PrintSpectrumCurves(Painter& p) {
  // Window record used for the region bounds and the state flags of the curves drawn.
  const int w = p.w;
  WindowRecord& win = Win[w];
  const PrintZone& z = p.z;
  const int first = win.RegionStart, last = win.RegionEnd;
  // A transmission window is laid out with 2 peaks but draws only 1; component peaks + 1 is the
  // sum, and peaks + 2 is read by the residual strip.
  const int peaks = win.TransmissionActive == 1 ? 1 : z.peakCount;
  const bool background =
      win.BackgroundState == BackgroundDefined || win.BackgroundState == BackgroundFitted;
  // Slot 1 is the measured spectrum; slot 2 the background, slot 3 the satellite preview.
  LoadWorkData(w, 1, first, last);
  p.MapPlot(WorkData, nullptr);
  p.Curve(SpectrumCurve + 10);
  if (background) {
    LoadWorkBackground(w, 2, first, last);
    p.MapPlot(WorkBackground, nullptr);
    p.Curve(BackgroundCurve + 10);
  }
  if (win.SatelliteState == SatellitesPreview) {
    LoadWorkData(w, 3, first, last);
    p.MapPlot(WorkData, nullptr);
    p.Curve(SatelliteCurve + 10);
  }
  if (z.hasFit) {
    // The background is loaded again so WorkBackground holds it for the peaks, which are drawn on
    // top of it only when one is defined or fitted.
    LoadWorkBackground(w, 2, first, last);
    // Components 1..peaks use the peak style and the last one the sum style; e.g. 3 peaks loads
    // components 1 to 4.
    for (int k = 1; k <= peaks + 1; ++k) {
      LoadComponent(w, k, first, last);
      p.MapPlot(WorkData, background ? &WorkBackground : nullptr);
      p.Curve(k <= peaks ? PeakCurve + 10 : SumCurve + 10);
    }
  }
}

// Covers the curves' clamped overshoot outside the frame.
void CoverOvershoot(Painter& p) {
  plat::Canvas& c = p.c;
  const PrintZone& z = p.z;
  const PrintMetrics& m = p.m;
  const double PT = z.PT, PB = z.PB, H = m.H, W = m.W;
  // Fills the whole width from the zone's top to just above the frame, and from just below the
  // frame to the zone's bottom, in the page colour; the strip and the frame are drawn after this
  // and so are not erased.
  c.SetOpaqueText(true);
  c.SetColour(G.PrintBackColour);
  c.SetPenWidth(0);
  c.SetPenStyle(plat::PenStyle::Solid);
  c.FilledBox(-1, z.zoneTop, W, PT - H / 150);
  c.FilledBox(-1, PB + H / 150, W, z.zoneBottom);
  c.SetOpaqueText(false);
}

// The frame, and the strip and table boxes.
void PrintFrameAndBoxes(Painter& p) {
  plat::Canvas& c = p.c;
  const PrintZone& z = p.z;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H;
  p.UseFrame();
  // The same H/150 margin as CoverOvershoot leaves, so the frame lines sit on the covered edge.
  c.Box(PL, PT - H / 150, PR, PB + H / 150);
  if (z.strip) {
    // The residual strip box, and the fit table box when the table is printed, exist only for
    // fitted spectra.
    c.Box(PL, z.Rt, PR, z.Rb);
    if (z.fitTable) c.Box(z.tableLeft, z.tableTop, z.tableRight, z.Zb);
    p.UseFrame();
  }
}

// The x ticks, their labels and the x title.
void PrintXAxis(Painter& p) {
  WindowRecord& win = Win[p.w];
  plat::Canvas& c = p.c;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H, t = m.t;
  const int xTicks = TickCount(win.XTickCount);
  // Ticks hang from the frame's drawn edges, not from PT and PB.
  const double y0 = PB + H / 150, yTop = PT - H / 150;
  const bool outside = G.PrintTickDirection != 0;
  const double th13 = m.th[3];
  p.UseFrame();
  for (int k = 0; k <= xTicks; ++k) {
    // Inward -1 on the bottom edge: with direction 0 the tick rises into the plot.
    p.Tick(true, G.XTickPixel[k], y0, t, -1);
    // Top ticks always point down into the plot, whatever the tick direction.
    if (G.PrintTopTicks == 1) c.Line(G.XTickPixel[k], yTop, G.XTickPixel[k], yTop + t);
  }
  if (G.PrintMinorTicksX == 1 && xTicks > 0)
    for (int k = 0; k < xTicks; ++k) {
      // Minor ticks sit midway between majors: PW = 1000 with 4 intervals puts them 125 right of
      // each of ticks 0..3.
      const double x = G.XTickPixel[k] + PW / (2.0 * xTicks);
      p.Tick(true, x, y0, t / 2, -1);
      if (G.PrintTopTicks == 1) c.Line(x, yTop, x, yTop + t / 2);
    }

  // The tick labels and the title.
  UseClassFont(c, 13);
  for (int k = 0; k <= xTicks; ++k) {
    const std::string& text = G.XTickText[k];
    // Labels are centred on their tick and pushed down by a tick length when ticks point outside.
    c.Text(G.XTickPixel[k] - c.TextWidth(text) / 2, y0 + 0.4 * th13 + (outside ? t : 0), text);
  }
  UseClassFont(c, 12);
  c.Text(PL + PW / 2 - c.TextWidth(win.XAxisTitle) / 2, y0 + 1.7 * th13 + (outside ? t : 0), win.XAxisTitle);
}

// The y ticks, their labels and the y title, when the scale is shown.
void PrintYAxis(Painter& p) {
  WindowRecord& win = Win[p.w];
  plat::Canvas& c = p.c;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double t = m.t;
  const int yTicks = TickCount(win.YTickCount);
  const bool outside = G.PrintTickDirection != 0;
  const double th13 = m.th[3], th12 = m.th[2], cw13 = m.cw[3];
  if (win.ShowYScale == 1) {
    p.UseFrame();
    for (int k = 0; k <= yTicks; ++k) {
      // Inward +1 on the left edge and -1 on the right edge make direction 0 point both into the
      // plot.
      p.Tick(false, G.YTickPixel[k], PL, t, 1);
      if (G.PrintRightTicks == 1) p.Tick(false, G.YTickPixel[k], PR, t, -1);
    }
    if (G.PrintMinorTicksY == 1 && yTicks > 0)
      for (int k = 1; k <= yTicks; ++k) {
        // Minor ticks lie half an interval above each major from k = 1, since YTickPixel[0] is the
        // top edge.
        const double y = G.YTickPixel[k] - PH / (2.0 * yTicks);
        p.Tick(false, y, PL, t / 2, 1);
        if (G.PrintRightTicks == 1) p.Tick(false, y, PR, t / 2, -1);
      }
    UseClassFont(c, 13);
    double widest = 0;
    for (int k = 0; k <= yTicks; ++k) {
      const std::string& text = G.YTickText[k];
      widest = std::max(widest, c.TextWidth(text));
      // Right-aligned a character width left of the frame (plus a tick length with outside ticks)
      // and centred on the tick by half a line height.
      c.Text(PL - cw13 - c.TextWidth(text) - (outside ? t : 0), G.YTickPixel[k] - th13 / 2, text);
    }
    UseClassFont(c, 12);
    // Turned upright; the y given is the text's start, placed half its width below the frame's
    // middle so the title centres on it.
    c.SetEscapement(900);
    // The title stands left of the widest tick label by two character widths and a title line
    // height.
    const double titleX = PL - (outside ? t : 0) - widest - 2 * cw13 - th12;
    c.Text(titleX, PT + PH / 2 + c.TextWidth(win.YAxisTitle) / 2, win.YAxisTitle);
    c.SetEscapement(0);
  }
}

// The grid lines.
void PrintGridLines(Painter& p) {
  WindowRecord& win = Win[p.w];
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H;
  const int xTicks = TickCount(win.XTickCount), yTicks = TickCount(win.YTickCount);
  const double y0 = PB + H / 150, yTop = PT - H / 150;
  if (win.YGridLines == 1)
    for (int k = 1; k < yTicks; ++k) p.Styled(GridLine + 10, PL, G.YTickPixel[k], PR, G.YTickPixel[k]);
  if (win.XGridLines == 1)
    for (int k = 1; k < xTicks; ++k) p.Styled(GridLine + 10, G.XTickPixel[k], yTop, G.XTickPixel[k], y0);
}

// The window's labels at their data positions.
void PrintWindowLabels(Painter& p) {
  const int w = p.w;
  WindowRecord& win = Win[w];
  plat::Canvas& c = p.c;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double axisLeft = win.XAxisLeft;
  auto labelX = [&, PL = PL](double energy) {
    // On the binding scale (mode 0) energy grows to the left: axis left 300 and energy 285 give 15
    // eV right of PL.
    const double along = G.EnergyAxisMode == 0 ? axisLeft - energy : energy - axisLeft;
    return PL + along * G.PixelsPerEnergy;
  };
  auto labelY = [&, PB = PB](double v) { return PB - (v - win.YAxisBottom) * G.PixelsPerIntensity; };
  // Annotations (class 11) are drawn before title labels (class 10), so titles print over them.
  for (int cls : {11, 10}) {
    UseClassFont(c, cls);
    const int count = cls == 11 ? win.AnnotationCount : win.TitleLabelCount;
    for (int k = 1; k <= std::min(count, 100); ++k) {
      if (LabelWaiting(w, cls == 10, k)) continue;  // not placed yet
      // Each window owns 100 label slots from (w - 1) * 100 + 1; the count is capped at 100 to
      // stay in them.
      const LabelRecord& label = Labels[(w - 1) * 100 + k];
      if (cls == 11 && !label.AnnotationText.empty())
        c.Text(labelX(label.AnnotationX), labelY(label.AnnotationY), label.AnnotationText);
      if (cls == 10 && !label.TitleLabelText.empty())
        c.Text(labelX(label.TitleLabelX), labelY(label.TitleLabelY), label.TitleLabelText);
    }
  }
}

// The residual strip: residuals scaled to its height, the limits at +-1
// when they fit inside.
void PrintResidualStrip(Painter& p) {
  const int w = p.w;
  WindowRecord& win = Win[w];
  plat::Canvas& c = p.c;
  const PrintZone& z = p.z;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double t = m.t;
  const int first = win.RegionStart, last = win.RegionEnd;
  const int peaks = win.TransmissionActive == 1 ? 1 : z.peakCount;
  const bool outside = G.PrintTickDirection != 0;
  const double th13 = m.th[3], th12 = m.th[2], cw13 = m.cw[3];
  if (z.strip) {
    // Residuals are centred on the strip's middle line.
    const double h = z.Rb - z.Rt, middle = (z.Rt + z.Rb) / 2;
    p.Styled(ZeroLine + 10, PL, middle, PR, middle);
    const double mres = std::max(std::fabs(win.ResidualMin), std::fabs(win.ResidualMax));
    // The largest absolute residual reaches the strip edge: strip height 100 and largest 4 give
    // 12.5 per unit; a zero or non-finite largest falls back to h/2, so ±1 lies on the edges.
    G.ResidualScale = mres > 0 && std::isfinite(mres) ? h / (2 * mres) : h / 2;
    // Component peaks + 2 is the residual.
    LoadComponent(w, peaks + 2, first, last);
    p.Map(WorkData, nullptr, z.Rt, z.Rb, middle, G.ResidualScale);
    p.Curve(ResidualCurve + 10);
    // The ±1 limit lines and ticks are drawn only when they lie inside the strip, which means the
    // largest residual exceeds 1.
    if (G.ResidualScale < h / 2) {
      p.Styled(ResidualLimitLine + 10, PL, middle - G.ResidualScale, PR, middle - G.ResidualScale);
      p.Styled(ResidualLimitLine + 10, PL, middle + G.ResidualScale, PR, middle + G.ResidualScale);
      p.UseFrame();
      p.Tick(false, middle - G.ResidualScale, PL, t, 1);
      p.Tick(false, middle + G.ResidualScale, PL, t, 1);
      // The "1" and "-1" labels appear only with a shown y scale and when each limit lies more
      // than 0.3 line heights from the middle.
      if (win.ShowYScale == 1 && G.ResidualScale > 0.3 * th13) {
        UseClassFont(c, 13);
        c.Text(PL - cw13 - c.TextWidth("1") - (outside ? t : 0), middle - G.ResidualScale - th13 / 2, "1");
        c.Text(PL - cw13 - c.TextWidth("-1") - (outside ? t : 0), middle + G.ResidualScale - th13 / 2, "-1");
      }
    }
    UseClassFont(c, 12);
    c.SetEscapement(900);
    // Upright and centred on the strip's middle, a title line height further left than the y
    // title's formula puts it.
    c.Text(PL - (outside ? t : 0) - 2 * cw13 - 2 * th12, middle + c.TextWidth(win.ResidualTitle) / 2,
           win.ResidualTitle);
    c.SetEscapement(0);
  }
}

void PrintSingleSpectrum(Painter& p) {
  WindowRecord& win = Win[p.w];
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const int xTicks = TickCount(win.XTickCount), yTicks = TickCount(win.YTickCount);
  // These globals are shared with Map, the ticks, the grid and the labels, so they must be set
  // before any drawing below.
  G.PixelsPerEnergy = PW / NonZero(win.XAxisSpan);
  G.PixelsPerIntensity = PH / NonZero(win.YAxisTop - win.YAxisBottom);
  // Absolute distance of the first data point from the axis's left energy, so both scale
  // directions start at the right pixel.
  G.FirstPointX = std::fabs(win.XAxisLeft - win.FirstEnergy) * G.PixelsPerEnergy + PL;
  // Even spacing; max(count, 1) keeps a zero tick count from dividing by zero, and index 0 is the
  // left or top edge.
  for (int k = 0; k <= xTicks; ++k) G.XTickPixel[k] = PL + k * PW / std::max(xTicks, 1);
  for (int k = 0; k <= yTicks; ++k) G.YTickPixel[k] = PT + k * PH / std::max(yTicks, 1);

  // The order matters: curves, then the overshoot cover, then the frame and axes drawn over it;
  // the strip comes last because the cover spans the area below the frame.
  PrintSpectrumCurves(p);
  CoverOvershoot(p);
  PrintFrameAndBoxes(p);
  PrintXAxis(p);
  PrintYAxis(p);
  PrintGridLines(p);
  PrintWindowLabels(p);
  PrintResidualStrip(p);
}

// The grid at the inner ticks and the diagonals of constant Auger parameter.
void PrintChemicalStateGrid(Painter& p, const ChemicalStateAxes& axes) {
  const int w = p.w;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H;
  const double yTop = PT - H / 150, y0 = PB + H / 150;
  // As for spectra, grid lines only at the inner ticks.
  for (int k = 1; k < axes.ticksX; ++k) {
    const double x = p.AtEast(k * axes.stepX);
    p.Styled(GridLine + 10, x, yTop, x, y0);
  }
  for (int k = 1; k < axes.ticksY; ++k) {
    const double y = p.AtDown(k * axes.stepY);
    p.Styled(GridLine + 10, PL, y, PR, y);
  }
  // The constant Auger parameter diagonals, each from (east1, down1) to (east2, down2) in eV from
  // the frame's top left corner.
  for (const ChemicalStateLine& l : ChemicalStateAugerLines(w))
    p.Styled(AugerParameterLine + 10, p.AtEast(l.east1), p.AtDown(l.down1), p.AtEast(l.east2), p.AtDown(l.down2));
}

// The frame and ticks; this plot keeps the screen's tick options.
void PrintChemicalStateFrame(Painter& p, const ChemicalStateAxes& axes) {
  const WindowRecord& win = Win[p.w];
  plat::Canvas& c = p.c;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H, t = m.t;
  const double yTop = PT - H / 150, y0 = PB + H / 150;
  // Uses the screen's tick direction and minor tick options, not the printer's.
  const double dir = G.TickDirection;
  p.UseFrame();
  c.Box(PL, yTop, PR, y0);
  for (int k = 0; k <= axes.ticksX; ++k) DirectedTick(c, true, p.AtEast(k * axes.stepX), y0, t, -1, dir);
  if (G.MinorTicksX == 1)
    for (int k = 0; k < axes.ticksX; ++k) DirectedTick(c, true, p.AtEast((k + 0.5) * axes.stepX), y0, t / 2, -1, dir);
  if (win.ShowYScale == 1) {
    // With a shown y scale, ticks go on both the left and the right edge.
    auto sideTicks = [&, PL = PL, PR = PR](double y, double length) {
      DirectedTick(c, false, y, PL, length, 1, dir);
      DirectedTick(c, false, y, PR, length, -1, dir);
    };
    for (int k = 0; k <= axes.ticksY; ++k) sideTicks(p.AtDown(k * axes.stepY), t);
    if (G.MinorTicksY == 1)
      for (int k = 0; k < axes.ticksY; ++k) sideTicks(p.AtDown((k + 0.5) * axes.stepY), t / 2);
  }
}

// The tick labels (binding energy below, kinetic energy on the left, the
// Auger parameter on the right) and the titles (binding energy below, the
// other two turned upright beside the tick labels).
void PrintChemicalStateTexts(Painter& p, const ChemicalStateAxes& axes) {
  plat::Canvas& c = p.c;
  const PrintMetrics& m = p.m;
  const auto [PL, PR, PT, PB, PW, PH] = p.Frame();
  const double H = m.H, t = m.t;
  const double y0 = PB + H / 150;
  const double dir = G.TickDirection;
  // With direction 1 or 2, labels are moved off the frame by a tick length.
  const double lower = dir == 1 || dir == 2 ? t : 0;  // labels below outside ticks
  UseClassFont(c, 13);
  for (int k = 0; k <= axes.ticksX; ++k) {
    const std::string& text = G.XTickText[k];
    c.Text(p.AtEast(k * axes.stepX) - c.TextWidth(text) / 2, y0 + 0.4 * m.th[3] + lower, text);
  }
  double widestLeft = 0, widestRight = 0;
  for (int k = 0; k <= axes.ticksY; ++k) {
    const double y = p.AtDown(k * axes.stepY) - m.th[3] / 2;
    const double left = c.TextWidth(G.YTickText[k]);
    widestLeft = std::max(widestLeft, left);
    // The right-hand labels are the Auger parameter tick texts, measured for the right title's
    // place.
    widestRight = std::max(widestRight, c.TextWidth(G.ThirdTickText[k]));
    c.Text(PL - m.cw[3] - left - lower, y, G.YTickText[k]);
    c.Text(PR + m.cw[3] + lower, y, G.ThirdTickText[k]);
  }

  // Titles: binding energy below, the other two turned upright beside the
  // tick labels.
  UseClassFont(c, 12);
  c.Text(PL + PW / 2 - c.TextWidth(G.BindingEnergyTitle) / 2, y0 + 1.7 * m.th[3] + lower, G.BindingEnergyTitle);
  const std::string augerTitle = G.LabelTexts[82] + " / eV";
  c.SetEscapement(900);
  // Kinetic energy title upright left of the widest left label; the Auger title below goes right
  // of the widest right label.
  c.Text(PL - lower - widestLeft - 2 * m.cw[3] - m.th[2], PT + PH / 2 + c.TextWidth(G.KineticEnergyTitle) / 2,
         G.KineticEnergyTitle);
  c.Text(PR + lower + widestRight + 2 * m.cw[3], PT + PH / 2 + c.TextWidth(augerTitle) / 2, augerTitle);
  c.SetEscapement(0);
}

// The entries as markers.
void PrintChemicalStateEntries(Painter& p) {
  const int w = p.w;
  const WindowRecord& win = Win[w];
  const int n = std::clamp(static_cast<int>(win.ChemStatePointCount), 0, 100);
  // The curve tables are sized to the entry count, at least 1.
  G.CurveX.Resize(std::max(n, 1));
  G.CurveY.Resize(std::max(n, 1));
  for (int k = 1; k <= n; ++k) {
    // WorkBackground holds each entry's binding energy and WorkSigma its kinetic energy (slots 2
    // and 3 loaded by PrintChemicalState); missing ones count as 0.
    const double b = WorkBackground.Contains(k) ? WorkBackground[k] : 0;
    const double e = WorkSigma.Contains(k) ? WorkSigma[k] : 0;
    // Both are measured back from the axes' maxima: east = ChemStateXMax - binding, down =
    // ChemStateYMax - kinetic.
    G.CurveX[k] = PixelFromDouble(p.AtEast(win.ChemStateXMax - b));
    G.CurveY[k] = PixelFromDouble(p.AtDown(win.ChemStateYMax - e));
  }
  PrintChemicalStatePoints(w, G.CurveColours[16], G.CurveStyles[16], G.CurveWidths[16]);
}

// The window's labels at their binding and kinetic energies.
void PrintChemicalStateLabels(Painter& p) {
  const int w = p.w;
  const WindowRecord& win = Win[w];
  plat::Canvas& c = p.c;
  for (int cls : {11, 10}) {
    UseClassFont(c, cls);
    const bool title = cls == 10;
    const int count = std::clamp<int>(title ? win.TitleLabelCount : win.AnnotationCount, 0, 100);
    for (int k = 1; k <= count; ++k) {
      if (LabelWaiting(w, title, k)) continue;
      const LabelRecord& label = Labels[LabelIndex(w, k)];
      const std::string& text = title ? label.TitleLabelText : label.AnnotationText;
      if (text.empty()) continue;
      const double x = title ? label.TitleLabelX : label.AnnotationX;
      const double y = title ? label.TitleLabelY : label.AnnotationY;
      // Label positions are stored as binding and kinetic energies and mapped as the entries are.
      c.Text(p.AtEast(win.ChemStateXMax - x), p.AtDown(win.ChemStateYMax - y), text);
    }
  }
}

// The side box: the list's name and its entries.
void PrintChemicalStateSideBox(Painter& p) {
  const WindowRecord& win = Win[p.w];
  plat::Canvas& c = p.c;
  const PrintZone& z = p.z;
  const PrintMetrics& m = p.m;
  const double PT = z.PT;
  const int n = std::clamp(static_cast<int>(win.ChemStatePointCount), 0, 100);
  if (z.sideBox) {
    c.SetFont(PrintTextFont());
    c.SetColour(0);
    const std::string& list = win.ChemStateListName;
    // A list name holding "+ " prints as two lines, the "+ " dropped: "A+ B" gives "A" and "B".
    const std::size_t split = list.find("+ ");
    double y = PT;
    c.Text(z.sideLeft, y, G.LabelTexts[87]);
    y += m.r;
    c.Text(z.sideLeft, y, split == std::string::npos ? list : list.substr(0, split));
    y += m.r;
    if (split != std::string::npos) {
      c.Text(z.sideLeft, y, list.substr(split + 2));
      y += m.r;
    }
    for (int k = 1; k <= n; ++k) {
      const std::string& entry = win.ChemStateEntries[k];
      const double b = WorkBackground.Contains(k) ? WorkBackground[k] : 0;
      const double e = WorkSigma.Contains(k) ? WorkSigma[k] : 0;
      // Each entry prints its text after the first space (whole when it has none), then its
      // binding and kinetic energies.
      c.Text(z.sideLeft, y, entry.substr(entry.find(' ') == std::string::npos ? 0 : entry.find(' ') + 1) +
                                " " + plat::NumberToText(b) + " " + plat::NumberToText(e));
      y += m.r;
    }
  }
}

void PrintChemicalState(Painter& p) {
  const int w = p.w;
  const WindowRecord& win = Win[w];
  const PrintZone& z = p.z;
  const double PW = z.PR - z.PL, PH = z.PB - z.PT;
  const ChemicalStateAxes axes = ChemicalStateAxesOf(w);
  const double SX = axes.spanX, SY = axes.spanY;
  MakeChemicalStateTickLabels(w);
  const int n = std::clamp(static_cast<int>(win.ChemStatePointCount), 0, 100);
  // The three loads must come before the entries, the labels' positions and the side box, which
  // read WorkBackground and WorkSigma.
  LoadWorkData(w, 1, 1, n);
  LoadWorkBackground(w, 2, 1, n);
  LoadWorkSigma(w, 3, 1, n);
  // Pixels of a point `east` eV right of the left edge, `down` eV below the
  // top edge: binding energy falls to the right, kinetic energy downwards.
  G.PixelsPerEnergy = PW / SX;
  G.PixelsPerIntensity = PH / SY;

  // Grid first so the frame and ticks print over it.
  PrintChemicalStateGrid(p, axes);
  PrintChemicalStateFrame(p, axes);
  PrintChemicalStateTexts(p, axes);
  PrintChemicalStateEntries(p);
  PrintChemicalStateLabels(p);
  PrintChemicalStateSideBox(p);
}

void PrintWideHeader(plat::Canvas& c, const PrintMetrics& m, const PrintZone& z, int w) {
  const WindowRecord& win = Win[w];
  const double bw = z.hbRight - z.hbLeft, bh = z.hbBottom - z.hbTop;
  c.SetColour(ColourOf(G.LineColours[10]));
  c.SetPenStyle(plat::PenStyle::Solid);
  c.Box(z.hbLeft, z.hbTop, z.hbRight, z.hbBottom);
  // A missing or unreadable logo leaves its place empty (and to the texts).
  const double logoLeft = z.hbLeft + 6 * bw / 7;
  const bool logo = c.Picture(G.ProgramFolder + "\\logo\\logo.wmf", logoLeft, z.hbTop + m.r / 4,
                              logoLeft + bw / 7 - m.c / 2, z.hbTop + m.r / 4 + bh - m.r / 2);
  c.SetFont(PrintTextFont());
  c.SetColour(0);
  const auto rows = WideHeaderTexts(w);
  // Columns start a column unit in, at a quarter and at half the box's width.
  const double xs[3] = {z.hbLeft + m.c, z.hbLeft + bw / 4, z.hbLeft + bw / 2};
  // When the logo was drawn the texts stop half a column unit before it; otherwise one column unit
  // before the frame.
  const double end = logo ? logoLeft - m.c / 2 : z.hbRight - m.c;
  const bool view = win.WindowKind >= ColourMap && win.WindowKind <= MirroredWaterfall;
  // Views put the path in column 2 of row 0, single spectra in column 1.
  const int pathColumn = view ? 2 : 1;
  for (int i = 0; i < 6; ++i)
    for (int col = 0; col < 3; ++col) {
      if (rows[i][col].empty()) continue;
      // A text may run on over empty columns, up to a column unit before
      // the next text of its row, the logo or the frame.
      double right = end;
      // E.g. row 4 of a spectrum has texts in columns 0 and 1 only: column 0 ends a column unit
      // before column 1, column 1 runs on to `end`.
      for (int next = col + 1; next < 3; ++next)
        if (!rows[i][next].empty()) {
          right = xs[next] - m.c;
          break;
        }
      const double room = right - xs[col];
      // The path is cut by FittedPath, with its label, so the file name and its nearest folders
      // stay.
      const std::string text =
          i == 0 && col == pathColumn
              ? FittedPath(c, G.MessageTexts[115] + " ", view ? win.MultiSourcePath : win.SourcePath, room)
              : FittedText(c, rows[i][col], room);
      // Rows are one row height apart, the first a quarter row below the box's top.
      c.Text(xs[col], z.hbTop + m.r / 4 + i * m.r, text);
    }
}

void PrintNarrowHeader(plat::Canvas& c, const PrintMetrics& m, const PrintZone& z, int w) {
  c.SetColour(ColourOf(G.LineColours[10]));
  c.SetPenStyle(plat::PenStyle::Solid);
  c.Box(z.Xn, z.nbTop, z.Xn + z.bw, z.nbBottom);
  // The statistics box shares the header's width and lies across the last 4 rows of the zone.
  if (z.statsBox) c.Box(z.Xn, z.sbTop, z.Xn + z.bw, z.sbBottom);
  // The logo is as high as the residual strip plus one row.
  c.Picture(G.ProgramFolder + "\\logo\\logo.wmf", z.Xn + m.c / 2, z.nbTop + m.r / 4, z.Xn + z.bw - m.c / 2,
            z.nbTop + m.r / 4 + (z.Rb - z.Rt) + m.r);
  c.SetFont(PrintTextFont());
  c.SetColour(0);
  const auto lines = NarrowHeaderTexts(w);
  const double room = z.bw - 2 * m.c;
  constexpr std::size_t kPathLine = 3;
  for (std::size_t j = 0; j < lines.size(); ++j)
    c.Text(z.Xn + m.c, z.nbTop + (25 + 4.0 * j) * m.r / 4,
           j == kPathLine ? FittedPath(c, "", Win[w].SourcePath, room) : FittedText(c, lines[j], room));
}

void PrintZoneOf(plat::Canvas& page, const PrintMetrics& m, int w, int k) {
  // Non-spectrum windows print nothing.
  if (!IsSpectrumWindow(w)) return;
  // The layout fills this window's tick texts, which the plots below draw.
  const PrintZone z = LayoutPrintZone(w, k, m, page);
  Painter painter{page, m, z, w};
  if (z.kind == SingleSpectrum) {
    PrintSingleSpectrum(painter);
  } else if (z.kind == ChemicalStatePlot) {
    PrintChemicalState(painter);
  } else {
    // Multi-spectrum views get the plot's left, top, width and height.
    PrintMultiSpectrumView(w, z.PL, z.PT, z.PR - z.PL, z.PB - z.PT);
  }
  // The header boxes and the fit blocks are drawn after the plot, over it.
  if (z.wideHeader) PrintWideHeader(page, m, z, w);
  if (z.narrowHeader) PrintNarrowHeader(page, m, z, w);
  if (z.kind == SingleSpectrum && z.hasFit) PrintFitBlocks(page, m, z);
}

}  // namespace

PrintOutcome PrintDocument(const std::string& name, const std::function<void(plat::Canvas&)>& draw) {
  // A cancelled dialog starts no document.
  if (!plat::ShowPrintDialog()) return PrintOutcome::Cancelled;
  // A failure shows message 2: for a PDF file that could not be written, in
  // the words of what failed (FileError, naming the file); for the printer,
  // in the message's own.
  auto failed = [](const plat::FileError* error) {
    // Every failure path returns drawing to the main window before showing its message.
    plat::SetDrawingMainWindow();
    if (error != nullptr)
      ShowFileNotWrittenMessage(*error);
    else
      ShowMessageNoted(MessageNotWritten, G.CurrentWindow);
    return PrintOutcome::Failed;
  };
  try {
    // A start that returns false or throws FileError both end in message 2.
    if (!plat::StartDocument(name)) return failed(nullptr);
  } catch (const plat::FileError& e) {
    return failed(&e);
  }
  plat::SetDrawingPrinter();
  try {
    draw(plat::PrinterCanvas());
  } catch (const std::exception&) {
    // A step of the drawing failed: the document is dropped, so that a
    // printer prints no part of it and a PDF file keeps its old contents.
    plat::AbortDocument();
    return failed(nullptr);
  }
  try {
    plat::EndDocument();
  } catch (const plat::FileError& e) {
    return failed(&e);
  } catch (const std::exception&) {
    return failed(nullptr);
  }
  // Only a document that ended cleanly reaches this point.
  plat::SetDrawingMainWindow();
  return PrintOutcome::Printed;
}

void PrintWindowPage(int& w) {
  if (!IsSpectrumWindow(w)) return;
  const PrintOutcome outcome = PrintDocument("SORVAN", [&](plat::Canvas& page) {
    const PrintMetrics m = MeasurePrintPage(page);
    page.SetFont(PrintTextFont());
    page.SetColour(G.PrintBackColour);
    page.SetPenWidth(0);
    // Paints the page colour over the whole page before any zone.
    page.FilledBox(-1, -1, m.W, m.H);
    page.SetDrawMode(plat::kDrawModeCopy);
    page.SetOpaqueText(false);
    // Window 0 is the upper half (or the whole page); the other window, when the option asks for
    // it, the lower half.
    const int second = G.PrintSecondWindow == 1 ? 1 : 0;
    for (int k = 0; k <= second; ++k) {
      const int window = k == 0 ? w : G.OtherWindow;
      // An unusable second window stops the loop, but the first is still printed.
      if (k == 1 && (!IsSpectrumWindow(window) || !Win[window].WindowOpen)) break;
      PrintZoneOf(page, m, window, k);
    }
    // The quantification table takes the lower half only on a one-window page, where
    // LayoutPrintZone put window w in the upper half because of window 0's header option.
    if (second == 0 && Win[0].PrintHeaderBlock == 1) PrintQuantificationTable(page, m);
  });
  // The second-window option is cleared only after a successful print; a cancel or failure keeps
  // it.
  if (outcome == PrintOutcome::Printed) G.PrintSecondWindow = 0;
}

void ShowPrinterSetup() { plat::ShowPrinterSetup(); }

}  // namespace sorvan
