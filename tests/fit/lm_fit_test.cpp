// The Levenberg-Marquardt iteration on seeded synthetic spectra: it finds the
// same minimum as an independent least-squares solver, counts its steps and
// rounds as the user sets them, keeps the best accepted parameters, survives
// a singular system and stores nothing for a closed window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"

namespace sorvan {
namespace {

struct ReferenceCase {
  const char* name;
  int peaks;
  bool doublet;
  int points;
  std::vector<double> counts;
  std::vector<double> start;
  std::vector<int> free;
  std::vector<double> fitted;
  double chiSquare;
};

#include "reference/gauss_lorentz_reference.inc"

// A fit of one reference case on plain arrays, indexed from 1 as the fit vector.
struct Problem {
  explicit Problem(const ReferenceCase& c)
      : reference(c),
        P(10 * c.peaks + 6),
        target(c.points + 1, 0.0),
        sigma(c.points + 1, 0.0),
        p(P + 1, 0.0),
        scale(P + 1, 0.0),
        lower(10 * c.peaks + 1, -1e30),
        upper(10 * c.peaks + 1, 1e30),
        model(c.peaks, c.doublet, true, c.points, 1, c.points, 0.5),
        engine(P, c.points) {
    for (int i = 1; i <= c.points; ++i) {
      target[i] = c.counts[i - 1];
      sigma[i] = std::sqrt(target[i] <= 0 ? 1e-8 : target[i]);
    }
    for (int k = 1; k <= P; ++k) {
      p[k] = c.start[k - 1];
      scale[k] = c.free[k - 1] ? -1.0 : 0.0;
    }
    model.SetLimits(lower.data(), upper.data(), scale.data());
    model.SetTailUsed(false);
    data.target = target.data();
    data.sigma = sigma.data();
    data.first = 1;
    data.last = c.points;
    data.scale = scale.data();
    data.degreesUsed = DegreesUsedByPeaks(c.peaks, c.doublet, 2);
  }
  FitOutcome Run(double iterationLimit, int rounds, const FitHooks& hooks = {}) {
    FitSettings settings;
    settings.iterationLimit = iterationLimit;
    settings.fitRounds = rounds;
    return engine.Run(model, data, p.data(), settings, hooks);
  }
  const ReferenceCase& reference;
  int P;
  std::vector<double> target, sigma, p, scale, lower, upper;
  GaussLorentzFitModel model;
  LevenbergMarquardt engine;
  FitData data;
};

class ReferenceFit : public ::testing::TestWithParam<const ReferenceCase*> {};

TEST_P(ReferenceFit, ConvergesToTheIndependentLeastSquaresResult) {
  Problem problem(*GetParam());
  ASSERT_EQ(problem.Run(200, 3), FitOutcome::Finished);
  const ReferenceCase& c = *GetParam();
  for (int k = 1; k <= problem.P; ++k) {
    const double expected = c.fitted[k - 1];
    EXPECT_NEAR(problem.p[k], expected, 1e-4 * std::fabs(expected)) << c.name << " entry " << k;
  }
  EXPECT_NEAR(problem.engine.statistics.chiSquare, c.chiSquare, 1e-6 * c.chiSquare);
}

INSTANTIATE_TEST_SUITE_P(SyntheticSpectra, ReferenceFit,
                         ::testing::Values(&kTwoSinglets, &kDoublet, &kTwoDoublets),
                         [](const auto& info) { return std::string(info.param->name); });

// An entry that a limit holds (here at 0, where a step can never be small
// against the entry's size) must not keep a round going to the trial cap,
// and the step of the other entries must not count on it moving: the fit
// ends, in a few trials, where the fit with that entry fixed ends.
TEST(LevenbergMarquardtConvergence, EntryHeldAtZeroByItsLimitsEndsTheRoundsEarly) {
  struct Case {
    const char* what;
    const ReferenceCase* reference;
    std::vector<int> entries;  // the entries freed, each held at 0 by its limits
  };
  const Case cases[] = {
      {"asymmetries limited to 0..0", &kTwoSinglets, {9, 19}},
      {"doublet asymmetry limited to 0..0", &kDoublet, {9}},
      {"Shirley term pressed against 0", &kTwoSinglets, {25}},
  };
  for (const Case& c : cases) {
    // The fit with the entries held fixed at 0.
    Problem fixed(*c.reference);
    for (int k : c.entries) fixed.scale[k] = 0.0;
    ASSERT_EQ(fixed.Run(200, 3), FitOutcome::Finished) << c.what;

    Problem problem(*c.reference);
    for (int k : c.entries) {
      ASSERT_EQ(problem.p[k], 0.0) << c.what;
      problem.scale[k] = -1.0;
      if (k <= 10 * c.reference->peaks) problem.lower[k] = problem.upper[k] = 0.0;
    }
    int trials = 0, convergedAtEnd = 0;
    FitHooks hooks;
    hooks.afterTrial = [&](const double*, double) {
      ++trials;
      return 0;
    };
    hooks.roundEnd = [&](const double*, const FitStatistics&) {
      convergedAtEnd = problem.engine.convergedCount;
    };
    ASSERT_EQ(problem.Run(200, 3, hooks), FitOutcome::Finished) << c.what;
    // Before, each round ran to its cap of 200 trials.
    EXPECT_LE(trials, 30) << c.what;
    EXPECT_EQ(convergedAtEnd, problem.P) << c.what;
    for (int k = 1; k <= problem.P; ++k) {
      EXPECT_NEAR(problem.p[k], fixed.p[k], 1e-6 * std::fabs(fixed.p[k]) + 1e-12)
          << c.what << " entry " << k;
    }
    EXPECT_NEAR(problem.engine.statistics.chiSquare, fixed.engine.statistics.chiSquare,
                1e-9 * fixed.engine.statistics.chiSquare)
        << c.what;
  }
}

TEST(LevenbergMarquardtRounds, TwoRoundsOfLimitTwoMakeTwoAcceptedSteps) {
  Problem problem(kDoublet);
  int roundsStored = 0;
  FitHooks hooks;
  hooks.roundEnd = [&](const double*, const FitStatistics&) { ++roundsStored; };
  ASSERT_EQ(problem.Run(2, 2, hooks), FitOutcome::Finished);
  EXPECT_EQ(problem.engine.acceptedSteps, 2);
  EXPECT_EQ(problem.engine.round, 2);
  EXPECT_EQ(roundsStored, 2);
}

TEST(LevenbergMarquardtRounds, EscapeAfterRejectedTrialKeepsBestAcceptedParameters) {
  Problem problem(kTwoSinglets);
  // Esc on the first trial that raises chi-square.
  std::vector<double> stored;
  FitHooks hooks;
  double acceptedBefore = 0;
  hooks.acceptedStep = [&](const double*) { acceptedBefore = problem.engine.acceptedReducedChi2; };
  hooks.afterTrial = [&](const double*, double) {
    return problem.engine.trialReducedChi2 > problem.engine.acceptedReducedChi2 ? 27 : 0;
  };
  hooks.roundEnd = [&](const double* p, const FitStatistics&) {
    stored.assign(p, p + problem.P + 1);
  };
  // Start far off so that a full Gauss-Newton step overshoots once.
  problem.p[5] = 100.0;
  problem.p[7] = 30.0;
  problem.Run(200, 2, hooks);
  ASSERT_FALSE(stored.empty());
  if (problem.engine.rejectedTrials > 0) {
    EXPECT_LE(problem.engine.statistics.unscaledReducedChiSquare, acceptedBefore + 1e-12);
  }
  EXPECT_LE(problem.engine.trialReducedChi2, problem.engine.acceptedReducedChi2);
}

// A model whose chi-square rises on every move from the start (its
// derivatives see none of that): each round must still end on the start
// values, never on a worse trial.
class WorseningModel : public FitModel {
 public:
  int VariableCount() const override { return 1; }
  double ValueAndDerivatives(const double* p, int, double* d) override {
    d[1] = 1.0;
    return p[1];
  }
  double Value(const double* p, int) override {
    return p[1] + (p[1] != start ? 50.0 + 100.0 * std::fabs(p[1] - start) : 0.0);
  }
  void ApplyLimits(double*) override {}
  double start = 3.0;
};

TEST(LevenbergMarquardtRounds, RoundEndingOnRejectedTrialStoresBestParameters) {
  WorseningModel model;
  std::vector<double> target(11, 5.0), sigma(11, 1.0), scale(2, -1.0), p = {0.0, 3.0};
  FitData data{target.data(), sigma.data(), 1, 10, scale.data(), 0, 1};
  LevenbergMarquardt engine(1, 10);
  std::vector<double> stored;
  FitHooks hooks;
  hooks.roundEnd = [&](const double* q, const FitStatistics&) { stored.push_back(q[1]); };
  engine.Run(model, data, p.data(), FitSettings{200, 2}, hooks);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], 3.0);
  EXPECT_EQ(stored[1], 3.0);
  EXPECT_EQ(engine.acceptedSteps, 0);
}

