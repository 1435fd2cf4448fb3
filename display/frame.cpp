// Frame, layout and axes of a single-spectrum window (see frame.h).
#include "display/frame.h"
#include "display/view_target.h"

#include <algorithm>
#include <cmath>

#include "core/model.h"
#include "core/presetting.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/curves.h"
#include "display/draw_support.h"
#include "display/labels_text.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/run_redraws.h"
#include "platform/canvas.h"
#include "platform/surfaces.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// A width that is not finite, or is zero or less, gives pen width 0; anything larger is capped at
// 100 before it is rounded.
void FramePen(plat::Canvas& c) {
  c.SetColour(ColourOf(G.LineColours[FrameLine]));
  c.SetPenStyle(plat::PenStyle::Solid);
  const double width = G.LineWidths[FrameLine];
  c.SetPenWidth(std::isfinite(width) && width > 0
                    ? static_cast<int>(plat::RoundHalfEven(std::min(width, 100.0)))
                    : 0);
}

// What the steps of a frame share: the canvas and its size, the ticks'
// length and direction (and the room they take outside the frame), the text
// measures, and the plot's edges and tick counts.
struct FrameMeasures {
  // The canvas reference binds to the surface of the window being drawn, so the struct must not
  // outlive that drawing pass.
  plat::Canvas& c;
  double W, H, T;
  int direction;
  double outside, F2, F3, C3;
  double spacing, axisY, plotLeft, plotRight;
  int xTicks, yTicks;
};

// The parts of the curves below the energy axis and above the frame are
// covered again.
void CoverOutsideThePlot(int w, const FrameMeasures& f) {
  // The fills start at -1 so that the left and top edge pixels are covered too; they must come
  // before the frame and ticks, which are drawn over them.
  plat::SetDrawingWindow(w);
  f.c.SetOpaqueText(true);
  f.c.SetColour(G.PlotBackColour);
  f.c.FilledBox(-1, f.axisY, f.W, f.H);
  f.c.FilledBox(-1, -1, f.W, f.spacing);
  f.c.SetOpaqueText(false);
}

// The spectrum, its background and the fit's curves, drawn again while the
// window is redrawn.
void RedrawCurves(int w) {
  const WindowRecord& win = Win[w];
  // Curves go down in a fixed order: spectrum, then background, then each peak, then the sum, so
  // later curves lie over earlier ones.
  PlotSpectrum(w, ColourOf(G.CurveColours[SpectrumCurve]), G.CurveStyles[SpectrumCurve],
               G.CurveWidths[SpectrumCurve]);
  if (win.BackgroundState == BackgroundDefined || win.BackgroundState == BackgroundPreview ||
      win.BackgroundState == BackgroundFitted) {
    DrawBackgroundCurve(w);
  }
  if (win.HasFit != 0) {
    for (int p = 1; p <= win.PeakCount; ++p) {
      // Peaks are components 1..PeakCount, and component PeakCount+1 is the sum; each one must be
      // loaded before PlotComputedCurve draws it.
      LoadComponent(w, p, win.RegionStart, win.RegionEnd);
      PlotComputedCurve(w, ColourOf(G.CurveColours[PeakCurve]), G.CurveStyles[PeakCurve],
                        G.CurveWidths[PeakCurve]);
    }
    LoadComponent(w, win.PeakCount + 1, win.RegionStart, win.RegionEnd);
    PlotComputedCurve(w, ColourOf(G.CurveColours[SumCurve]), G.CurveStyles[SumCurve],
                      G.CurveWidths[SumCurve]);
  }
}

