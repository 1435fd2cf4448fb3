// The background fitted together with the peaks, recovered by a fit of a
// window: two singlets on a sloped background with a Shirley step that
// follows the peaks, with Poisson noise; the result of an independent
// solver is committed in reference/fitted_background_reference.inc.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/window_fit.h"
#include "fit_window_fixture.h"

namespace sorvan {
namespace {

#include "reference/fitted_background_reference.inc"

constexpr int kW = 9;
constexpr double kStep = 0.1;
constexpr double kStartEnergy = 500.0;
constexpr int kPeaks = 2;

// Window kW holds the reference spectrum on the kinetic axis, the start
// values in its peak table and the start terms with their fix marks.
void PrepareWindow() {
  fittest::PlaceCountsForFit(kW, kBackgroundCaseCounts, kStep, kStartEnergy);
  G.IterationLimit = 200;
  G.FitRounds = 4;
  WindowRecord& win = Win[kW];
  win.PeakCount = kPeaks;
  win.PeakType = "Singlet";
  win.BackgroundState = 4;
  for (int p = 1; p <= kPeaks; ++p) {
    const double* e = &kBackgroundCaseStart[5 * (p - 1)];
    const int* free = &kBackgroundCaseFree[5 * (p - 1)];
    // Height, share, position, width and asymmetry are the odd entries.
    const double values[6] = {0, e[0], e[1], (e[2] - 1) * kStep + kStartEnergy, 2 * e[3] * kStep,
                              e[4]};
    for (int k = 1; k <= 5; ++k) {
      const int j = 2 * k - 1;
      win.ParameterValue[p][j] = values[k];
      win.ParameterState[p][j] = free[k - 1] ? 0 : 1;
      win.ParameterState[p][j + 1] = 1;
      for (int jj : {j, j + 1}) {
        win.ParameterLower[p][jj] = jj <= 2 ? 0 : -1e9;
        win.ParameterUpper[p][jj] = 1e9;
      }
    }
  }
  for (int k = 1; k <= 6; ++k) {
    win.BackgroundTermValue[k] = kBackgroundCaseStart[5 * kPeaks + k - 1];
    win.BackgroundTermFixed[k] = kBackgroundCaseFree[5 * kPeaks + k - 1] == 0;
  }
  AllocFitArraysGaussLorentz(kW);
  ASSERT_TRUE(LoadFitParameters(kW));
}

TEST(FittedBackground, RecoversTheIndependentSolversTermsAndPeaks) {
  PrepareWindow();
  FitPeaksGaussLorentz(kW);
  const WindowRecord& win = Win[kW];
  ASSERT_EQ(win.HasFit, 1);
  for (int p = 1; p <= kPeaks; ++p) {
    const double* e = &kBackgroundCaseFitted[5 * (p - 1)];
    const double expected[6] = {0, e[0], e[1], (e[2] - 1) * kStep + kStartEnergy,
                                2 * e[3] * kStep, e[4]};
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(win.ParameterValue[p][2 * k - 1], expected[k], 1e-5 * std::fabs(expected[k]) + 1e-9)
          << "peak " << p << " parameter " << 2 * k - 1;
    }
  }
  for (int k = 1; k <= 6; ++k) {
    const double expected = kBackgroundCaseFitted[5 * kPeaks + k - 1];
    EXPECT_NEAR(win.BackgroundTermValue[k], expected, 1e-5 * std::fabs(expected) + 1e-12)
        << "term " << k;
  }
  EXPECT_NEAR(win.FitChi2, kBackgroundCaseChiSquare, 1e-6 * kBackgroundCaseChiSquare);

  // The background column is the fitted curve: A + B b + E S with S the
  // running sum of the fitted peak sum (component column 3).
  const int n = kBackgroundCasePoints;
  double running = 0;
  for (int i = n; i >= 1; --i) {
    running += SlotComponents[kW](i, kPeaks + 1);
    const double b = n - i;
    const double expected = win.BackgroundTermValue[1] + win.BackgroundTermValue[2] * b +
                            win.BackgroundTermValue[5] * running;
    EXPECT_NEAR(SlotData[kW](i, 2), expected, 1e-6 * std::fabs(expected)) << i;
  }
}

}  // namespace
}  // namespace sorvan