// Derivatives that are not finite make every factorisation fail.
class BrokenModel : public FitModel {
 public:
  int VariableCount() const override { return 2; }
  double ValueAndDerivatives(const double* p, int, double* d) override {
    d[1] = NAN;
    d[2] = 1.0;
    return p[1] + p[2];
  }
  double Value(const double* p, int) override { return p[1] + p[2]; }
  void ApplyLimits(double*) override {}
};

TEST(LevenbergMarquardtFailures, SingularSystemStopsWithMessageAndKeepsStart) {
  BrokenModel model;
  std::vector<double> target(6, 2.0), sigma(6, 1.0), scale(3, -1.0), p = {0.0, 1.0, 4.0};
  FitData data{target.data(), sigma.data(), 1, 5, scale.data(), 0, 1};
  LevenbergMarquardt engine(2, 5);
  int messages = 0, stores = 0;
  FitHooks hooks;
  hooks.singular = [&] { ++messages; };
  hooks.roundEnd = [&](const double*, const FitStatistics&) { ++stores; };
  EXPECT_EQ(engine.Run(model, data, p.data(), FitSettings{}, hooks), FitOutcome::Singular);
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(p[1], 1.0);
  EXPECT_EQ(p[2], 4.0);
}

// A curved valley (Rosenbrock's) whose second entry is in units 1e10 times
// finer, as a height in counts is in its own: the loop's damping adds lambda
// to a diagonal of about 1e-19 there, and its trials moved that entry so
// little that the fit came to rest at chi-square 19 on the valley's floor,
// far from its minimum at 0.
class CountsValleyModel : public FitModel {
 public:
  static constexpr double kUnit = 1e10;
  int VariableCount() const override { return 2; }
  double ValueAndDerivatives(const double* p, int channel, double* d) override {
    d[1] = channel <= 5 ? -20.0 * p[1] : 1.0;
    d[2] = channel <= 5 ? 10.0 / kUnit : 0.0;
    return Value(p, channel);
  }
  double Value(const double* p, int channel) override {
    return channel <= 5 ? 10.0 * (p[2] / kUnit - p[1] * p[1]) : p[1];
  }
  void ApplyLimits(double*) override {}
};

