// Mouse on spectrum windows (see mouse.h).
#include "display/mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model.h"
#include "core/number_text.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/labels_text.h"
#include "display/multi_windows.h"
#include "display/page_picking.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "display/window_labels.h"
#include "display/windows.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/mouse.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "shell/menu_bar.h"

namespace sorvan {

namespace {

// Pauses taken by plat::Sleep inside the handler, so each also holds back this event's readout;
// kStackedWait applies to every stacked-view event, whatever the buttons.
constexpr int kStartPickWait = 275;  // ms after the start line is drawn
constexpr int kResetPickWait = 165;  // ms after the whole spectrum is given back
constexpr int kStackedWait = 55;     // ms on every event on a stacked view
constexpr int kReadoutWidth = 9;     // characters of each intensity in the caption

std::string Num(double v) { return plat::NumberToText(v); }

// Whole hundredths (or tenths) the way the readout rounds: half up.
double RoundTo(double v, double scale) { return std::floor(v * scale + 0.5) / scale; }

// On only while the item flag has the checked bit and lacks the grayed bit.
bool EditPointsTicked() {
  return (G.EditPointsItemFlag & kItemChecked) != 0 && (G.EditPointsItemFlag & kItemGrayed) == 0;
}

// While any of these page picks waits for a click, HandleSpectrumMouse starts or moves no region
// pick.
bool PagePicking() {
  return G.LinePickActive == 1 || G.PeakStartPickActive == 1 || G.DoubletStartPickActive == 1 ||
         G.PickToScalePage == 1;
}

// Dotted marker at the pointer column, from SpacingUnit down to AxisY as LayOutSingleSpectrum last
// set them; it is flushed before the pause that follows, and a redraw erases it.
void PickLine(int w) {
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  c.SetPenStyle(plat::PenStyle::Dot);
  c.SetPenWidth(0);
  c.Line(G.MouseX, G.SpacingUnit, G.MouseX, G.AxisY);
  plat::FlushSurface();
}

// The window the current region pick was started in (0: none yet).
int g_regionPickWindow = 0;

// The three-state pick of a processing range: left click sets the start,
// a right click to the right of it the end, a further left click gives the
// whole spectrum back.
void PickRegion(int w, double channel) {
  WindowRecord& win = Win[w];
  switch (G.RegionPickState) {
    // Start: a left click in the current window only, and not in a window where a label or title
    // waits to be placed by this same click.
    case 0:
      if (G.MouseButtons == plat::kLeftButton && G.CurrentWindow == w && G.PendingLabelWindow != w &&
          G.PendingTitleWindow != w) {
        PickLine(w);
        plat::Sleep(kStartPickWait);
        G.CursorStart = static_cast<Int16>(channel);
        G.RegionPickState = 1;
        g_regionPickWindow = w;
        // The hook runs after the state became 1, so it sees the new CursorStart and a started
        // pick.
        if (RegionStartPickedHook()) RegionStartPickedHook()(w);
      }
      break;
    case 1:
      // End: only a right click on a channel above the start counts; with start 120, a right click
      // on channel 120 leaves the pick in state 1.
      if (G.MouseButtons == plat::kRightButton && channel > G.CursorStart) {
        PickLine(w);
        G.CursorEnd = static_cast<Int16>(channel);
        G.RegionPickState = 2;
      }
      break;
    case 2:
      // Reset: any left click gives channels 1 to PointCount back; the redraw wipes both markers.
      if (G.MouseButtons == plat::kLeftButton) {
        G.CursorStart = 1;
        G.CursorEnd = win.SpectrumHeader.PointCount;
        RedrawWindow(w);
        G.RegionPickState = 0;
        plat::Sleep(kResetPickWait);
      }
      break;
    default:
      break;
  }
}

// The point under the pointer takes the intensity at the pointer's height
// in this window, computed for this event.
void EditPoint(int w, int channel) {
  // Column 1 of the slot takes the value, WorkData is reloaded over the region, and only the frame
  // and the measured curve are redrawn; every move event with the left button down edits again.
  WindowRecord& win = Win[w];
  if (win.WindowPlotHeight == 0 || !SlotData[w].Contains(channel, 1)) return;
  G.MouseIntensity = IntensityAtRow(w, G.MouseY);
  SlotData[w](channel, 1) = G.MouseIntensity;
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  DrawFrameAndAxes(w, G.FrameColour);
  PlotSpectrum(w, ColourOf(G.CurveColours[0]), G.CurveStyles[0], G.CurveWidths[0]);
  plat::FlushSurface();
}

void SingleSpectrumReadout(int w) {
  WindowRecord& win = Win[w];
  // A window never drawn or without a positive energy span keeps its old caption.
  if (win.WindowPlotHeight == 0 || !(win.XAxisSpan > 0)) return;
  // The row comes from the platform, so it is current even when HandleSpectrumMouse returned
  // before setting G.MouseY (energy step 0).
  G.MouseIntensity = IntensityAtRow(w, plat::MouseY(w));
  // Both intensities are shown in the unit the caption names ("kcps": the
  // stored counts per second divided by 1000), as the axis labels are.
  const UnitPrefix prefix = UnitPrefixOf(win.IntensityUnit);
  G.StatusText = G.ReadoutPrefix + Num(w) + ": " + win.SpectrumHeader.Name + "  E=" + Num(G.CursorEnergy) +
                 " eV  I=" + NumberTextInWidth(ScaleToPrefix(G.CursorIntensity, prefix), kReadoutWidth) + " / " +
                 NumberTextInWidth(ScaleToPrefix(G.MouseIntensity, prefix), kReadoutWidth) + " " +
                 win.IntensityUnit;
  plat::SetCaption(w, G.StatusText);
  if (G.CurrentWindow == w) G.PickedHeight = G.MouseIntensity;
}

// Lays the plot out itself: margins from the widest left and right tick texts, top at half a
// tick-number line. x gives the binding energy (ChemStateXMax at the left edge), y the kinetic
// energy, both to 0.1 eV; AP is their sum. Example: XMax 300, XMin 280 and PlotWidth 400 give 20
// px per eV, so a pointer 100 px right of PlotLeft reads 295 eV.
void ChemicalStateReadout(int w) {
  WindowRecord& win = Win[w];
  if (!win.WindowOpen) return;
  plat::SetDrawingWindow(w);
  plat::Canvas& c = plat::Surface();
  const double tick = TickLength(G.TickSize, c.Height());
  const double F3 = LineHeightOf(c, kTickNumberClass);
  G.SpacingUnit = Pixel16(F3 * 0.5);
  UseClassFont(c, kTickNumberClass);
  // At most 101 tick texts are measured on each side, whatever YTickCount holds.
  const int ticks = std::clamp<int>(win.YTickCount, 0, 100);
  double left = 0, right = 0;
  for (int t = 0; t <= ticks; ++t) {
    left = std::max(left, c.TextWidth(G.YTickText[t]));
    right = std::max(right, c.TextWidth(G.ThirdTickText[t]));
  }
  // Each margin adds one and a half axis-title lines, one character and, for TickDirection 1 or 2,
  // the tick length.
  const double grow = 1.5 * LineHeightOf(c, kAxisTitleClass) + CharWidthOf(c, kTickNumberClass) +
                      ((G.TickDirection == 1 || G.TickDirection == 2) ? tick : 0);
  G.PlotLeft = Pixel16(left + grow);
  G.PlotRight = Pixel16(right + grow);
  G.PlotWidth = Pixel16(c.Width() - G.PlotLeft - G.PlotRight);
  G.PixelsPerEnergy = G.PlotWidth / NonZero(win.ChemStateXMax - win.ChemStateXMin);
  G.PixelsPerIntensity = win.WindowPlotHeight / NonZero(win.ChemStateYMax - win.ChemStateYMin);
  const double x = plat::MouseX(w);
  const double y = plat::MouseY(w);
  G.CursorEnergy = RoundTo(win.ChemStateXMax - (x - G.PlotLeft) / NonZero(G.PixelsPerEnergy), 10);
  G.CursorIntensity = RoundTo(win.ChemStateYMax - (y - G.SpacingUnit) / NonZero(G.PixelsPerIntensity), 10);
  G.StatusText = G.ReadoutPrefix + Num(w) + ": " + win.ChemStateListName + " AP=" +
                 Num(G.CursorEnergy + G.CursorIntensity) + " eV Ebin=" + Num(G.CursorEnergy) + " eV Ekin=" +
                 Num(G.CursorIntensity) + " eV";
  plat::SetCaption(w, G.StatusText);
}

// Stacked view: the middle button toggles the maximum trace. Any multi view: the right button
// reverses the members. Every event that arrives with the button down toggles again.
void MultiSpectrumMouse(int w) {
  WindowRecord& win = Win[w];
  if (win.WindowKind == StackedCurves) {
    if (plat::MouseButtons() == plat::kMiddleButton) {
      win.ShowMaximumTrace = win.ShowMaximumTrace == 0 ? 1 : 0;
      RedrawWindow(w);
    }
    plat::Sleep(kStackedWait);
  }
  if (plat::MouseButtons() == plat::kRightButton) {
    win.MembersReversed = win.MembersReversed == 0 ? 1 : 0;
    ReverseMemberOrder(w);
    RedrawWindow(w);
  }
  if (win.WindowKind == Waterfall || win.WindowKind == MirroredWaterfall) {
    G.StatusText = G.ReadoutPrefix + Num(w) + ": " + MemberSpan(w);
  } else {
    RecallPlotLayout(w);
    plat::SetDrawingWindow(w);
    plat::Canvas& c = plat::Surface();
    // Width after a 10 px right margin, cut to a multiple of 5: canvas 613 and PlotLeft 80 give
    // 523, so 520.
    G.PlotWidth = Pixel16(IntPart((c.Width() - G.PlotLeft - 10) / 5.0) * 5);
    G.PixelsPerEnergy = G.PlotWidth / NonZero(win.MultiXSpan);
    G.FirstPointX = G.PlotLeft + std::fabs(win.MultiXLeft - win.MultiFirstEnergy) * G.PixelsPerEnergy;
    const plat::MouseState state = plat::MouseStateIn(w);
    G.MouseX = state.x;
    G.MouseY = state.y;
    G.MouseButtons = state.buttons;
    const double xStep = G.PixelsPerEnergy * win.MultiEnergyStep;
    // With no usable step the previous CursorChannel is kept and only clamped.
    if (xStep != 0 && std::isfinite(xStep)) {
      G.CursorChannel = IntPart((G.MouseX - G.FirstPointX) / xStep + win.MultiRegionStart + 1);
    }
    G.CursorChannel = std::clamp<double>(G.CursorChannel, win.MultiRegionStart, win.MultiRegionEnd);
    const double offset = (G.CursorChannel - win.MultiRegionStart) * win.MultiEnergyStep;
    // EnergyAxisMode 0 counts down from the first energy: first 290 eV, step 0.1, 50 channels into
    // the region gives 285.
    G.CursorEnergy = RoundTo(G.EnergyAxisMode == 0 ? win.MultiFirstEnergy - offset : win.MultiFirstEnergy + offset, 100);
    G.StatusText = G.ReadoutPrefix + Num(w) + ": " + MemberSpan(w) + "  E=" + Num(G.CursorEnergy) + " eV";
  }
  plat::SetCaption(w, G.StatusText);
}

}  // namespace

void EndRegionPickOf(int w) {
  // Only a pick started in w ends; CursorStart and CursorEnd keep their values.
  if (w == 0 || g_regionPickWindow != w) return;
  g_regionPickWindow = 0;
  G.RegionPickState = 0;
}

RegionStartHook& RegionStartPickedHook() {
  // Null until assigned through the returned reference.
  static RegionStartHook hook = nullptr;
  return hook;
}

double IntensityAtRow(int w, double y) {
  const WindowRecord& win = Win[w];
  if (win.WindowPlotHeight == 0) return 0;
  plat::SetDrawingWindow(w);
  const double F3 = LineHeightOf(plat::Surface(), kTickNumberClass);
  // Row F3/2 maps to YAxisTop, row F3/2 + WindowPlotHeight to YAxisBottom: top 1000, bottom 0,
  // height 200 and F3 20 put row 110 at 500.
  return win.YAxisTop - (y - F3 / 2) * (win.YAxisTop - win.YAxisBottom) / win.WindowPlotHeight;
}

void HandleSpectrumMouse(int w, bool act) {
  WindowRecord& win = Win[w];
  const double step = win.SpectrumHeader.EnergyStep;
  // Without a positive span or a usable step nothing is updated, not even the layout or the
  // pointer values.
  if (!(win.XAxisSpan > 0) || step == 0 || !std::isfinite(step)) return;
  LayOutSingleSpectrum(w);
  const plat::MouseState state = plat::MouseStateIn(w);
  G.MouseX = state.x;
  G.MouseY = state.y;
  G.MouseButtons = state.buttons;

  const double xStep = G.PixelsPerEnergy * step;
  if (xStep == 0 || !std::isfinite(xStep)) return;
  // FirstPointX 80, 4 px per eV, step 0.5 and RegionStart 1: x 101 gives 10.5 + 2 = 12.5, so
  // channel 12.
  const double channel = IntPart((G.MouseX - G.FirstPointX) / xStep + win.RegionStart + 1);
  G.CursorChannel = channel;
  // Editing and picking need the raw channel inside the region; the readout below clamps it
  // instead.
  const bool inRegion = channel >= win.RegionStart && channel <= win.RegionEnd;

  if (act && EditPointsTicked() && G.MouseButtons == plat::kLeftButton && inRegion) {
    EditPoint(w, static_cast<int>(channel));
  }
  // Region picking excludes point editing, a fitted window and any page pick.
  if (act && !EditPointsTicked() && win.HasFit == 0 && !PagePicking() && inRegion) {
    PickRegion(w, channel);
  }

  G.CursorChannel = std::clamp<double>(channel, win.RegionStart, win.RegionEnd);
  const int c = static_cast<int>(G.CursorChannel);
  const double offset = (G.CursorChannel - win.RegionStart) * step;
  G.CursorEnergy = RoundTo(G.EnergyAxisMode == 0 ? win.FirstEnergy - offset : win.FirstEnergy + offset, 100);
  // Column 2 must exist; without it CursorIntensity keeps its previous value. With a defined or
  // fitted background the readout is net of it.
  if (!SlotData[w].Contains(c, 2)) return;
  G.CursorIntensity = SlotData[w](c, 1);
  if (win.BackgroundState == BackgroundDefined || win.BackgroundState == BackgroundFitted)
    G.CursorIntensity -= SlotData[w](c, 2);
}

void HandleWindowMouse(int w) {
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  // While a page waits for another window this one takes part only in the
  // line identification, which marks the lines at the energy under the
  // pointer of any window.
  const bool aside = WindowStandsAside(w);
  // A window standing aside does no editing, region pick or label placement (act is false).
  if (aside) {
    const int kind = Win[w].WindowKind;
    if (G.LinePickActive != 1 || (kind != SingleSpectrum && kind != ChemicalStatePlot)) return;
    if (kind == SingleSpectrum) {
      HandleSpectrumMouse(w, false);
      SingleSpectrumReadout(w);
    } else {
      ChemicalStateReadout(w);
    }
    PickIntoDialogPages(w);
    return;
  }
  switch (Win[w].WindowKind) {
    case SingleSpectrum:
      // The readout and the page picks use the cursor values this call leaves, so it runs first.
      HandleSpectrumMouse(w, true);
      SingleSpectrumReadout(w);
      PlacePendingLabels(w);
      PickIntoDialogPages(w);
      break;
    case ChemicalStatePlot:
      PlacePendingLabels(w);
      ChemicalStateReadout(w);
      PickIntoDialogPages(w);
      break;
    default:
      MultiSpectrumMouse(w);
      PlacePendingLabels(w);
      break;
  }
}

}  // namespace sorvan
