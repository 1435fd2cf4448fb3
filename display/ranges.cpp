// Energy and intensity ranges of a window (see ranges.h).
#include "display/ranges.h"

#include <algorithm>
#include <cmath>

#include "core/channel_energy.h"
#include "core/model.h"
#include "core/store.h"
#include "display/axis_math.h"

namespace sorvan {

// A count that is not a number gives 1; any other count is rounded and held to 1..100, so 0 gives
// 1, 4.6 gives 5 and 250 gives 100.
int TickIntervals(double storedCount) {
  if (!std::isfinite(storedCount)) return 1;
  const double n = std::round(storedCount);
  return static_cast<int>(std::clamp(n, 1.0, 100.0));
}

// The region's first and last channels are turned into shown energies, and EnergyAxisFor widens
// them into axis ends, span and tick count. The axis is in binding energy when EnergyAxisMode is
// 0.
void ComputeEnergyRange(int w) {
  WindowRecord& win = Win[w];
  if (win.XRangeFixed == 1) return;
  const bool binding = G.EnergyAxisMode == 0;
  win.FirstEnergy = ShownEnergyOfChannel(win, win.RegionStart);
  win.LastEnergy = ShownEnergyOfChannel(win, win.RegionEnd);
  const EnergyAxis axis = EnergyAxisFor(win.FirstEnergy, win.LastEnergy, binding, false);
  win.XAxisLeft = axis.left;
  win.XAxisRight = axis.right;
  win.XAxisSpan = axis.span;
  win.XTickCount = axis.tickCount;
}

void ComputeMultiSpectrumEnergyRange(int w) {
  WindowRecord& win = Win[w];
  if (win.XRangeFixed == 1) return;
  // Kinetic energy of member point i. With start 100, step 0.5, no shift and no offset, point 3
  // gives 100 + 0.5 × 2 = 101.
  auto kinetic = [&](int i) {
    return win.MultiStartEnergy + win.MultiEnergyStep * (i - 1) + win.MultiEnergyShift +
           G.MultiViewEnergyOffset;
  };
  const bool binding = G.EnergyAxisMode == 0;
  // In binding mode each end is the excitation energy minus the kinetic energy, so the axis runs
  // the other way.
  if (binding) {
    win.MultiFirstEnergy = win.MultiExcitationEnergy - kinetic(win.MultiRegionStart);
    win.MultiLastEnergy = win.MultiExcitationEnergy - kinetic(win.MultiRegionEnd);
  } else {
    win.MultiFirstEnergy = kinetic(win.MultiRegionStart);
    win.MultiLastEnergy = kinetic(win.MultiRegionEnd);
  }
  const EnergyAxis axis = EnergyAxisFor(win.MultiFirstEnergy, win.MultiLastEnergy, binding, true);
  win.MultiXLeft = axis.left;
  win.MultiXRight = axis.right;
  win.MultiXSpan = axis.span;
  // The tick count goes into the same XTickCount field that the single-spectrum range uses.
  win.XTickCount = axis.tickCount;
}

IntensityRange IntensityRangeOf(const WindowRecord& win) {
  return {win.YRangeFixed,     win.IntensityMax,     win.IntensityMin, win.MaxIndex,   win.MinIndex,
          win.MaxBindingEnergy, win.MinBindingEnergy, win.YAxisTop,    win.YAxisBottom, win.YAxisSpan};
}

// Only the mark comes back for a range that follows the spectrum; its values stay as the redraws
// in between left them.
void GiveBackIntensityRange(WindowRecord& win, const IntensityRange& range) {
  win.YRangeFixed = range.fixed;
  // A range that follows the spectrum is computed again by the next redraw.
  if (range.fixed != 1) return;
  win.IntensityMax = range.max;
  win.IntensityMin = range.min;
  win.MaxIndex = range.maxIndex;
  win.MinIndex = range.minIndex;
  win.MaxBindingEnergy = range.maxBinding;
  win.MinBindingEnergy = range.minBinding;
  win.YAxisTop = range.top;
  win.YAxisBottom = range.bottom;
  win.YAxisSpan = range.span;
}

void ComputeIntensityRange(int w) {
  WindowRecord& win = Win[w];
  if (win.YRangeFixed == 1) return;
  // Only the indices that the work vectors hold take part: a region that
  // reaches beyond them (a damaged project) must not read outside.
  const long long first = std::max<long long>(win.RegionStart, 0);
  long long last = std::min<long long>(win.RegionEnd, WorkData.Upper());
  const bool withBackground =
      win.BackgroundState == BackgroundDefined || win.BackgroundState == BackgroundFitted;
  // The background vector may hold fewer points than WorkData, so the region is cut to the shorter
  // of the two.
  if (withBackground) last = std::min<long long>(last, WorkBackground.Upper());
  const IntensityAxis axis =
      IntensityAxisFor(WorkData.data(), withBackground ? WorkBackground.data() : nullptr,
                       static_cast<int>(first), static_cast<int>(last));
  win.IntensityMax = axis.max;
  win.IntensityMin = axis.min;
  // The extreme indices are narrowed to Int16 for the window record.
  win.MaxIndex = static_cast<Int16>(axis.maxIndex);
  win.MinIndex = static_cast<Int16>(axis.minIndex);
  // Binding energy of point i, scaled by 100 with 0.5 added before IntPart and divided back, so
  // that the stored extremes keep two decimals.
  auto binding = [&](int i) { return IntPart(100 * BindingEnergyOfChannel(win, i) + 0.5) / 100; };
  win.MaxBindingEnergy = binding(axis.maxIndex);
  win.MinBindingEnergy = binding(axis.minIndex);
  win.YAxisTop = axis.top;
  win.YAxisBottom = axis.bottom;
  win.YAxisSpan = axis.span;
}

}  // namespace sorvan