struct CountsValley {
  CountsValleyModel model;
  std::vector<double> target{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  std::vector<double> sigma = std::vector<double>(11, 1.0), scale = std::vector<double>(3, -1.0);
  std::vector<double> p{0.0, -1.2, CountsValleyModel::kUnit};
  FitData data{target.data(), sigma.data(), 1, 10, scale.data(), 0, 1};
  LevenbergMarquardt engine{2, 10};
  FitOutcome Run(const FitHooks& hooks) {
    return engine.Run(model, data, p.data(), FitSettings{200, 2}, hooks);
  }
};

TEST(LevenbergMarquardtValley, ANarrowValleyInFineUnitsIsFollowedToItsMinimum) {
  CountsValley v;
  ASSERT_EQ(v.Run(FitHooks{}), FitOutcome::Finished);
  EXPECT_NEAR(v.p[1], 1.0, 1e-6);
  EXPECT_NEAR(v.p[2], CountsValleyModel::kUnit, 1e-6 * CountsValleyModel::kUnit);
  EXPECT_LT(v.engine.statistics.chiSquare, 1e-9);
}

// The steps that follow the valley are shown and read Esc as the loop's
// trials are (each with the trial count of the round, which they do not
// raise): Esc at the first of them ends the fit there, with no further step
// or round, on a set no worse than the round had reached. A window closed
// then ends it without storing.
TEST(LevenbergMarquardtValley, EscOrAClosedWindowStopsTheValleysStepsAtOnce) {
  for (const bool close : {false, true}) {
    CountsValley v;
    double lastCount = -1, reached = 0;
    int valleyTrials = 0, trialsAfter = 0, stores = 0;
    std::vector<double> stored;
    FitHooks hooks;
    hooks.afterTrial = [&](const double*, double count) {
      if (valleyTrials > 0) ++trialsAfter;
      if (count == lastCount && valleyTrials == 0) {
        ++valleyTrials;
        reached = v.engine.acceptedReducedChi2;
        return close ? 0 : 27;
      }
      lastCount = count;
      return 0;
    };
    hooks.windowClosed = [&] { return close && valleyTrials > 0; };
    hooks.roundEnd = [&](const double* q, const FitStatistics&) {
      ++stores;
      stored.assign(q, q + 3);
    };
    const FitOutcome outcome = v.Run(hooks);
    ASSERT_EQ(valleyTrials, 1) << close;
    EXPECT_EQ(trialsAfter, 0) << close;
    if (close) {
      EXPECT_EQ(outcome, FitOutcome::WindowClosed);
      EXPECT_EQ(stores, 0);
      continue;
    }
    EXPECT_EQ(outcome, FitOutcome::Finished);
    EXPECT_EQ(v.engine.round, 1);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(stored, v.p);
    EXPECT_LE(v.engine.statistics.unscaledReducedChiSquare, reached);
  }
}

TEST(LevenbergMarquardtFailures, ClosedWindowEndsFitWithoutStoring) {
  Problem problem(kDoublet);
  int stores = 0;
  FitHooks hooks;
  hooks.windowClosed = [] { return true; };
  hooks.roundEnd = [&](const double*, const FitStatistics&) { ++stores; };
  EXPECT_EQ(problem.Run(200, 2, hooks), FitOutcome::WindowClosed);
  EXPECT_EQ(stores, 0);
}

TEST(LevenbergMarquardtRounds, EvaluateOnlyMakesNoStep) {
  Problem problem(kTwoSinglets);
  const std::vector<double> start = problem.p;
  FitHooks hooks;
  hooks.startQuestion = [](const double*) { return false; };
  int stores = 0;
  hooks.roundEnd = [&](const double*, const FitStatistics&) { ++stores; };
  EXPECT_EQ(problem.Run(2, 2, hooks), FitOutcome::EvaluatedOnly);
  EXPECT_EQ(problem.p, start);
  EXPECT_EQ(stores, 1);
}

TEST(LevenbergMarquardtSystem, FixedVariablesDoNotMove) {
  Problem problem(kDoublet);
  const std::vector<double> start = problem.p;
  problem.Run(200, 2);
  for (int k = 1; k <= problem.P; ++k) {
    if (problem.scale[k] == 0.0) {
      EXPECT_EQ(problem.p[k], start[k]) << "entry " << k;
    }
  }
}

TEST(GaussLorentzLimits, LinkedPartnerEntriesFollowFirstPeakAndRatiosStayInRange) {
  const int P = 26;
  std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(P + 1, -1.0), p(P + 1, 0.0);
  GaussLorentzFitModel model(2, true, false, 100, 1, 100, 0.5);
  for (int k : {12, 14, 16, 18, 20}) scale[k] = 1.0;  // peak 2's partner entries linked
  model.SetLimits(lower.data(), upper.data(), scale.data());
  const double first[10] = {100, 0.5, 0.8, 1.5, 30, 10, 3, 1.2, 0.01, 2};
  const double second[10] = {-5, -0.3, 0.5, 0.7, 60, 4, -2, -1, 0.02, 3};
  std::copy(first, first + 10, p.begin() + 1);
  std::copy(second, second + 10, p.begin() + 11);
  model.ApplyLimits(p.data());
  EXPECT_EQ(p[11], 1e-4);            // negative height
  EXPECT_DOUBLE_EQ(p[4], 1.0 / 0.8);  // share x ratio above 1
  EXPECT_EQ(p[17], 1e-4);            // negative width
  for (int offset : {1, 3, 5, 7, 9}) EXPECT_EQ(p[11 + offset], p[1 + offset]) << offset;
}

// A negative partner width ratio comes back with its partner 1e-4 of a
// channel wide, in both tables; a narrow positive one stays, the step knows
// its room down to that floor (a later peak of a relative table has its
// width ratio times peak 1's width), and a fixed ratio is left alone.
TEST(GaussLorentzLimits, APartnerWidthRatioKeepsItsFloorAndNoMore) {
  const int P = 26;
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative" : "independent");
    std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(P + 1, -1.0), p(P + 1, 0.0);
    scale[18] = 0.0;  // peak 2's partner width ratio fixed
    std::unique_ptr<FitModel> model;
    if (relative) {
      model = std::make_unique<GaussLorentzRelativeFitModel>(2, true, false, 100, 1, 100, 0.5);
    } else {
      model = std::make_unique<GaussLorentzFitModel>(2, true, false, 100, 1, 100, 0.5);
    }
    model->SetLimits(lower.data(), upper.data(), scale.data());
    const double first[10] = {100, 0.5, 0.3, 1, 30, 10, 4, -1, 0, 1};
    const double second[10] = {relative ? 0.5 : 50, 0.5, 0.3, 1, relative ? 30.0 : 60.0, 10, relative ? 0.5 : 2,
                               1e-6, 0, 1};
    std::copy(first, first + 10, p.begin() + 1);
    std::copy(second, second + 10, p.begin() + 11);
    model->ApplyLimits(p.data());
    EXPECT_DOUBLE_EQ(p[7] * p[8], 1e-4);  // negative ratio: the partner on its floor
    EXPECT_EQ(p[18], 1e-6);              // a fixed ratio as set
    p[8] = 2.8e-5;
    model->ApplyLimits(p.data());
    EXPECT_EQ(p[8], 2.8e-5);  // a narrow partner stays
    p[8] = 0.3;
    EXPECT_DOUBLE_EQ(model->RoomToLimit(p.data(), 8, false), 0.3 - 1e-4 / 4);
    EXPECT_TRUE(std::isinf(model->RoomToLimit(p.data(), 8, true)));
  }
}

