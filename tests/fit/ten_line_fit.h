// A fit of Gauss-Lorentz singlets (ten, or another count) on a linear
// background A + B b to Poisson counts, as the window's fit runs it: heights
// 0..1e7, shares 0..1, positions within half a line spacing of their start,
// half widths from 0.05 spacings up to a widest one; two rounds of up to 200 trials, and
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
  // The same after the fit and after each press.
  std::vector<std::vector<double>> ends;
};

// Fits counts[0..n-1] with `lines` lines from v (height, share, channel,
// half width of each line, then A and B); the line spacing is n / (lines + 1).
inline TenLineFit FitLines(const int* counts, int n, int lines, const double* v, double widestSpacings,
                           int presses) {
  const int N = 10 * lines, P = N + 6;
  std::vector<double> target(n + 1), sigma(n + 1);
  for (int x = 1; x <= n; ++x) {
    target[x] = counts[x - 1];
    sigma[x] = std::sqrt(target[x] <= 0 ? 1e-8 : target[x]);
  }
  const double spacing = n / (lines + 1.0);
  std::vector<double> p(P + 1, 0.0), scale(P + 1, 0.0), lower(N + 1, -1e30), upper(N + 1, 1e30);
  for (int peak = 0; peak < lines; ++peak) {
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
  p[N + 1] = v[4 * lines];
  p[N + 2] = v[4 * lines + 1];
  scale[N + 1] = scale[N + 2] = -1.0;
  TenLineFit fit;
  for (int press = 0; press <= presses; ++press) {
    GaussLorentzFitModel model(lines, false, true, n, 1, n, 0.05);
    model.SetLimits(lower.data(), upper.data(), scale.data());
    model.SetTailUsed(false);
    FitData data{target.data(), sigma.data(), 1, n, scale.data(), 4.0 * lines + 2, 1};
    LevenbergMarquardt engine(P, n);
    engine.Run(model, data, p.data(), FitSettings{200, 2}, {});
    fit.trials += engine.acceptedSteps + engine.rejectedTrials;
    fit.chiSquare = engine.Evaluate(model, data, p.data()).chiSquare;
    fit.chiSquares.push_back(fit.chiSquare);
    std::vector<double> end;
    for (int peak = 0; peak < lines; ++peak) {
      for (int i = 0; i < 4; ++i) end.push_back(p[10 * peak + 1 + 2 * i]);
    }
    end.push_back(p[N + 1]);
    end.push_back(p[N + 2]);
    fit.ends.push_back(end);
  }
  fit.end = fit.ends.back();
  return fit;
}

// The same with ten lines.
inline TenLineFit FitTenLines(const int* counts, int n, const double* v, double widestSpacings,
                              int presses) {
  return FitLines(counts, n, 10, v, widestSpacings, presses);
}

}  // namespace sorvan::tenlines
