// The windows that the window texts page's all-windows option reaches: an
// axis range or a member labelling goes only to open windows of the same
// family on the same measurement grid.
#include "core/model.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"

namespace sorvan::window_texts {

namespace {

bool SameSingleGrid(const WindowRecord& a, const WindowRecord& b) {
  return a.EnergyShift == b.EnergyShift && a.SpectrumHeader.PointCount == b.SpectrumHeader.PointCount &&
         a.SpectrumHeader.EnergyStep == b.SpectrumHeader.EnergyStep &&
         a.SpectrumHeader.StartEnergy == b.SpectrumHeader.StartEnergy && a.HasFit == b.HasFit;
}

bool SameMultiGrid(const WindowRecord& a, const WindowRecord& b) {
  return a.MultiEnergyShift == b.MultiEnergyShift && a.MultiPointCount == b.MultiPointCount &&
         a.MultiEnergyStep == b.MultiEnergyStep && a.MultiStartEnergy == b.MultiStartEnergy;
}

}  // namespace

// Open windows of w's family (single spectra, or views of several spectra)
// on the same measurement grid, w itself excluded.
bool SameGridAs(int w, int v) {
  if (v == w || !Win[v].WindowOpen) return false;
  const WindowRecord& a = Win[w];
  const WindowRecord& b = Win[v];
  if (a.WindowKind == SingleSpectrum) return b.WindowKind == SingleSpectrum && SameSingleGrid(a, b);
  return IsMultiView(a.WindowKind) && IsMultiView(b.WindowKind) && SameMultiGrid(a, b);
}

void RedrawOpenWindows() {
  for (int v = 1; v <= kMaxWindows; ++v)
    if (Win[v].WindowOpen) RedrawWindow(v);
}

}  // namespace sorvan::window_texts