// A partner ratio linked to peak 1's keeps the limits its own peak puts on
// the partner too, and still equals its source: the peak's own entry yields
// (a Gauss-Lorentz partner share within 1, a Doniach-Sunjic partner Gaussian
// half a channel wide at least and partner asymmetry at most 0.5), whether
// the source is free or fixed. (The copy used to be taken after the limits:
// doublet 2's partner share ended at 1.0015.)
TEST(PeakModelLimits, ALinkedRatioKeepsItsOwnPeaksPartnerLimits) {
  struct Case {
    const char* what;
    std::unique_ptr<FitModel> model;
    double first[10], second[10];
    // Whether the limits of peak 2's partner hold at p.
    bool (*holds)(const std::vector<double>& p);
  };
  auto gl = [](bool relative) -> std::unique_ptr<FitModel> {
    if (relative) return std::make_unique<GaussLorentzRelativeFitModel>(2, true, false, 100, 1, 100, 0.5);
    return std::make_unique<GaussLorentzFitModel>(2, true, false, 100, 1, 100, 0.5);
  };
  auto ds = [](bool relative) -> std::unique_ptr<FitModel> {
    if (relative) return std::make_unique<DoniachSunjicRelativeFitModel>(2, true, false, 100, 1, 100, 0.5);
    return std::make_unique<DoniachSunjicFitModel>(2, true, false, 100, 1, 100, 0.5);
  };
  constexpr double kRounding = 1e-12;
  Case cases[] = {
      {"Gauss-Lorentz", gl(false), {100, 0.5, 0.4, 2.4, 30, 10, 3, 1.2, 0, 1},
       {100, 0.5, 0.8, 2.4, 60, 10, 3, 1.2, 0, 1},
       [](const std::vector<double>& p) { return p[13] * p[14] <= 1 + kRounding; }},
      {"Gauss-Lorentz relative", gl(true), {100, 0.5, 0.4, 2.4, 30, 10, 3, 1.2, 0, 1},
       {0.5, 0.5, 1.5, 2.4, 30, 10, 1, 1.2, 0, 1},
       [](const std::vector<double>& p) { return p[3] * p[13] * p[14] <= 1 + kRounding; }},
      {"Doniach-Sunjic", ds(false), {100, 0.5, 2, 0.3, 30, 10, 3, 1.2, 0.1, 4},
       {100, 0.5, 1, 0.3, 60, 10, 3, 1.2, 0.2, 4},
       [](const std::vector<double>& p) {
         return p[13] * p[14] >= 0.5 - kRounding && p[19] * p[20] <= 0.5 + kRounding;
       }},
      {"Doniach-Sunjic relative", ds(true), {100, 0.5, 2, 0.3, 30, 10, 3, 1.2, 0.1, 4},
       {0.5, 0.5, 1, 0.3, 30, 10, 1, 1.2, 2, 4},
       [](const std::vector<double>& p) { return p[9] * p[19] * p[20] <= 0.5 + kRounding; }},
  };
  for (Case& c : cases) {
    for (bool sourcesFixed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sourcesFixed ? ", sources fixed" : ""));
      std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(27, -1.0), p(27, 0.0);
      for (int k = 12; k <= 20; k += 2) scale[k] = 1.0;  // peak 2's partners linked
      if (sourcesFixed) {
        for (int k = 2; k <= 10; k += 2) scale[k] = 0.0;
      }
      c.model->SetLimits(lower.data(), upper.data(), scale.data());
      std::copy(c.first, c.first + 10, p.begin() + 1);
      std::copy(c.second, c.second + 10, p.begin() + 11);
      ASSERT_FALSE(c.holds(p)) << "the case puts the linked partner beyond its limit";
      c.model->ApplyLimits(p.data());
      for (int offset : {1, 3, 5, 7, 9}) EXPECT_EQ(p[11 + offset], p[1 + offset]) << offset;
      EXPECT_TRUE(c.holds(p));
      // A fixed source keeps its value.
      if (sourcesFixed) {
        EXPECT_EQ(p[4], c.first[3]);
      }
    }
  }
}

}  // namespace
}  // namespace sorvan