// The energy ticks, with their repeat on the top edge, and the intensity
// ticks when the scale is shown.
void DrawFrameTicks(int w, const FrameMeasures& f) {
  const WindowRecord& win = Win[w];
  const auto& [c, W, H, T, direction, outside, F2, F3, C3, spacing, axisY, plotLeft, plotRight, xTicks,
               yTicks] = f;
  for (int t = 0; t <= xTicks; ++t) {
    const double x = G.XTickPixel[t];
    // Major energy ticks start on the axis. The repeat on the top edge is always a plain downward
    // line of length T, whatever the tick direction.
    DirectedTick(c, true, x, axisY, T, -1, direction);
    if (G.TopTicks == 1) c.Line(x, spacing, x, spacing + T);
  }
  if (G.MinorTicksX == 1) {
    for (int t = 0; t < xTicks; ++t) {
      // Minor ticks sit halfway between major ones. With PlotWidth 400 and 4 intervals they are 50
      // pixels past ticks 0..3, and none follows the last major tick.
      const double x = G.XTickPixel[t] + G.PlotWidth / (2.0 * xTicks);
      DirectedTick(c, true, x, axisY, T / 2, -1, direction);
      if (G.TopTicks == 1) c.Line(x, spacing, x, spacing + T / 2);
    }
  }
  if (win.ShowYScale == 1) {
    for (int t = 0; t <= yTicks; ++t) {
      const double y = G.YTickPixel[t];
      DirectedTick(c, false, y, plotLeft, T, 1, direction);
      if (G.RightTicks == 1) DirectedTick(c, false, y, plotRight, T, -1, direction);
    }
    if (G.MinorTicksY == 1) {
      for (int t = 1; t <= yTicks; ++t) {
        // YTickPixel[0] is the top tick, so each minor tick is drawn half an interval above tick
        // t, midway between ticks t-1 and t.
        const double y = G.YTickPixel[t] - G.PlotHeight / (2.0 * yTicks);
        DirectedTick(c, false, y, plotLeft, T / 2, 1, direction);
        if (G.RightTicks == 1) DirectedTick(c, false, y, plotRight, T / 2, -1, direction);
      }
    }
  }
}

void DrawFrameGrid(int w, const FrameMeasures& f) {
  const WindowRecord& win = Win[w];
  const auto& [c, W, H, T, direction, outside, F2, F3, C3, spacing, axisY, plotLeft, plotRight, xTicks,
               yTicks] = f;
  if (win.YGridLines == 1) {
    for (int t = 0; t <= yTicks; ++t) {
      SetLineEnds(plotLeft, G.YTickPixel[t], plotRight, G.YTickPixel[t]);
      DrawStyledLineOfKind(w, GridLine);
    }
  }
  if (win.XGridLines == 1) {
    // Only the inner energy ticks get grid lines; ticks 0 and xTicks lie on the sides of the
    // frame.
    for (int t = 1; t <= xTicks - 1; ++t) {
      SetLineEnds(G.XTickPixel[t], spacing, G.XTickPixel[t], axisY);
      DrawStyledLineOfKind(w, GridLine);
    }
  }
}

// The residual strip of a fitted window: its frame, the ticks of +-1, the
// zero line and its title.
void DrawResidualStrip(int w, const FrameMeasures& f) {
  const WindowRecord& win = Win[w];
  const auto& [c, W, H, T, direction, outside, F2, F3, C3, spacing, axisY, plotLeft, plotRight, xTicks,
               yTicks] = f;
  UseClassFont(c, kAxisTitleClass);
  // The strip begins below the room kept for the tick labels and axis title, and ends H/180 above
  // the bottom of the window.
  G.ResidualTop = Pixel16(axisY + 2 * F3 + F2 + H / 180 + outside);
  G.ResidualBottom = Pixel16(H - H / 180);
  const double h = std::fabs(double(G.ResidualTop) - G.ResidualBottom);
  const double m = std::max(std::fabs(win.ResidualMin), std::fabs(win.ResidualMax));
  // Residuals all zero: one pixel per unit keeps the strip flat.
  G.ResidualScale = (m > 0 && std::isfinite(m)) ? h / m / 2 : 1;
  const double middle = G.ResidualBottom - h / 2;
  FramePen(c);
  c.Box(plotLeft, G.ResidualTop, plotRight, G.ResidualBottom);
  // The rows of +-1 get ticks only inside the strip, as they get their lines:
  // residuals all within +-1 would put them on the intensity axis above.
  if (win.ShowYScale == 1 && 0.3 * F3 < G.ResidualScale && h / 2 > G.ResidualScale) {
    for (double y : {middle - G.ResidualScale, middle + G.ResidualScale}) {
      DirectedTick(c, false, y, plotLeft, T, 1, direction);
      if (G.RightTicks == 1) DirectedTick(c, false, y, plotRight, T, -1, direction);
    }
  }
  const double centre = (double(G.ResidualTop) + G.ResidualBottom) / 2;
  SetLineEnds(plotLeft, centre, plotRight, centre);
  DrawStyledLineOfKind(w, ZeroLine);
  UseClassFont(c, kAxisTitleClass);
  // Escapement is given in tenths of a degree, so 900 makes the text run upward from its foot.
  // Adding half the text's width centres the title on the strip, and it is reset to 0 so that
  // later text is horizontal again.
  c.SetEscapement(900);
  c.Text(F2 / 6, centre + c.TextWidth(win.ResidualTitle) / 2, win.ResidualTitle);
  c.SetEscapement(0);
}

