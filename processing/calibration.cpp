// Energy calibration of the windows (see processing/calibration.h).
#include "processing/calibration.h"

#include <algorithm>
#include <cmath>

#include "core/model.h"
#include "display/redraw.h"

namespace sorvan {

namespace {

constexpr int kPosition = 5;
constexpr int kPartnerPosition = 6;

// The largest total correction window w can take (see CorrectionFits).
double LargestCorrection(int w) {
  const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
  double limit = 0;
  for (double e : {h.ExcitationEnergy, h.StartEnergy, h.EndEnergy})
    if (std::isfinite(e)) limit = std::max(limit, std::fabs(e));
  return limit;
}

}  // namespace

bool CorrectionFits(int w, double total) {
  return std::isfinite(total) && std::fabs(total) <= LargestCorrection(w);
}

bool GlobalOffsetFits(double offset) {
  // Only spectra take the offset: a view keeps the offset it was built with,
  // and a chemical-state plot has no energy scale of its own; their headers
  // hold no energies to hold the offset to.
  for (int v = 1; v <= kMaxWindows; ++v)
    if (Win[v].WindowOpen && Win[v].WindowKind == SingleSpectrum &&
        !CorrectionFits(v, offset + Win[v].EnergyShift))
      return false;
  return true;
}

void MovePeakPositions(int w, double delta) {
  if (!IsSpectrumWindow(w) || delta == 0) return;
  WindowRecord& win = Win[w];
  const double d = G.EnergyAxisMode == 0 ? -delta : delta;
  const int peaks = win.RelativeMode == PeaksRelative ? 1 : std::min<int>(win.PeakCount, kMaxPeaks);
  for (int p = 1; p <= peaks; ++p) {
    win.ParameterValue[p][kPosition] += d;
    win.ParameterLower[p][kPosition] += d;
    win.ParameterUpper[p][kPosition] += d;
    if (win.RelativeMode != PeaksRelative) win.ParameterValue[p][kPartnerPosition] += d;
  }
}

void SetWindowEnergyCorrection(int w, double total, double delta) {
  if (!IsSpectrumWindow(w)) return;
  Win[w].EnergyShift = total - G.GlobalEnergyOffset;
  if (Win[w].WindowOpen && Win[w].HasFit == 1) MovePeakPositions(w, delta);
}

void SetGlobalEnergyOffset(double offset, double delta) {
  G.GlobalEnergyOffset = offset;
  for (int v = 1; v <= kMaxWindows; ++v) {
    if (!Win[v].WindowOpen) continue;
    if (Win[v].HasFit == 1) MovePeakPositions(v, delta);
    RedrawWindow(v);
  }
}

}  // namespace sorvan
