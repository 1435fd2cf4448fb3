// The Cancel copy of the window texts page's axis and member modes: the
// settings those modes may change, taken when the page is shown and put back
// by Cancel, in this window and in every other the all-windows option reached.
#include <string>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"

namespace sorvan::window_texts {

namespace {

// The settings of one window the axis and member pages may change.
struct WindowCopy {
  std::string residualTitle, memberAxisTitle, multiYTitle, xAxisTitle, yAxisTitle;
  Byte yTitleFixed = 0, showMemberLabels = 0, showYScale = 0, memberLabelStepFixed = 0;
  Byte xRangeFixed = 0, yRangeFixed = 0, regionPartial = 0;
  Byte xGrid = 0, yGrid = 0, multiXGrid = 0, multiYGrid = 0, memberGrid = 0;
  Int16 memberCount = 0;
  double memberLabelStep = 0;
  double xAxisLeft = 0, xAxisRight = 0, xAxisSpan = 0, firstEnergy = 0, lastEnergy = 0;
  Int16 regionStart = 0, regionEnd = 0, regionLength = 0;
  double multiXLeft = 0, multiXRight = 0, multiXSpan = 0, multiFirstEnergy = 0, multiLastEnergy = 0;
  Int16 multiRegionStart = 0, multiRegionEnd = 0;
  double yAxisBottom = 0, yAxisTop = 0, yAxisSpan = 0, multiYBottom = 0, multiYTop = 0;
  double xTickCount = 0, yTickCount = 0;
  Table<std::string, 100> memberLabels;
};

// The Cancel copy: the settings of every window, since the all-windows
// option carries a change to the other windows too, and the grid lines new
// windows start with, which the option sets.
struct CancelCopy {
  int window = 0;
  std::vector<WindowCopy> windows;  // [v 1..kMaxWindows]
  std::vector<bool> open;           // which windows were open then
  bool allWindows = false;
  Byte xGridDefault = 0, yGridDefault = 0, multiXGridDefault = 0, multiYGridDefault = 0,
       memberGridDefault = 0;
};

CancelCopy gCopy;

// Calls f(window field, copy field) for every setting the Cancel copy
// holds, so that taking the copy and putting it back name the same fields.
template <class F>
void EachCopiedSetting(WindowRecord& win, WindowCopy& c, F f) {
  f(win.ResidualTitle, c.residualTitle);
  f(win.YTitleFixed, c.yTitleFixed);
  f(win.MemberAxisTitle, c.memberAxisTitle);
  f(win.MemberCount, c.memberCount);
  f(win.MultiYTitle, c.multiYTitle);
  f(win.MemberLabelStep, c.memberLabelStep);
  f(win.ShowMemberLabels, c.showMemberLabels);
  f(win.XAxisTitle, c.xAxisTitle);
  f(win.XAxisLeft, c.xAxisLeft);
  f(win.XAxisRight, c.xAxisRight);
  f(win.XAxisSpan, c.xAxisSpan);
  f(win.FirstEnergy, c.firstEnergy);
  f(win.LastEnergy, c.lastEnergy);
  f(win.RegionStart, c.regionStart);
  f(win.RegionEnd, c.regionEnd);
  f(win.RegionLength, c.regionLength);
  f(win.RegionPartial, c.regionPartial);
  f(win.MultiXLeft, c.multiXLeft);
  f(win.MultiXRight, c.multiXRight);
  f(win.MultiXSpan, c.multiXSpan);
  f(win.MultiFirstEnergy, c.multiFirstEnergy);
  f(win.MultiLastEnergy, c.multiLastEnergy);
  f(win.MultiRegionStart, c.multiRegionStart);
  f(win.MultiRegionEnd, c.multiRegionEnd);
  f(win.YAxisBottom, c.yAxisBottom);
  f(win.YAxisTop, c.yAxisTop);
  f(win.YAxisSpan, c.yAxisSpan);
  f(win.MultiYBottom, c.multiYBottom);
  f(win.MultiYTop, c.multiYTop);
  f(win.XTickCount, c.xTickCount);
  f(win.YTickCount, c.yTickCount);
  f(win.YAxisTitle, c.yAxisTitle);
  f(win.ShowYScale, c.showYScale);
  f(win.MemberLabelStepFixed, c.memberLabelStepFixed);
  f(win.XRangeFixed, c.xRangeFixed);
  f(win.YRangeFixed, c.yRangeFixed);
  f(win.XGridLines, c.xGrid);
  f(win.YGridLines, c.yGrid);
  f(win.MultiXGridLines, c.multiXGrid);
  f(win.MultiYGridLines, c.multiYGrid);
  f(win.MemberGridLines, c.memberGrid);
  f(win.MemberLabel, c.memberLabels);
}

}  // namespace

void TakeCancelCopy(int w) {
  CancelCopy& c = gCopy;
  c.window = w;
  c.windows.assign(kMaxWindows + 1, WindowCopy{});
  c.open.assign(kMaxWindows + 1, false);
  for (int v = 1; v <= kMaxWindows; ++v) {
    EachCopiedSetting(Win[v], c.windows[v], [](const auto& setting, auto& copy) { copy = setting; });
    c.open[v] = Win[v].WindowOpen;
  }
  for (int k = 1; k <= 100; ++k) G.MemberNameEdit[k] = Win[w].MemberLabel[k];
  c.allWindows = State().allWindows;
  c.xGridDefault = G.XGridLinesDefault;
  c.yGridDefault = G.YGridLinesDefault;
  c.multiXGridDefault = G.MultiXGridLinesDefault;
  c.multiYGridDefault = G.MultiYGridLinesDefault;
  c.memberGridDefault = G.MemberGridLinesDefault;
}

// Puts the copy back into w and into every other window the option may have
// changed (one opened or closed meanwhile is not the window copied and is
// left alone); the other windows whose settings come back are drawn again.
void PutBackCancelCopy(int w) {
  CancelCopy& c = gCopy;
  if (c.window != w || c.windows.size() != kMaxWindows + 1) return;  // no copy of this window was taken
  for (int v = 1; v <= kMaxWindows; ++v) {
    if (v != w && c.open[v] != Win[v].WindowOpen) continue;
    WindowRecord& other = Win[v];
    bool changed = false;
    EachCopiedSetting(other, c.windows[v], [&changed](auto& setting, const auto& copy) {
      if (!(setting == copy)) changed = true;
      setting = copy;
    });
    if (v != w && changed && other.WindowOpen) RedrawWindow(v);
  }
  WindowRecord& win = Win[w];
  for (int k = 1; k <= 100; ++k) win.MemberLabel[k] = G.MemberNameEdit[k];
  State().allWindows = c.allWindows;
  G.XGridLinesDefault = c.xGridDefault;
  G.YGridLinesDefault = c.yGridDefault;
  G.MultiXGridLinesDefault = c.multiXGridDefault;
  G.MultiYGridLinesDefault = c.multiYGridDefault;
  G.MemberGridLinesDefault = c.memberGridDefault;
  if (win.WindowKind == SingleSpectrum) {
    LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
    G.CursorStart = win.RegionStart;
    G.CursorEnd = win.RegionEnd;
  }
}

}  // namespace sorvan::window_texts