// The tick labels and the axis titles, the intensity title running upward.
void DrawFrameTexts(int w, const FrameMeasures& f) {
  const WindowRecord& win = Win[w];
  const auto& [c, W, H, T, direction, outside, F2, F3, C3, spacing, axisY, plotLeft, plotRight, xTicks,
               yTicks] = f;
  UseClassFont(c, kTickNumberClass);
  std::vector<TickLabel> labels;
  for (int t = 0; t <= yTicks; ++t) {
    const std::string& text = G.YTickText[t];
    // The labels are right-aligned one character width left of the frame, further out by the room
    // that outside ticks take. Lifting them by F3/2.3 centres them roughly on their tick.
    labels.push_back({plotLeft - C3 - c.TextWidth(text) - outside, G.YTickPixel[t] - F3 / 2.3, text});
  }
  DrawTickLabels(c, labels, true);
  labels.clear();
  for (int t = 0; t <= xTicks; ++t) {
    const std::string& text = G.XTickText[t];
    // Energy labels are centred on their tick and lowered by the outside tick room, as in the
    // colour-map view.
    labels.push_back({G.XTickPixel[t] - c.TextWidth(text) / 2, axisY + 0.3 * F3 + outside, text});
  }
  DrawTickLabels(c, labels, false);

  // The titles are centred on the plot, within the window.
  UseClassFont(c, kAxisTitleClass);
  const double xTitle = c.TextWidth(win.XAxisTitle);
  c.Text(StartWithin(plotLeft + G.PlotWidth / 2.0 - xTitle / 2, xTitle, W), axisY + 1.5 * F3 + outside,
         win.XAxisTitle);
  c.SetEscapement(900);
  const double yTitle = c.TextWidth(win.YAxisTitle);
  // The foot is placed from WindowPlotHeight, which the caller stores before drawing, so the title
  // follows the plot just laid out.
  c.Text(F2 / 6, UprightFootWithin(F2 / 2 + win.WindowPlotHeight / 2.0, yTitle, H),
         win.YAxisTitle);
  c.SetEscapement(0);
}

}  // namespace

// The tick font must be set before MakeUnitAndTickLabels and before the label widths are read,
// because both the left margin and the right margin come from label widths in that font.
void LayOutSingleSpectrum(int w) {
  WindowRecord& win = Win[w];
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  const double W = c.Width();
  const double H = c.Height();
  const int direction = static_cast<int>(G.TickDirection);
  const double outside = (direction == 1 || direction == 2) ? TickLength(G.TickSize, H) : 0;
  G.SpacingUnit = Pixel16(H / 180);
  const double F2 = LineHeightOf(c, kAxisTitleClass);
  const double F3 = LineHeightOf(c, kTickNumberClass);
  const double C3 = CharWidthOf(c, kTickNumberClass);
  // A fitted window keeps about a sixth of the height below the axis for the residual strip.
  G.LayoutHeight = Pixel16(win.HasFit == 1 ? 2 * F3 + H / 6 : 2.5 * F3);
  c.SetFont(ClassFont(kTickNumberClass));
  MakeUnitAndTickLabels(w);
  const int xTicks = TickIntervals(win.XTickCount);
  const int yTicks = TickIntervals(win.YTickCount);
  double left = 0;
  for (int t = 0; t <= yTicks; ++t) left = std::max(left, c.TextWidth(G.YTickText[t]));
  left = win.ShowYScale == 1 ? left + 1.5 * F2 + C3 + outside : 1.75 * F2;
  G.PlotLeft = Pixel16(left);
  G.PlotWidth = Pixel16(std::max(1.0, W - c.TextWidth(G.XTickText[xTicks]) / 1.5 - G.PlotLeft));
  G.PlotRight = Pixel16(G.PlotLeft + G.PlotWidth);
  // The floor of 1 keeps the pixel scales below finite on a tiny window. For example, with H =
  // 540, F2 = 20, F3 = 16, no fit and no outside ticks: LayoutHeight is 40, SpacingUnit is 3,
  // PlotHeight is 477 and AxisY is 493.
  G.PlotHeight = Pixel16(std::max(1.0, H - G.LayoutHeight - F2 - G.SpacingUnit - outside));
  G.AxisY = Pixel16(F3 + G.PlotHeight);
  G.PixelsPerEnergy = G.PlotWidth / NonZero(win.XAxisSpan);
  G.PixelsPerIntensity = G.PlotHeight / NonZero(win.YAxisTop - win.YAxisBottom);
  // Using the absolute distance gives the same offset whichever way the energy axis runs.
  G.FirstPointX = G.PlotLeft + std::fabs(win.XAxisLeft - win.FirstEnergy) * G.PixelsPerEnergy;
}

