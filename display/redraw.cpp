// Redraw of a window (see redraw.h).
#include "display/redraw.h"

#include <algorithm>
#include <cmath>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/curves.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/views.h"
#include "display/window_labels.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/labels.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

// Command number of the window bitmap export, during which the label texts
// are painted into the picture instead of being made into label controls.
constexpr int kBitmapExportCommand = CmdExportBitmap;

// Clears Redrawing however the redraw ends.
struct RedrawingFlag {
  // The flag is set for the object's whole scope. A redraw nested inside another would clear it on
  // its own exit while the outer redraw still runs.
  RedrawingFlag() { G.Redrawing = 1; }
  ~RedrawingFlag() { G.Redrawing = 0; }
};

// Dotted line of the thinnest pen at the mouse column, from row 5 down to the energy axis.
void DrawCursorLine(plat::Canvas& c) {
  c.SetPenStyle(plat::PenStyle::Dot);
  c.SetPenWidth(0);
  c.Line(G.MouseX, 5, G.MouseX, G.AxisY);
}

// Loads component PeakCount + 2 of the region into WorkData. Half the strip height stands for the
// largest absolute residual: a 100-pixel strip with a largest residual of 4 gives 12.5 pixels per
// unit. When every residual is 0 or one is not a number, the scale is 1.
void DrawResidualCurve(int w) {
  WindowRecord& win = Win[w];
  LoadComponent(w, win.PeakCount + 2, win.RegionStart, win.RegionEnd);
  const double h = std::fabs(double(G.ResidualTop) - G.ResidualBottom);
  const double m = std::max(std::fabs(win.ResidualMin), std::fabs(win.ResidualMax));
  G.ResidualScale = (m > 0 && std::isfinite(m)) ? h / m / 2 : 1;
  const double middle = G.ResidualBottom - h / 2;

  EnsureCurveTables(w);
  const double xStep = G.PixelsPerEnergy * win.SpectrumHeader.EnergyStep;
  const long long start = win.RegionStart;
  // Points drawn are limited by the region length, by the curve tables and by the WorkData points
  // from start on. A negative start draws none.
  const long long n = std::min<long long>(
      {static_cast<long long>(win.RegionLength), G.CurveX.Upper(), WorkData.Upper() - start + 1});
  for (long long i = 1; i <= n && start >= 0; ++i) {
    // Curve tables are 1-based; point i lies (i − 1) energy steps right of the first point.
    G.CurveX[i] = PixelFromDouble(G.FirstPointX + xStep * static_cast<double>(i - 1));
    G.CurveY[i] = PixelFromDouble(middle - WorkData[start + i - 1] * G.ResidualScale);
  }
  DrawCurveOfKind(w, ResidualCurve);
  DrawResidualGuides(w, middle, h);
}

// Pixel position of a label stored in window w's own units.
void LabelPixels(int w, double x, double y, double& px, double& py, plat::Canvas& c) {
  const WindowRecord& win = Win[w];
  switch (win.WindowKind) {
    case SingleSpectrum: {
      // NonZero keeps a zero energy step from dividing.
      const double step = NonZero(win.SpectrumHeader.EnergyStep);
      const double offset = (x - win.FirstEnergy) / step;
      // The label's energy is turned into a point index, rounded half to even. In binding mode the
      // index counts down from the region start.
      const double point = static_cast<double>(plat::RoundHalfEven(
          G.EnergyAxisMode == 0 ? win.RegionStart - offset : offset + win.RegionStart));
      px = G.FirstPointX + (point - win.RegionStart - 1) * G.PixelsPerEnergy * win.SpectrumHeader.EnergyStep;
      // The label sits half a tick-number line above its intensity.
      py = G.AxisY - LineHeightOf(c, kTickNumberClass) / 2 - (y - win.YAxisBottom) * G.PixelsPerIntensity;
      break;
    }
    // Chemical state plots measure x from the right end (ChemStateXMax) and y down from
    // ChemStateYMax.
    case ChemicalStatePlot:
      px = G.PlotLeft + (win.ChemStateXMax - x) * G.PixelsPerEnergy;
      py = G.SpacingUnit + (win.ChemStateYMax - y) * G.PixelsPerIntensity;
      break;
    // Other views store labels as fractions of the plot width and height.
    default:
      px = G.PlotLeft + G.PlotWidth * x;
      py = G.SpacingUnit + G.PlotHeight * y;
      break;
  }
}

