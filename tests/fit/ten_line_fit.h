// A fit of ten Gauss-Lorentz singlets on a linear background A + B b to
// Poisson counts, as the window's fit runs it: heights 0..1e7, shares 0..1,
// positions within half a line spacing of their start, half widths from
// 0.05 spacings up to a widest one; two rounds of up to 200 trials, and
// "Fit again" pressed a number of times (each press a new run from where the
// last one ended, as the finished page's Fit again starts one).
#pragma once

#include <cmath>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"

namespace sorvan::tenlines {

struct TenLineFit {
  double chiSquare = 0;
  int trials = 0;
  // The chi-square after the fit and after each press of Fit again.
  std::vector<double> chiSquares;
  // Height, share, channel, half width of each line, then A and B.
  std::vector<double> end;
};

// Fits counts[0..n-1] from v (height, share, channel, half width of each
// line, then A and B).
inline TenLineFit FitTenLines(const int* counts, int n, const double* v, double widestSpacings,
                              int presses) {
  const int P = 106;
  std::vector<double> target(n + 1), sigma(n + 1);
  for (int x = 1; x <= n; ++x) {
    target[x] = counts[x - 1];
    sigma[x] = std::sqrt(target[x] <= 0 ? 1e-8 : target[x]);
  }
  const double spacing = n / 11.0;
  std::vector<double> p(P + 1, 0.0), scale(P + 1, 0.0), lower(101, -1e30), upper(101, 1e30);
  for (int peak = 0; peak < 10; ++peak) {
    const int D = 10 * peak + 1;
    for (int i = 0; i < 4; ++i) {
      p[D + 2 * i] = v[4 * peak + i];
      scale[D + 2 * i] = -1.0;
    }
    lower[D] = 0.0, upper[D] = 1e7;
    lower[D + 2] = 0.0, upper[D + 2] = 1.0;
    lower[D + 4] = p[D + 4] - spacing / 2, upper[D + 4] = p[D + 4] + spacing / 2;
    lower[D + 6] = 0.05 * spacing, upper[D + 6] = widestSpacings * spacing;
  }
  p[101] = v[40];
  p[102] = v[41];
  scale[101] = scale[102] = -1.0;
  TenLineFit fit;
  for (int press = 0; press <= presses; ++press) {
    GaussLorentzFitModel model(10, false, true, n, 1, n, 0.05);
    model.SetLimits(lower.data(), upper.data(), scale.data());
    model.SetTailUsed(false);
    FitData data{target.data(), sigma.data(), 1, n, scale.data(), 52, 1};
    LevenbergMarquardt engine(P, n);
    engine.Run(model, data, p.data(), FitSettings{200, 2}, {});
    fit.trials += engine.acceptedSteps + engine.rejectedTrials;
    fit.chiSquare = engine.Evaluate(model, data, p.data()).chiSquare;
    fit.chiSquares.push_back(fit.chiSquare);
  }
  for (int peak = 0; peak < 10; ++peak) {
    for (int i = 0; i < 4; ++i) fit.end.push_back(p[10 * peak + 1 + 2 * i]);
  }
  fit.end.push_back(p[101]);
  fit.end.push_back(p[102]);
  return fit;
}

}  // namespace sorvan::tenlines
