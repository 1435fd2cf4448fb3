// The intensity axis of a spectrum window or a view on the window texts
// page: its title (and the residual's), the range, the tick count, the scale
// and the grid lines, and what the all-windows option carries to the other
// windows.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages.h"
#include "core/model.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"

namespace sorvan::window_texts {

namespace {

// The all-windows option: w's grid lines become the default, its title
// goes to every window, its other settings to the open ones (and its range,
// when `takeRange` asks, to those on the same grid), which are drawn again.
void CarryIntensityAxis(int w, bool takeRange) {
  const WindowRecord& win = Win[w];
  const bool waterfall = IsWaterfall(win.WindowKind);
  if (win.WindowKind == SingleSpectrum) {
    G.YGridLinesDefault = win.YGridLines;
  } else {
    G.MultiYGridLinesDefault = win.MultiYGridLines;
  }
  for (int v = 1; v <= kMaxWindows; ++v) {
    if (v == w) continue;
    Win[v].YAxisTitle = win.YAxisTitle;
  }
  for (int v = 1; v <= kMaxWindows; ++v) {
    WindowRecord& other = Win[v];
    if (v == w || !other.WindowOpen) continue;
    if (takeRange && SameGridAs(w, v)) {
      other.YTickCount = win.YTickCount;
      if (waterfall) {
        other.MultiYBottom = win.MultiYBottom;
        other.MultiYTop = win.MultiYTop;
      } else {
        other.YAxisBottom = win.YAxisBottom;
        other.YAxisTop = win.YAxisTop;
        other.YAxisSpan = win.YAxisSpan;
      }
      other.YRangeFixed = 1;
    }
    other.YTitleFixed = win.YTitleFixed;
    other.MultiYTitle = win.MultiYTitle;
    other.ShowYScale = win.ShowYScale;
    other.ResidualTitle = win.ResidualTitle;
    if (other.WindowKind == SingleSpectrum) {
      other.YGridLines = win.YGridLines;
    } else {
      other.MultiYGridLines = win.MultiYGridLines;
    }
    RedrawWindow(v);
  }
}

}  // namespace

bool StoreIntensityAxis(int w) {
  WindowRecord& win = Win[w];
  const bool waterfall = IsWaterfall(win.WindowKind);
  double bottom = FieldValue(3), top = FieldValue(4);
  if (!std::isfinite(bottom) || !std::isfinite(top) || bottom == top) {
    ShowMessage(MessageInconsistent, w);
    return false;
  }
  if (bottom > top) {
    std::swap(bottom, top);
    plat::SetText(kPage, kField, 3, Num(bottom));
    plat::SetText(kPage, kField, 4, Num(top));
  }
  State().allWindows = Checked("chk2214");
  const bool takeRange = Checked("chk2215");
  win.YAxisTitle = Field(1);
  win.MultiYTitle = Field(1);
  win.ShowYScale = Checked("chk2213") ? 1 : 0;
  win.YTitleFixed = 1;
  // The intensity tick count is stored as typed, for every kind of window.
  win.YTickCount = TickCountField(5, kNoTickLimit);
  if (waterfall) {
    win.MultiYBottom = bottom;
    win.MultiYTop = top;
  } else {
    win.ResidualTitle = Field(2);
    win.YAxisBottom = bottom;
    win.YAxisTop = top;
    win.YAxisSpan = top - bottom;
  }
  win.YRangeFixed = 1;
  const Byte grid = Checked("chk2216") ? 1 : 0;
  if (win.WindowKind == SingleSpectrum) {
    win.YGridLines = grid;
  } else {
    win.MultiYGridLines = grid;
  }
  RedrawWindow(w);
  if (State().allWindows) CarryIntensityAxis(w, takeRange);
  return true;
}

void BuildIntensityAxisPage(int w) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const WindowRecord& win = Win[w];
  const bool waterfall = IsWaterfall(win.WindowKind);
  PageLabel(n, "lb2211", none, 1, 0.5, 28, 1.2, G.LabelTexts[160]);
  PageEdit(n, kField, 1, 1, 1.7, 28, 1.1, waterfall ? win.MultiYTitle : win.YAxisTitle);
  if (!waterfall) PageEdit(n, kField, 2, 1, 3, 28, 1.1, win.ResidualTitle);
  PageFrame(n, "frm221", none, 1, 4.5, 29, 7.5, G.LabelTexts[204]);
  PageLabel(n, "lb2212", none, 2, 6, 14, 1.2, G.LabelTexts[161]);
  PageEdit(n, kField, 3, 17, 6, 12, 1.1, Num(waterfall ? win.MultiYBottom : win.YAxisBottom));
  PageLabel(n, "lb2213", none, 2, 7.5, 14, 1.2, G.LabelTexts[162]);
  PageEdit(n, kField, 4, 17, 7.5, 12, 1.1, Num(waterfall ? win.MultiYTop : win.YAxisTop));
  PageLabel(n, "lb2214", none, 2, 9, 14, 1.2, G.LabelTexts[163]);
  PageEdit(n, kField, 5, 17, 9, 12, 1.1, Num(win.YTickCount));
  PageCheck(n, "chk2213", none, 2, 10.5, 26, 1, G.LabelTexts[165], win.ShowYScale);
  PageCheck(n, "chk2216", none, 1, 12.5, 28, 1, G.LabelTexts[185],
            win.WindowKind == SingleSpectrum ? win.YGridLines : win.MultiYGridLines);
  PageCheck(n, "chk2215", none, 1, 13.7, 28, 1, G.LabelTexts[205], 0);
}

void IntensityDefaults(WindowRecord& win) {
  win.YTitleFixed = 0;
  win.YTickCount = 5;
  win.ShowYScale = 1;
  win.ResidualTitle = "R(E)";
  win.YRangeFixed = 0;
  win.MultiYBottom = win.YAxisBottom;
  win.MultiYTop = win.YAxisTop;
  win.YAxisTitle = win.ImportFormat == TransmissionParameterSpectrum ? G.LabelTexts[130]
                   : G.CpsMode == 1                        ? G.CpsTitle
                                                           : G.CountsTitle;
}

}  // namespace sorvan::window_texts