// Shows one label: painted into the picture during the bitmap export, else
// as a label control of window w.
void ShowLabel(int w, plat::LabelArray array, int L, const std::string& text, double px, double py,
               int textClass, plat::Canvas& c) {
  UseClassFont(c, textClass);
  // During the bitmap export the text is painted on the plot background colour, and opaque text is
  // turned off again afterwards.
  if (G.CommandId == kBitmapExportCommand) {
    c.SetOpaqueText(true);
    c.SetTextBackColour(G.PlotBackColour);
    c.Text(px, py, text);
    c.SetOpaqueText(false);
    return;
  }
  // A closed window gets no label control.
  if (!plat::SpectrumWindowOpen(w)) return;
  plat::LabelSpec spec;
  spec.text = text;
  spec.left = PixelFromDouble(px);
  spec.top = PixelFromDouble(py);
  spec.width = PixelFromDouble(c.TextWidth(text));
  spec.height = PixelFromDouble(LineHeightOf(c, textClass));
  spec.foreColour = ColourOf(G.FontColour[textClass]);
  const int kind = Win[w].WindowKind;
  // Waterfall views draw their labels without a background, so the curves behind them stay
  // visible.
  spec.transparent = kind == Waterfall || kind == MirroredWaterfall;
  spec.backColour = G.PlotBackColour;
  spec.font = ClassFont(textClass);
  plat::SetLabel(array, L, spec);
}

void PlaceLabels(int w, plat::Canvas& c) {
  WindowRecord& win = Win[w];
  // Counts are held to 0..100, the label slots each window has.
  const int annotations = std::clamp<int>(win.AnnotationCount, 0, 100);
  const int titles = std::clamp<int>(win.TitleLabelCount, 0, 100);
  // Every label's pixel position is stored in the G arrays first, including labels that
  // LabelWaiting then skips.
  for (int k = 1; k <= annotations; ++k) {
    const LabelRecord& label = Labels[LabelIndex(w, k)];
    LabelPixels(w, label.AnnotationX, label.AnnotationY, G.AnnotationPixelX[k], G.AnnotationPixelY[k], c);
  }
  for (int k = 1; k <= titles; ++k) {
    const LabelRecord& label = Labels[LabelIndex(w, k)];
    LabelPixels(w, label.TitleLabelX, label.TitleLabelY, G.TitleLabelPixelX[k], G.TitleLabelPixelY[k], c);
  }
  for (int k = 1; k <= annotations; ++k) {
    if (LabelWaiting(w, false, k)) continue;
    ShowLabel(w, plat::LabelArray::Annotation, LabelIndex(w, k), Labels[LabelIndex(w, k)].AnnotationText,
              G.AnnotationPixelX[k], G.AnnotationPixelY[k], kAnnotationClass, c);
  }
  for (int k = 1; k <= titles; ++k) {
    if (LabelWaiting(w, true, k)) continue;
    ShowLabel(w, plat::LabelArray::Title, LabelIndex(w, k), Labels[LabelIndex(w, k)].TitleLabelText,
              G.TitleLabelPixelX[k], G.TitleLabelPixelY[k], kTitleLabelClass, c);
  }
  // Label controls of labels deleted since the last redraw would otherwise
  // stay on the window.
  if (plat::SpectrumWindowOpen(w)) {
    for (int k = annotations + 1; k <= 100; ++k) {
      if (plat::LabelExists(plat::LabelArray::Annotation, LabelIndex(w, k)))
        plat::DeleteLabel(plat::LabelArray::Annotation, LabelIndex(w, k));
    }
    for (int k = titles + 1; k <= 100; ++k) {
      if (plat::LabelExists(plat::LabelArray::Title, LabelIndex(w, k)))
        plat::DeleteLabel(plat::LabelArray::Title, LabelIndex(w, k));
    }
  }
}

// The background is loaded before the data, so that ComputeIntensityRange sees both over the
// region.
void RedrawSingleSpectrum(int w) {
  WindowRecord& win = Win[w];
  if (win.BackgroundState == BackgroundDefined || win.BackgroundState == BackgroundFitted) {
    LoadWorkBackground(w, 2, win.RegionStart, win.RegionEnd);
  }
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  ComputeEnergyRange(w);
  ComputeIntensityRange(w);
  DrawFrameAndAxes(w, G.FrameColour);
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  // The cursor line belongs to the pick waiting in the current window.
  if (G.RegionPickState == 1 && w == G.CurrentWindow) DrawCursorLine(c);
  // The residual curve replaces WorkData with the residual component. The satellite preview
  // therefore loads the spectrum and background again.
  if (win.HasFit != 0) DrawResidualCurve(w);
  if (win.SatelliteState == SatellitesPreview) {
    LoadWorkBackground(w, 2, win.RegionStart, win.RegionEnd);
    LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
    DrawSatelliteCurve(w);
  }
  // The redraw ends with WorkData holding the spectrum again, whichever curves replaced it.
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
}