// The order of steps matters: background, layout, kept layout, tick positions, curves, cover,
// ticks, grid, residual strip, frame, texts. This way the frame and labels always lie over the
// curves.
void DrawFrameAndAxes(int w, int frameColour, const std::function<void()>& curves) {
  WindowRecord& win = Win[w];
  plat::SetDrawingWindow(w);
  // The background below covers the whole window: a long run may hold this
  // picture back.
  BeginWholeRedraw(w);
  plat::Canvas& c = plat::Surface();
  const double W = c.Width();
  const double H = c.Height();
  const double T = TickLength(G.TickSize, H);
  const int direction = static_cast<int>(G.TickDirection);
  const double outside = (direction == 1 || direction == 2) ? T : 0;

  // Background.
  c.SetDrawMode(plat::kDrawModeCopy);
  c.SetOpaqueText(true);
  c.SetColour(G.PlotBackColour);
  c.FilledBox(-1, -1, W, H);
  c.SetOpaqueText(false);
  c.SetColour(frameColour);

  LayOutSingleSpectrum(w);
  const double F2 = LineHeightOf(c, kAxisTitleClass);
  const double F3 = LineHeightOf(c, kTickNumberClass);
  const double C3 = CharWidthOf(c, kTickNumberClass);
  const double spacing = G.SpacingUnit;
  const int xTicks = TickIntervals(win.XTickCount);
  const int yTicks = TickIntervals(win.YTickCount);
  win.WindowPlotHeight = G.PlotHeight;
  KeepPlotLayout(w);
  const double axisY = G.AxisY;
  // For example, with PlotLeft 60, PlotWidth 400 and 4 intervals, the ticks fall at 60, 160, 260,
  // 360 and 460.
  for (int t = 0; t <= xTicks; ++t) G.XTickPixel[t] = G.PlotLeft + t * double(G.PlotWidth) / xTicks;
  for (int t = 0; t <= yTicks; ++t) G.YTickPixel[t] = t * double(G.PlotHeight) / yTicks + F3 / 2;

  FrameMeasures f{c, W, H, T, direction, outside, F2, F3, C3, spacing, axisY, 0, 0, xTicks, yTicks};
  // A redraw in progress takes precedence over a given callback, and with neither one no curves
  // are drawn and nothing is covered.
  if (G.Redrawing == 1 || curves) {
    if (G.Redrawing == 1) {
      RedrawCurves(w);
    } else {
      curves();
    }
    CoverOutsideThePlot(w, f);
  }
  // The plot edges are filled in only after the curves, since CoverOutsideThePlot does not use
  // them.
  f.plotLeft = G.PlotLeft, f.plotRight = G.PlotRight;
  FramePen(c);
  DrawFrameTicks(w, f);
  DrawFrameGrid(w, f);
  if (win.HasFit == 1) DrawResidualStrip(w, f);

  // Plot frame.
  FramePen(c);
  c.Box(f.plotLeft, spacing, f.plotRight, axisY);

  DrawFrameTexts(w, f);
  // The dialog font is restored so that later interface text is not drawn in the tick-number font.
  c.SetFont(DialogFont());
}

}  // namespace sorvan
