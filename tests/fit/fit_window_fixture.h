// A spectrum window set up for a fit of the window in a test.
#pragma once
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "fit/lm_fit.h"
#include "fit/window_fit.h"

namespace fittest {

// Window w holding `counts` (point i in counts[i - 1]) from `startEnergy`
// kinetic in steps of `step`: one scan of 1 s at 1486.6 eV excitation, the
// whole spectrum as its region, and the same counts and header (name
// included) as imported spectrum 1, which the fit takes its weights from.
// `background`, when given, fills column 2 (same indexing).
inline void PlaceCounts(int w, const std::vector<double>& counts, double step, double startEnergy,
                        const std::vector<double>* background = nullptr) {
  using namespace sorvan;
  const int n = static_cast<int>(counts.size());
  WindowRecord& win = Win[w];
  auto& h = win.SpectrumHeader;
  h.PointCount = static_cast<Int16>(n);
  h.EnergyStep = step;
  h.StartEnergy = startEnergy;
  h.EndEnergy = startEnergy + (n - 1) * step;
  h.ExcitationEnergy = 1486.6;
  h.ScanCount = 1;
  h.DwellTime = 1;
  win.RegionStart = 1;
  win.RegionEnd = static_cast<Int16>(n);
  win.RegionLength = static_cast<Int16>(n);
  win.SourceSpectrumIndex = 1;
  ImportedHeader[1] = h;
  ImportedValues[1].Resize(n);
  DimSlotData(w);
  for (int i = 1; i <= n; ++i) {
    SlotData[w](i, 1) = counts[i - 1];
    ImportedValues[1][i] = counts[i - 1];
    if (background) SlotData[w](i, 2) = (*background)[i - 1];
  }
}

// PlaceCounts on a cleared model: no pages, the kinetic axis in counts.
inline void PlaceCountsForFit(int w, const std::vector<double>& counts, double step,
                              double startEnergy) {
  using namespace sorvan;
  InitialiseModel();
  FitPageHooks() = FitPages{};
  G.MessageTexts[47] = "Singlet";
  G.MessageTexts[52] = "Doublet";
  G.EnergyAxisMode = 1;
  G.CpsMode = 0;
  G.BatchMode = 1;
  PlaceCounts(w, counts, step, startEnergy);
}

}  // namespace fittest