namespace sorvan {
namespace {

// A model whose value does not depend on its variable: every trial leaves
// chi-square exactly as it was.
class FlatModel : public FitModel {
 public:
  int VariableCount() const override { return 1; }
  double ValueAndDerivatives(const double*, int, double* d) override {
    d[1] = 1.0;
    return 1.0;
  }
  double Value(const double*, int) override { return 1.0; }
  void ApplyLimits(double*) override {}
};

TEST(LevenbergMarquardtRounds, EqualChiSquareAcceptedOnlyByAnalyticFits) {
  struct Case {
    bool onlySmaller;
    int acceptedSteps;
  } cases[] = {{false, 2}, {true, 0}};
  for (const Case& c : cases) {
    FlatModel model;
    std::vector<double> target(11, 3.0), sigma(11, 1.0), scale(2, -1.0), p = {0.0, 5.0};
    FitData data{target.data(), sigma.data(), 1, 10, scale.data(), 0, 1};
    LevenbergMarquardt engine(1, 10);
    FitSettings settings{2, 2, c.onlySmaller};
    EXPECT_EQ(engine.Run(model, data, p.data(), settings, FitHooks{}), FitOutcome::Finished);
    EXPECT_EQ(engine.acceptedSteps, c.acceptedSteps) << c.onlySmaller;
    if (c.onlySmaller) {
      EXPECT_GT(engine.rejectedTrials, 0);
    }
  }
}

}  // namespace
}  // namespace sorvan