namespace sorvan {
namespace {

// The models of the fitted-background tests: two peaks, the Shirley and loss
// terms fitted, over `points` channels.
enum class Model { GaussLorentz, GaussLorentzRelative, DoniachSunjic };

std::unique_ptr<FitModel> MakeModel(Model model, bool doublet, int points, double energyStep) {
  switch (model) {
    case Model::GaussLorentz:
      return std::make_unique<GaussLorentzFitModel>(2, doublet, true, points, 1, points, energyStep);
    case Model::GaussLorentzRelative:
      return std::make_unique<GaussLorentzRelativeFitModel>(2, doublet, true, points, 1, points, energyStep);
    case Model::DoniachSunjic:
      return std::make_unique<DoniachSunjicFitModel>(2, doublet, true, points, 1, points, energyStep);
  }
  return nullptr;
}

// The fit vector of two peaks' twenty entries, element 0 unused, with the
// background entries A, B, two unused, E and F.
std::vector<double> WithBackground(std::initializer_list<double> peaks) {
  std::vector<double> v = {0.0};
  v.insert(v.end(), peaks);
  v.insert(v.end(), {120.0, 0.3, 0.0, 0.0, 0.02, 40.0});
  return v;
}

// On a spectrum that is exactly the model (peaks on A + B b + E S + F T)
// the start values that made it have chi-square 0: the start is judged with
// the Shirley and loss terms of the start peaks, whatever the model.
TEST(FittedBackground, StartOfAnExactModelHasChiSquareZero) {
  const int n = 160;
  struct Case {
    const char* what;
    Model model;
    std::vector<double> truth;  // element 0 unused
  };
  const Case cases[] = {
      {"Gauss-Lorentz", Model::GaussLorentz,
       WithBackground({1500, 0, 0.3, 0, 60, 0, 6, 0, 0, 0, 700, 0, 0.5, 0, 110, 0, 5, 0, 0.02, 0})},
      {"Gauss-Lorentz relative", Model::GaussLorentzRelative,
       WithBackground({1500, 0, 0.3, 0, 60, 0, 6, 0, 0.01, 0, 0.5, 0, 1.5, 0, 45, 0, 0.8, 0, 1, 0})},
      {"Doniach-Sunjic", Model::DoniachSunjic,
       WithBackground({1500, 0, 2.5, 0, 60, 0, 3, 0, 0.1, 0, 700, 0, 3, 0, 110, 0, 4, 0, 0.05, 0})},
  };
  for (const Case& c : cases) {
    const int P = 26;
    std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(P + 1, -1.0);
    // The spectrum from a model that has been linearised at the truth.
    std::unique_ptr<FitModel> maker = MakeModel(c.model, false, n, 0.2);
    maker->SetLimits(lower.data(), upper.data(), scale.data());
    maker->Linearise(c.truth.data());
    maker->PrepareTrial(c.truth.data());
    std::vector<double> target(n + 1), sigma(n + 1);
    for (int x = 1; x <= n; ++x) {
      target[x] = maker->Value(c.truth.data(), x);
      sigma[x] = std::sqrt(target[x]);
    }
    // A fresh model starts the fit.
    std::unique_ptr<FitModel> model = MakeModel(c.model, false, n, 0.2);
    model->SetLimits(lower.data(), upper.data(), scale.data());
    FitData data{target.data(), sigma.data(), 1, n, scale.data(), 16, 1};
    LevenbergMarquardt engine(P, n);
    std::vector<double> p = c.truth;
    double start = -1;
    FitHooks hooks;
    hooks.startQuestion = [&](const double*) {
      start = engine.trialReducedChi2;
      return false;  // evaluate only
    };
    EXPECT_EQ(engine.Run(*model, data, p.data(), FitSettings{}, hooks), FitOutcome::EvaluatedOnly)
        << c.what;
    EXPECT_NEAR(start, 0.0, 1e-18) << c.what;
    EXPECT_NEAR(engine.statistics.chiSquare, 0.0, 1e-16) << c.what;
  }
}

}  // namespace
}  // namespace sorvan

