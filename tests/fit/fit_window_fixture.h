// A spectrum window set up for a fit of the window in a test.
#pragma once
#include <vector>

#include "../display/display_fixture.h"
#include "core/model.h"
#include "core/store.h"
#include "fit/lm_fit.h"
#include "fit/window_fit.h"

namespace fittest {

// Imported spectrum 1, which the fit takes its weights from, made a copy of
// window w's header and first column, and named as the window's source.
inline void KeepAsImported(int w) {
  using namespace sorvan;
  WindowRecord& win = Win[w];
  const int n = win.SpectrumHeader.PointCount;
  win.SourceSpectrumIndex = 1;
  ImportedHeader[1] = win.SpectrumHeader;
  ImportedValues[1].Resize(n);
  for (int i = 1; i <= n; ++i) ImportedValues[1][i] = SlotData[w](i, 1);
}

// Window w holding `counts` (point i in counts[i - 1]) as displaytest::PlaceValues
// places them, kept as imported spectrum 1 (its header, name included);
// `background`, when given, fills column 2 (same indexing).
inline void PlaceCounts(int w, const std::vector<double>& counts, double step, double startEnergy,
                        const std::vector<double>* background = nullptr, double excitation = 1486.6) {
  using namespace sorvan;
  displaytest::PlaceValues(w, counts, startEnergy, step, excitation);
  KeepAsImported(w);
  const int n = background ? static_cast<int>(background->size()) : 0;
  for (int i = 1; i <= n; ++i) SlotData[w](i, 2) = (*background)[i - 1];
}

// The model cleared for a fit in a test: no pages, the kinetic axis.
inline void ClearModelForFit() {
  using namespace sorvan;
  InitialiseModel();
  FitPageHooks() = FitPages{};
  G.MessageTexts[47] = "Singlet";
  G.MessageTexts[52] = "Doublet";
  G.EnergyAxisMode = 1;
}

// PlaceCounts on a cleared model, in counts, run as a batch.
inline void PlaceCountsForFit(int w, const std::vector<double>& counts, double step,
                              double startEnergy) {
  using namespace sorvan;
  ClearModelForFit();
  G.CpsMode = 0;
  G.BatchMode = 1;
  PlaceCounts(w, counts, step, startEnergy);
}

// Peak 1 of window w as a singlet whose main entries (height, column 3,
// position, width, asymmetry in table units) are `values`, all free within
// `lower`..`upper`, its partner entries fixed at 0 within the same limits;
// every background term fixed.
inline void SetFreeSinglet(int w, const double (&values)[5], const double (&lower)[5],
                           const double (&upper)[5]) {
  using namespace sorvan;
  WindowRecord& win = Win[w];
  win.PeakCount = 1;
  for (int k = 0; k <= 4; ++k) {
    win.ParameterValue[1][2 * k + 1] = values[k];
    win.ParameterState[1][2 * k + 1] = 0;
    win.ParameterValue[1][2 * k + 2] = 0;
    win.ParameterState[1][2 * k + 2] = 1;
    for (int j : {2 * k + 1, 2 * k + 2}) {
      win.ParameterLower[1][j] = lower[k];
      win.ParameterUpper[1][j] = upper[k];
    }
  }
  for (int i = 1; i <= 6; ++i) win.BackgroundTermFixed[i] = true;
}

}  // namespace fittest