namespace sorvan {
namespace {

// The system the iteration builds is the linearisation of the model as it is
// evaluated after a step: every column of the gradient and the normal matrix
// matches the central differences of the whole model, each side taken through
// the limit rules, which give a linked partner entry of peak 2 the value of
// peak 1's. A linked entry so has no column of its own, and its source's
// column holds both peaks' derivatives (none when the source is fixed, as
// the shipped defaults leave it).
// Two doublets of model M over `points` channels of 0.2 eV.
template <class M, bool kBackgroundFitted>
std::unique_ptr<FitModel> TwoDoublets(int points) {
  return std::make_unique<M>(2, true, kBackgroundFitted, points, 1, points, 0.2);
}

TEST(LevenbergMarquardtSystem, IsTheLinearisationOfTheModelAsEvaluated) {
  const int n = 160, P = 26;
  struct Case {
    const char* what;
    std::unique_ptr<FitModel> (*make)(int points);
    std::vector<double> p;  // element 0 unused
    bool sourcesFixed;
    double tolerance;  // relative to the size of the column
  };
  // Peak 2's partner entries equal peak 1's, as the limits leave them.
  const std::vector<double> independent = {0,                                                //
                                           1000, 0.5, 0.3, 1.2, 50, 15, 4, 1.3, 0.01, 1.5,  //
                                           600,  0.5, 0.5, 1.2, 90, 15, 5, 1.3, 0.02, 1.5,  //
                                           0,    0,   0,   0,   0,  0};
  // A, B, C, D, E (Shirley) and F of a fitted background.
  const double terms[6] = {120, 0.3, 0, 0, 0.02, 0};
  std::vector<double> onShirley = independent;
  std::copy(terms, terms + 6, onShirley.begin() + 21);
  // Peak 2 as ratios and an offset to peak 1.
  const double secondRelative[10] = {0.6, 0.5, 1.6, 1.2, 35, 15, 1.25, 1.3, 2.0, 1.5};
  std::vector<double> relative = independent;
  std::copy(secondRelative, secondRelative + 10, relative.begin() + 11);
  const std::vector<double> doniachSunjic = {0,                                                //
                                             1000, 0.5, 2.5, 1.2, 50, 15, 3, 1.3, 0.1, 1.5,  //
                                             600,  0.5, 3.0, 1.2, 90, 15, 3, 1.3, 0.1, 1.5,  //
                                             0,    0,   0,   0,   0,  0};
  const Case cases[] = {
      {"Gauss-Lorentz doublets", TwoDoublets<GaussLorentzFitModel, false>, independent, false,
       1e-6},
      {"Gauss-Lorentz doublets, the linked entries' sources fixed",
       TwoDoublets<GaussLorentzFitModel, false>, independent, true, 1e-6},
      {"Gauss-Lorentz doublets on a fitted background", TwoDoublets<GaussLorentzFitModel, true>,
       onShirley, false, 1e-6},
      {"Gauss-Lorentz doublets relative to the first",
       TwoDoublets<GaussLorentzRelativeFitModel, false>, relative, false, 1e-6},
      // Its own derivatives are forward differences with a step of 1e-4 of
      // the value.
      {"Doniach-Sunjic doublets", TwoDoublets<DoniachSunjicFitModel, false>, doniachSunjic, false,
       5e-3},
  };
  for (const Case& c : cases) {
    std::vector<double> lower(21, -1e30), upper(21, 1e30), scale(P + 1, -1.0);
    for (int k = 12; k <= 20; k += 2) scale[k] = 1.0;  // linked to peak 1's
    if (c.sourcesFixed) {
      for (int k = 2; k <= 10; k += 2) scale[k] = 0.0;
    }
    std::unique_ptr<FitModel> model = c.make(n);
    model->SetLimits(lower.data(), upper.data(), scale.data());
    model->SetTailUsed(false);
    std::vector<double> p = c.p;
    auto curve = [&](std::vector<double> q) {
      model->ApplyLimits(q.data());
      model->PrepareTrial(q.data());
      std::vector<double> values(n + 1);
      for (int x = 1; x <= n; ++x) values[x] = model->Value(q.data(), x);
      return values;
    };
    // A target off the model, so that the gradient is not zero.
    const std::vector<double> at = curve(p);
    std::vector<double> target(n + 1), sigma(n + 1);
    for (int x = 1; x <= n; ++x) {
      target[x] = at[x] * (1.0 + 0.05 * std::sin(0.3 * x)) + 20;
      sigma[x] = std::sqrt(target[x]);
    }
    FitData data{target.data(), sigma.data(), 1, n, scale.data(), 0, 1};
    LevenbergMarquardt engine(P, n);
    engine.BuildSystem(*model, data, p.data());
    // Central differences of the whole model, weighted as the system is.
    std::vector<std::vector<double>> column(P + 1, std::vector<double>(n + 1, 0.0));
    for (int k = 1; k <= P; ++k) {
      if (scale[k] == 0.0) continue;
      const double h = 1e-6 * std::max(std::fabs(p[k]), 1e-2);
      std::vector<double> up = p, down = p;
      up[k] += h;
      down[k] -= h;
      const std::vector<double> plus = curve(up), minus = curve(down);
      for (int x = 1; x <= n; ++x) column[k][x] = (plus[x] - minus[x]) / (2 * h) / sigma[x];
    }
    auto dot = [&](const std::vector<double>& a, const std::vector<double>& b) {
      double sum = 0;
      for (int x = 1; x <= n; ++x) sum += a[x] * b[x];
      return sum;
    };
    std::vector<double> residual(n + 1);
    for (int x = 1; x <= n; ++x) residual[x] = (at[x] - target[x]) / sigma[x];
    const std::vector<double>& normal = engine.NormalMatrixSaved();
    for (int k = 1; k <= P; ++k) {
      const double size = std::sqrt(dot(column[k], column[k]));
      EXPECT_NEAR(engine.Gradient()[k], dot(column[k], residual),
                  c.tolerance * size * std::sqrt(dot(residual, residual)) + 1e-12)
          << c.what << ": gradient entry " << k;
      for (int j = 1; j <= k; ++j) {
        const double expected = dot(column[k], column[j]);
        EXPECT_NEAR(normal[PackedIndex(k, j)], expected,
                    c.tolerance * size * std::sqrt(dot(column[j], column[j])) + 1e-12)
            << c.what << ": normal matrix (" << k << ", " << j << ")";
      }
    }
  }
}

}  // namespace
}  // namespace sorvan