namespace sorvan {
namespace {

// The model's derivative by a peak entry includes how the Shirley and loss
// terms, made from the peak sum, move with it (E dS + F dT): it matches the
// central difference of the whole model, the terms rebuilt at each side.
// Gauss-Lorentz doublets whose partner or main line is narrower than the
// hundredth of a channel a line is drawn at least as wide: the terms follow
// the drawn line, so their part of the derivative is the drawn line's (it
// was the fitted line's, up to a hundred thousand times that tolerance off,
// and the coarse doublets' fits stopped up to 0.5 % above their minimum
// with every entry converged). Across lines that narrow the central
// difference itself is good to about 1e-5 of a column.
TEST(FittedBackground, PeakDerivativesIncludeTheMoveOfTheShirleyAndLossTerms) {
  const int n = 160;
  struct Case {
    const char* what;
    Model model;
    bool doublet;  // the partner entries are checked too
    double energyStep;
    std::vector<double> p;  // element 0 unused
    double tolerance;       // relative to the column's largest value
  };
  const Case cases[] = {
      {"Gauss-Lorentz", Model::GaussLorentz, false, 0.2,
       WithBackground({1500, 0, 0.3, 0, 60, 0, 6, 0, 0.01, 0, 700, 0, 0.5, 0, 110, 0, 5, 0, 0.02, 0}), 1e-6},
      {"Gauss-Lorentz relative", Model::GaussLorentzRelative, false, 0.2,
       WithBackground({1500, 0, 0.3, 0, 60, 0, 6, 0, 0.01, 0, 0.5, 0, 1.5, 0, 45, 0, 0.8, 0, 1, 0}), 1e-6},
      // Its own derivatives are forward differences with a step of 1e-4
      // of the value.
      {"Doniach-Sunjic", Model::DoniachSunjic, false, 0.2,
       WithBackground({1500, 0, 2.5, 0, 60, 0, 3, 0, 0.1, 0, 700, 0, 3, 0, 110, 0, 4, 0, 0.05, 0}), 1e-2},
      {"Gauss-Lorentz doublet, its partner 0.006 of a channel wide", Model::GaussLorentz, true, 0.5,
       WithBackground({1500, 0.5, 0.9, 1, 60, 9.95, 0.05, 0.12, 0, 1,  //
                       700, 0.4, 0.5, 1, 110, 8, 5, 1, 0, 1}),
       1e-4},
      {"Gauss-Lorentz doublet, its main line 0.004 of a channel wide", Model::GaussLorentz, true, 0.5,
       WithBackground({1500, 0.5, 0.9999, 1, 60.3, 7.1, 0.004, 900, 0, 1,  //
                       700, 0.4, 0.5, 1, 110, 8, 5, 1, 0, 1}),
       1e-4},
      {"Gauss-Lorentz relative doublet, its partner 0.006 of a channel wide", Model::GaussLorentzRelative,
       true, 0.5,
       WithBackground({1500, 0.5, 0.9, 1, 60, 9.95, 0.05, 0.12, 0, 1,  //
                       0.5, 0.5, 0.5, 1, 45, 8, 40, 1, 1, 1}),
       1e-4},
  };
  for (const Case& c : cases) {
    const int P = 26;
    std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(P + 1, -1.0);
    std::unique_ptr<FitModel> model = MakeModel(c.model, c.doublet, n, c.energyStep);
    model->SetLimits(lower.data(), upper.data(), scale.data());
    model->SetTailUsed(true);
    std::vector<double> p = c.p;
    model->Linearise(p.data());
    std::vector<std::vector<double>> analytic(n + 1, std::vector<double>(P + 1, 0.0));
    for (int x = 1; x <= n; ++x) model->ValueAndDerivatives(p.data(), x, analytic[x].data());
    for (int k = 1; k <= 20; k += c.doublet ? 1 : 2) {
      const double h = 1e-6 * std::max(std::fabs(p[k]), 1e-2);
      std::vector<double> up = p, down = p, plus(n + 1), minus(n + 1);
      up[k] += h;
      down[k] -= h;
      model->PrepareTrial(up.data());
      for (int x = 1; x <= n; ++x) plus[x] = model->Value(up.data(), x);
      model->PrepareTrial(down.data());
      for (int x = 1; x <= n; ++x) minus[x] = model->Value(down.data(), x);
      double largest = 0, worst = 0;
      for (int x = 1; x <= n; ++x) {
        const double numeric = (plus[x] - minus[x]) / (2 * h);
        largest = std::max(largest, std::fabs(numeric));
        worst = std::max(worst, std::fabs(numeric - analytic[x][k]));
      }
      EXPECT_LE(worst, c.tolerance * largest) << c.what << " entry " << k;
    }
  }
}

}  // namespace
}  // namespace sorvan