// Columns 1, 2 and 3 of the window's points go into the data, background and sigma vectors, over
// all points of the window.
void RedrawChemicalStatePlot(int w) {
  const int n = WindowPointCount(w);
  LoadWorkData(w, 1, 1, n);
  LoadWorkBackground(w, 2, 1, n);
  LoadWorkSigma(w, 3, 1, n);
  DrawChemicalStatePlotAxes(w, G.FrameColour);
  DrawChemicalStatePoints(w, ColourOf(G.CurveColours[ChemicalStatePoints]),
                          G.CurveStyles[ChemicalStatePoints], G.CurveWidths[ChemicalStatePoints]);
}

// The views of several spectra draw the member matrix rebuilt from the
// window's own component columns.
void RedrawMultiSpectrumView(int w) {
  // Any kind not named below draws as a mirrored waterfall.
  TransposeComponents(w);
  switch (Win[w].WindowKind) {
    case ColourMap: DrawColourMapView(w, G.FrameColour); break;
    case StackedCurves: DrawStackedView(w, G.FrameColour); break;
    case Waterfall: DrawWaterfallView(w, G.FrameColour); break;
    default: DrawMirroredWaterfallView(w, G.FrameColour); break;
  }
}

// A window of an unknown kind (a damaged project) is only cleared.
void ClearWindow(int w) {
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  c.SetColour(G.PlotBackColour);
  // The box starts at −1 so that the window's edge pixels are covered too.
  c.FilledBox(-1, -1, c.Width(), c.Height());
}

}  // namespace

// The ranges are taken from whatever WorkData holds. A closed window still gets its ranges but is
// not drawn.
void DrawWorkingSpectrum(int w) {
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  if (!Win[w].WindowOpen) return;
  DrawFrameAndAxes(w, G.FrameColour);
  PlotSpectrum(w, G.CurveColours[0], G.CurveStyles[0], G.CurveWidths[0]);
  plat::FlushSurface();
}

void DrawResidualGuides(int w, double middle, double height) {
  // Guides are drawn only when ±1 falls inside the strip: a strip of 100 pixels at 12.5 pixels per
  // unit has them at 12.5 pixels from the middle. The comparison is negated so that a scale that
  // is not a number draws nothing.
  if (!(height / 2 > G.ResidualScale)) return;
  // +1 lies above the middle because rows grow downwards.
  const double plus = std::round(middle - G.ResidualScale);
  const double minus = std::round(middle + G.ResidualScale);
  SetLineEnds(G.PlotLeft, plus, G.PlotRight, plus);
  DrawStyledLineOfKind(w, ResidualLimitLine);
  SetLineEnds(G.PlotLeft, minus, G.PlotRight, minus);
  DrawStyledLineOfKind(w, ResidualLimitLine);
  plat::Canvas& c = plat::Surface();
  const double F2 = LineHeightOf(c, kAxisTitleClass);
  const double F3 = LineHeightOf(c, kTickNumberClass);
  const double C3 = CharWidthOf(c, kTickNumberClass);
  if (Win[w].ShowYScale == 1 && 0.3 * F3 < G.ResidualScale) {
    UseClassFont(c, kTickNumberClass);
    // The labels end at the right edge F2 + 4 × C3, to the left of the strip.
    const double right = F2 + 4 * C3;
    c.Text(right - c.TextWidth("1"), middle - G.ResidualScale - F3 / 2, "1");
    c.Text(right - c.TextWidth("-1"), middle + G.ResidualScale - 0.4 * F3, "-1");
    c.SetColour(G.FrameColour);
  }
}

void RedrawWindow(int w) {
  // A window number that is not a spectrum window is not drawn, and its menu state is left alone.
  if (!IsSpectrumWindow(w)) return;
  {
    RedrawingFlag redrawing;
    if (Win[w].WindowOpen) {
      // The whole redraw on one painter.
      plat::DrawingPass pass(plat::WindowCanvas(w));
      switch (Win[w].WindowKind) {
        case SingleSpectrum:
          RedrawSingleSpectrum(w);
          break;
        case ChemicalStatePlot:
          RedrawChemicalStatePlot(w);
          break;
        case ColourMap:
        case StackedCurves:
        case Waterfall:
        case MirroredWaterfall:
          RedrawMultiSpectrumView(w);
          break;
        default:
          ClearWindow(w);
          break;
      }
      // The drawing window is selected again before the labels are placed, since the kind-specific
      // drawing may select another surface.
      plat::SetDrawingWindow(w);
      PlaceLabels(w, plat::Surface());
      plat::FlushSurface();
    }
    // The menus, the toolbar and the cursor pair describe the window
    // commands act on; drawing another window leaves them to it.
    if (w == G.CurrentWindow) UpdateMenuState(w);
  }
}

}  // namespace sorvan
