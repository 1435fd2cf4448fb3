// Energy and intensity ranges of a window: the axis ends, spans and the
// number of energy tick intervals, from the displayed part of the spectrum.
#pragma once
#include "core/model.h"

namespace sorvan {

// Energy axis of single-spectrum window w from its header, region and energy
// corrections; nothing when the user fixed the range (XRangeFixed).
void ComputeEnergyRange(int w);
// The same for a multi-spectrum window, from the member copies it keeps.
void ComputeMultiSpectrumEnergyRange(int w);
// Intensity axis of window w from WorkData (and WorkBackground when a
// background is defined or fitted) over the region, which the caller has
// loaded; nothing when YRangeFixed is set.
void ComputeIntensityRange(int w);

// The intensity range of a window as ComputeIntensityRange leaves it, with
// the mark of a range the user fixed. A page that shows its result over a
// range of its own takes it when it opens and gives it back on Cancel, so
// that the redraws in between leave no trace: the mark always, the values
// of a fixed range (one that follows the spectrum is computed again by the
// next redraw).
struct IntensityRange {
  Byte fixed = 0;
  double max = 0, min = 0;
  Int16 maxIndex = 0, minIndex = 0;
  double maxBinding = 0, minBinding = 0;
  double top = 0, bottom = 0, span = 0;
};
IntensityRange IntensityRangeOf(const WindowRecord& win);
void GiveBackIntensityRange(WindowRecord& win, const IntensityRange& range);

// The number of tick intervals to draw for a stored count: at least 1 (a
// damaged project can hold 0) and at most 100 (the tick tables).
int TickIntervals(double storedCount);

}  // namespace sorvan
