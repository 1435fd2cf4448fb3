// One press of Fit with the defaults (two rounds of two trials) makes two
// full steps. A spurious second peak started high where the spectrum has no
// line must be brought down by those steps as far as a full step takes it:
// a cut of how far a height may fall in one step would leave it high.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"

namespace sorvan {
namespace {

// The Gauss-Lorentz model, counting the builds of the Shirley and loss terms
// per set of peaks, whether a trial's judgement or a system built them.
struct CountedBuilds : GaussLorentzFitModel {
  using GaussLorentzFitModel::GaussLorentzFitModel;
  void PrepareTrial(const double* p) override { Count(p, [&] { GaussLorentzFitModel::PrepareTrial(p); }); }
  void Linearise(const double* p) override { Count(p, [&] { GaussLorentzFitModel::Linearise(p); }); }
  template <typename Call>
  void Count(const double* p, Call call) {
    const int before = TermBuilds();
    call();
    builds[std::vector<double>(p + 1, p + 21)] += TermBuilds() - before;
  }
  std::map<std::vector<double>, int> builds;
};

TEST(DefaultPress, ASpuriousPeakFallsAsFarAsAFullStepTakesIt) {
  // 200 channels: one line on a constant, a deterministic stand-in for
  // counting noise; the constant is fitted alongside, the Shirley and loss
  // terms are held at 0.
  const int n = 200;
  const int P = 26;
  const double line[10] = {5000, 0, 0.3, 0, 80, 0, 8, 0, 0, 0};
  std::vector<double> target(n + 1), sigma(n + 1), p(P + 1, 0.0), scale(P + 1, 0.0);
  std::vector<double> lower(21, -1e30), upper(21, 1e30);
  for (int x = 1; x <= n; ++x) {
    const double v = 100.0 + GaussLorentzPeakValue(line, false, x);
    target[x] = v + std::sqrt(v) * std::sin(12.9898 * x);
    sigma[x] = std::sqrt(target[x]);
  }
  const double start[2][4] = {{4500, 0.3, 82, 9}, {800, 0.3, 150, 6}};
  for (int peak = 0; peak < 2; ++peak) {
    const int D = 10 * peak + 1;
    for (int i = 0; i < 4; ++i) {
      p[D + 2 * i] = start[peak][i];
      scale[D + 2 * i] = -1.0;
    }
    lower[D] = 0.0, upper[D] = 1e7;
    lower[D + 2] = 0.0, upper[D + 2] = 1.0;
    lower[D + 4] = 1.0, upper[D + 4] = 200.0;
    lower[D + 6] = 0.5, upper[D + 6] = 100.0;
  }
  p[21] = 90.0;
  scale[21] = -1.0;
  CountedBuilds model(2, false, true, n, 1, n, 0.1);
  model.SetLimits(lower.data(), upper.data(), scale.data());
  model.SetTailUsed(false);
  FitData data{target.data(), sigma.data(), 1, n, scale.data(), DegreesUsedByPeaks(2, false, 1), 1};
  LevenbergMarquardt engine(P, n);
  std::vector<double> press = p;
  engine.Run(model, data, press.data(), FitSettings{}, {});
  const double afterPress = engine.Evaluate(model, data, press.data()).unscaledReducedChiSquare;
  EXPECT_EQ(engine.acceptedSteps, 2);
  // The two full steps of the plain method (each entry kept inside its
  // limits, heights not cut) end at 0.52531 on this spectrum, near the
  // optimum 0.50452; with a height that could fall by at most half per step
  // the press ended at 17.45.
  EXPECT_LE(afterPress, 0.5254);
  // The peak sum and the Shirley and loss terms are built once per set of
  // peaks judged: the start, every trial, a set whose entries a round's end
  // put onto their limits, and the sets the slope step tries at a round's
  // end. An accepted trial's system is built on the terms its judgement
  // built, and no set's terms are built twice.
  std::vector<double> converged = p;
  std::set<std::vector<double>> peakSets;
  auto seen = [&](const double* q) { peakSets.insert(std::vector<double>(q + 1, q + 21)); };
  int trials = 0;
  FitHooks hooks;
  hooks.acceptedStep = seen;
  hooks.afterTrial = [&](const double* q, double) {
    seen(q);
    ++trials;
    return 0;
  };
  model.builds.clear();
  engine.Run(model, data, converged.data(), FitSettings{200, 4}, hooks);
  EXPECT_GT(engine.acceptedSteps, 5);
  for (const auto& [set, count] : model.builds) EXPECT_LE(count, 1);
  EXPECT_LE(peakSets.size(), static_cast<std::size_t>(trials) + 1 + 4);
  EXPECT_NEAR(engine.Evaluate(model, data, converged.data()).unscaledReducedChiSquare, 0.50452, 1e-5);
}

}  // namespace
}  // namespace sorvan
