// The processing region and the end averaging of the cursor pair.
#include "processing/region.h"

#include <algorithm>
#include <span>

#include "core/model.h"
#include "core/store.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "processing/kernels/backgrounds.h"

namespace sorvan {

void SetRegionFromCursors(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  win.XRangeFixed = 0;
  win.YRangeFixed = 0;
  win.RegionStart = G.CursorStart;
  win.RegionEnd = G.CursorEnd;
  // Both cursors count, so a pair 5..14 gives a length of 10.
  win.RegionLength = static_cast<Int16>(G.CursorEnd - G.CursorStart + 1);
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  RedrawWindow(w);
  // This only sets the partial mark: a pair spanning all points leaves it as it was, and only
  // SetRegionFull clears it.
  if (win.RegionStart != 1 || win.RegionEnd != win.SpectrumHeader.PointCount) {
    win.RegionPartial = 1;
  }
  G.RegionPickState = 0;
}

void SetRegionFull(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  const Int16 n = win.SpectrumHeader.PointCount;
  win.XRangeFixed = 0;
  win.YRangeFixed = 0;
  win.RegionStart = 1;
  win.RegionEnd = n;
  win.RegionLength = n;
  LoadWorkData(w, 1, 1, n);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  RedrawWindow(w);
  win.RegionPartial = 0;
}

EndLevels AverageRegionEnds() {
  // A setting of zero or less is held to 1, so each end level is then the value of a single end
  // point.
  const int points = std::max<int>(1, G.AveragePoints);
  const EndLevels levels = AverageEnds(std::span<const double>(WorkData.data(), WorkData.size()),
                                       G.CursorStart, G.CursorEnd, points);
  // WorkBackground becomes flat at the right level R across the pair, the start that the
  // background routines build on.
  FillFlat(std::span<double>(WorkBackground.data(), WorkBackground.size()), G.CursorStart,
           G.CursorEnd, levels.right);
  return levels;
}

}  // namespace sorvan
