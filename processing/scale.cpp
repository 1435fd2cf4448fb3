// Scaling, shifting and normalising a window's spectrum (see
// processing/scale.h).
#include "processing/scale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "display/ranges.h"
#include "display/redraw.h"

namespace sorvan {

namespace {

// The factor of ScaleMode `mode` for window w; false when it would divide by
// a zero intensity or name a point outside the spectrum.
bool FactorOfMode(int w, int mode, double& factor) {
  const WindowRecord& win = Win[w];
  switch (mode) {
    // The typed value is used as the factor as it stands, while the other normalising modes take a
    // reciprocal.
    case ScaleByTypedValue:
      factor = G.ScaleDivisor;
      return true;
    case ScaleByPickedPoint: {
      const int i = G.PickedChannel;
      // The picked point must lie in the spectrum and in WorkData and be nonzero; a value of 250
      // there gives a factor of 0.004, bringing that point to 1.
      if (i < 1 || i > WindowPointCount(w) || WorkData.Upper() < i || WorkData[i] == 0) return false;
      factor = 1 / WorkData[i];
      return true;
    }
    case ScaleByMaximum:
      if (win.IntensityMax == 0) return false;
      // An IntensityMax of 500 gives a factor of 0.002; a stored zero fails rather than divide.
      factor = 1 / win.IntensityMax;
      return true;
    case ScaleByMinimum:
      if (win.IntensityMin == 0) return false;
      factor = 1 / win.IntensityMin;
      return true;
    default:
      factor = G.ScaleFactor;  // any other mode repeats the last factor
      return true;
  }
}

}  // namespace

ScaleOperation CurrentScaleOperation() {
  // The running command decides first; otherwise the remembered operation name is matched against
  // the shown texts, and anything unmatched counts as scaling.
  if (G.CommandId == CmdNormaliseSpectrum) return ScaleOperation::Normalise;
  if (G.CommandId == CmdShiftSpectrum) return ScaleOperation::Shift;
  if (G.CommandId == CmdScaleSpectrum) return ScaleOperation::Scale;
  const std::string& name = G.ScaleOperationName;
  if (name == G.MessageTexts[19]) return ScaleOperation::Shift;
  if (name == G.MessageTexts[17]) return ScaleOperation::Scale;
  if (!name.empty() && name == G.LabelTexts[214]) return ScaleOperation::Normalise;
  return ScaleOperation::Scale;
}

void ScaleValues(std::span<double> y, int first, int last, double factor, double offset) {
  const int top = static_cast<int>(y.size()) - 1;
  // Only points 1..top inside first..last change, each to y * factor + offset: a 3 with factor 2
  // and offset 1 becomes 7.
  for (int i = std::max(first, 1); i <= std::min(last, top); ++i) y[i] = y[i] * factor + offset;
}

long long ShiftPointCount(double energy, double step) {
  if (step == 0) return 0;
  // Adding 0.5 before the floor rounds to the nearest point: 1.2 over a step of 0.5 gives 2, and
  // -1.2 gives -2.
  const double s = std::floor(energy / step + 0.5);
  if (!std::isfinite(s)) return 0;
  // Anything beyond the largest spectrum is held by ShiftRegion anyway.
  return static_cast<long long>(std::clamp(s, -1e9, 1e9));
}

void ShiftRegion(std::span<double> y, int first, int last, long long s) {
  const int top = static_cast<int>(y.size()) - 1;
  first = std::max(first, 1);
  last = std::min(last, top);
  if (last < first || s == 0) return;
  const long long most = last - first;  // a shift never reaches past the region
  // Over region 1..10, a shift of 4 moves points 5..10 to 1..6 and repeats the last value in
  // 7..10; a shift of 12 is held to 9.
  s = std::clamp(s, -most, most);
  const int k = static_cast<int>(s);
  if (k > 0) {
    for (int i = first; i <= last - k; ++i) y[i] = y[i + k];
    for (int i = last - k + 1; i <= last; ++i) y[i] = y[last];
  } else if (k < 0) {
    // The loop runs downward so each source point is read before it is overwritten; the upward
    // loop above does the same for positive shifts.
    for (int i = last; i >= first - k; --i) y[i] = y[i + k];
    for (int i = first; i < first - k; ++i) y[i] = y[first];
  }
}

bool ApplyScaleShift(int w) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& win = Win[w];
  const int n = WindowPointCount(w);
  if (n < 1) return false;
  LoadWorkData(w, 1, 1, n);
  const ScaleOperation operation = CurrentScaleOperation();
  bool scaledBackground = false;

  if (operation == ScaleOperation::Shift) {
    win.ScaleMode = ScaleShifted;
    const long long s = ShiftPointCount(G.PickedEnergy, win.SpectrumHeader.EnergyStep);
    ShiftRegion(std::span<double>(WorkData.data(), WorkData.size()), win.RegionStart,
                win.RegionEnd, s);
  } else {
    double factor = 1;
    if (!FactorOfMode(w, win.ScaleMode, factor)) {
      ShowMessage(MessageInconsistent, w);
      return false;
    }
    G.ScaleFactor = factor;
    // Only scaling adds the offset; normalising multiplies alone.
    const double offset = operation == ScaleOperation::Scale ? G.ScaleOffset : 0.0;
    ScaleValues(std::span<double>(WorkData.data(), WorkData.size()), 1, n, factor, offset);
    if (win.BackgroundState != BackgroundNone) {
      LoadWorkBackground(w, 2, 1, n);
      ScaleValues(std::span<double>(WorkBackground.data(), WorkBackground.size()), 1, n, factor,
                  offset);
      scaledBackground = true;
      // The background gets the same factor and offset, but the stored area gets only the factor,
      // and only when the window has no fit.
      if (win.HasFit == 0) win.IntegratedArea[1] = win.IntegratedArea[1] * factor;
    }
  }

  StoreWorkData(w, 1);
  if (scaledBackground) StoreWorkBackground(w, 2);
  // WorkData is reloaded with just the region, the same order SetRegionFromCursors uses before
  // computing ranges and redrawing.
  LoadWorkData(w, 1, win.RegionStart, win.RegionEnd);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  G.RegionPickState = 0;
  RedrawWindow(w);
  return true;
}

void NormaliseAllSpectraLike(int w) {
  // Each open single-spectrum window, w included, takes w's mode but works out its own factor; a
  // window that fails shows its message and the loop goes on.
  const Byte mode = Win[w].ScaleMode;
  for (int v = 1; v <= kMaxWindows; ++v) {
    if (!Win[v].WindowOpen || Win[v].WindowKind != SingleSpectrum) continue;
    Win[v].ScaleMode = mode;
    ApplyScaleShift(v);
  }
}

}  // namespace sorvan
