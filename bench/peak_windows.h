// A window of Gauss-Lorentz singlets for the benchmarks of the error runs:
// heights 1000 + 300 p, Lorentz share 0.3, evenly spaced over the points
// (channel spacing (p + 1)), half width a twelfth of the spacing, on a flat
// background kept as the window's background, with a deterministic
// stand-in for counting noise. bench/curvature_errors_numpy.py makes the
// same spectrum.
#pragma once
#include <cmath>
#include <vector>

#include "core/model.h"
#include "fit/peak_models.h"
#include "tests/fit/fit_window_fixture.h"

namespace benchsupport {

// The window, channel step (eV), first energy (eV) and flat background level
// of the error benchmarks' spectra.
inline constexpr int kWindow = 3;
inline constexpr double kStep = 0.05;
inline constexpr double kStartEnergy = 900.0;
inline constexpr double kBackground = 200.0;

// Places the spectrum of `peaks` singlets over n points into window w (a
// cleared model, counts, the kinetic axis), its flat background `level`
// kept (state defined); the true fit vector (entries 1..10 peaks).
inline std::vector<double> PlaceSingletsOnAFlatBackground(int w, int peaks, int n, double step,
                                                          double startEnergy, double level) {
  using namespace sorvan;
  std::vector<double> counts(n), background(n, level), truth(10 * peaks + 1, 0.0);
  const double spacing = n / (peaks + 1.0);
  for (int p = 0; p < peaks; ++p) {
    double* e = &truth[10 * p + 1];
    e[0] = 1000.0 + 300.0 * p;
    e[2] = 0.3;
    e[4] = spacing * (p + 1);
    e[6] = spacing / 12.0;
  }
  for (int x = 1; x <= n; ++x) {
    double v = level;
    for (int p = 0; p < peaks; ++p) v += GaussLorentzPeakValue(&truth[10 * p + 1], false, x);
    counts[x - 1] = v + std::sqrt(v) * std::sin(12.9898 * x);
  }
  fittest::PlaceCountsForFit(w, counts, step, startEnergy);
  fittest::PlaceCounts(w, counts, step, startEnergy, &background);
  WindowRecord& win = Win[w];
  win.PeakCount = static_cast<Int16>(peaks);
  win.PeakType = "Singlet";
  win.BackgroundState = BackgroundDefined;
  for (int k = 1; k <= 6; ++k) win.BackgroundTermFixed[k] = true;
  return truth;
}

}  // namespace benchsupport
