// The energy axis of a spectrum window or a view on the window texts page:
// its title, the range typed as two energies and taken as points of the
// window's grid, the tick count and the grid lines, and what the
// all-windows option carries to the other windows.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"

namespace sorvan::window_texts {

namespace {

// The tick tables hold 100 intervals; a larger count is not drawn.
constexpr int kMaxTickIntervals = 100;

// The point of energy e on window w's grid (single spectrum), rounded.
struct Grid {
  double hv, start, step, shift;
  double PointOf(double e) const {
    const double kinetic = G.EnergyAxisMode == 0 ? hv - e : e;
    return 1 + (kinetic - start - shift) / step;
  }
  double EnergyOf(long long j) const {
    const double kinetic = start + (j - 1) * step + shift;
    return G.EnergyAxisMode == 0 ? hv - kinetic : kinetic;
  }
};

// The typed ends of the energy axis as points of `grid` with `count`
// points: in the order of the points (the typed ends swapped, and shown
// swapped, when they come the other way) and held to the spectrum. False
// for ends that give no range (equal, or wholly outside the spectrum).
bool EnergyRange(const Grid& grid, long long count, double& left, double& right, long long& first,
                 long long& last) {
  if (!FieldIsNumber(2) || !FieldIsNumber(3)) return false;
  left = FieldValue(2);
  right = FieldValue(3);
  if (!(grid.step != 0) || !std::isfinite(grid.step) || left == right) return false;
  double p = grid.PointOf(left), q = grid.PointOf(right);
  if (!std::isfinite(p) || !std::isfinite(q)) return false;
  if (p > q) {
    std::swap(left, right);
    std::swap(p, q);
    plat::SetText(kPage, kField, 2, Num(left));
    plat::SetText(kPage, kField, 3, Num(right));
  }
  p = std::clamp(p, -1e9, 1e9);
  q = std::clamp(q, -1e9, 1e9);
  first = std::max<long long>(plat::RoundHalfEven(p), 1);
  last = std::min<long long>(plat::RoundHalfEven(q), count);
  return first <= last;
}

// The typed range stored into view win (several spectra on one grid).
void StoreViewRange(WindowRecord& win, const Grid& grid, double left, double right, long long first,
                    long long last) {
  win.MultiRegionStart = static_cast<Int16>(first);
  win.MultiRegionEnd = static_cast<Int16>(last);
  win.MultiFirstEnergy = grid.EnergyOf(first);
  win.MultiLastEnergy = grid.EnergyOf(last);
  win.MultiXLeft = left;
  win.MultiXRight = right;
  win.MultiXSpan = std::fabs(right - left);
}

// The typed range stored into single-spectrum window w of `count` points;
// its work data and the cursors follow the region.
void StoreSpectrumRange(int w, const Grid& grid, long long count, double left, double right, long long first,
                        long long last) {
  WindowRecord& win = Win[w];
  win.RegionStart = static_cast<Int16>(first);
  win.RegionEnd = static_cast<Int16>(last);
  win.RegionLength = static_cast<Int16>(last - first + 1);
  win.RegionPartial = first != 1 || last != count ? 1 : 0;
  G.CursorStart = win.RegionStart;
  G.CursorEnd = win.RegionEnd;
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  win.FirstEnergy = grid.EnergyOf(first);
  win.LastEnergy = grid.EnergyOf(last);
  win.XAxisLeft = left;
  win.XAxisRight = right;
  win.XAxisSpan = std::fabs(right - left);
}

// The all-windows option: w's grid lines become the default, its title and
// grid lines go to every other window, its range to the open windows on
// the same grid; all open windows are drawn again.
void CarryEnergyAxis(int w, bool multi) {
  const WindowRecord& win = Win[w];
  if (multi) {
    G.MultiXGridLinesDefault = win.MultiXGridLines;
  } else {
    G.XGridLinesDefault = win.XGridLines;
  }
  for (int v = 1; v <= kMaxWindows; ++v) {
    if (v == w) continue;
    WindowRecord& other = Win[v];
    if (multi) {
      other.MultiXGridLines = win.MultiXGridLines;
    } else {
      other.XGridLines = win.XGridLines;
    }
    other.XAxisTitle = win.XAxisTitle;
    if (!SameGridAs(w, v)) continue;
    if (multi) {
      other.MultiXLeft = win.MultiXLeft;
      other.MultiXRight = win.MultiXRight;
      other.MultiFirstEnergy = win.MultiFirstEnergy;
      other.MultiLastEnergy = win.MultiLastEnergy;
      other.MultiXSpan = win.MultiXSpan;
      other.MultiRegionStart = win.MultiRegionStart;
      other.MultiRegionEnd = win.MultiRegionEnd;
    } else {
      other.XAxisLeft = win.XAxisLeft;
      other.XAxisRight = win.XAxisRight;
      other.FirstEnergy = win.FirstEnergy;
      other.LastEnergy = win.LastEnergy;
      other.XAxisSpan = win.XAxisSpan;
      other.RegionStart = win.RegionStart;
      other.RegionEnd = win.RegionEnd;
      other.RegionLength = win.RegionLength;
      other.RegionPartial = win.RegionPartial;
    }
    other.XTickCount = win.XTickCount;
    other.XRangeFixed = 1;
  }
  RedrawOpenWindows();
}

}  // namespace

bool StoreEnergyAxis(int w) {
  WindowRecord& win = Win[w];
  if (win.WindowKind == ChemicalStatePlot) return true;  // its axes are the plot's own
  const bool multi = IsMultiView(win.WindowKind);
  const Grid grid = multi ? Grid{win.MultiExcitationEnergy, win.MultiStartEnergy, win.MultiEnergyStep,
                                 win.MultiEnergyShift + G.MultiViewEnergyOffset}
                          : Grid{win.SpectrumHeader.ExcitationEnergy, win.SpectrumHeader.StartEnergy,
                                 win.SpectrumHeader.EnergyStep, win.EnergyShift + G.GlobalEnergyOffset};
  const long long count = multi ? static_cast<long long>(win.MultiPointCount) : win.SpectrumHeader.PointCount;
  double left = 0, right = 0;
  long long first = 0, last = 0;
  if (!EnergyRange(grid, count, left, right, first, last)) {
    ShowMessage(MessageInconsistent, w);
    return false;
  }
  State().allWindows = Checked("chk2214");
  // A view keeps the energy tick count as typed (its drawing holds it to the
  // tables); the single spectrum's count is held to them here.
  win.XTickCount = TickCountField(4, multi ? kNoTickLimit : kMaxTickIntervals);
  win.XAxisTitle = Field(1);
  const Byte grid16 = Checked("chk2216") ? 1 : 0;
  if (multi) {
    win.MultiXGridLines = grid16;
    StoreViewRange(win, grid, left, right, first, last);
  } else {
    win.XGridLines = grid16;
    StoreSpectrumRange(w, grid, count, left, right, first, last);
  }
  win.XRangeFixed = 1;
  RedrawWindow(w);
  if (State().allWindows) CarryEnergyAxis(w, multi);
  return true;
}

void BuildEnergyAxisPage(int w) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const WindowRecord& win = Win[w];
  const bool multi = IsMultiView(win.WindowKind);
  PageLabel(n, "lb2211", none, 1, 0.5, 28, 1.2, G.LabelTexts[159]);
  PageEdit(n, kField, 1, 1, 1.7, 28, 1.1, win.XAxisTitle);
  PageLabel(n, "lb2212", none, 1, 3.2, 15, 1.2, G.LabelTexts[161]);
  PageEdit(n, kField, 2, 17, 3.2, 12, 1.1, Num(multi ? win.MultiXLeft : win.XAxisLeft));
  PageLabel(n, "lb2213", none, 1, 4.7, 15, 1.2, G.LabelTexts[162]);
  PageEdit(n, kField, 3, 17, 4.7, 12, 1.1, Num(multi ? win.MultiXRight : win.XAxisRight));
  PageLabel(n, "lb2214", none, 1, 6.2, 15, 1.2, G.LabelTexts[163]);
  PageEdit(n, kField, 4, 17, 6.2, 12, 1.1, Num(win.XTickCount));
  PageCheck(n, "chk2216", none, 1, 7.7, 28, 1, G.LabelTexts[185], multi ? win.MultiXGridLines : win.XGridLines);
}

void EnergyDefaults(WindowRecord& win) {
  win.XAxisTitle = G.EnergyAxisMode == 1 ? G.KineticEnergyTitle : G.BindingEnergyTitle;
  if (IsMultiView(win.WindowKind)) {
    win.MultiRegionStart = 1;
    win.MultiRegionEnd = static_cast<Int16>(std::clamp(win.MultiPointCount, 1.0, double{kMaxPoints}));
  } else if (win.WindowKind == SingleSpectrum) {
    win.RegionStart = 1;
    win.RegionEnd = win.SpectrumHeader.PointCount;
    win.RegionLength = win.SpectrumHeader.PointCount;
    win.RegionPartial = 0;
  }
  win.XRangeFixed = 0;
}

}  // namespace sorvan::window_texts
