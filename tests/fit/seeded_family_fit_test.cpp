// Seeded families of peak fits judged at their ends by an independent solver:
// tools/fit_ends_judge.py writes the cases (counts, start, scales, limits in
// the fit-vector layout; Doniach-Sunjic fits with the background fitted,
// doublets, peaks relative to the first and relative doublets of both
// shapes), runs this test on them and polishes every end the fit writes with
// a bounded solver from that end. Each case is fitted as the window's fit
// runs it (two rounds of up to 200 trials, its line shape's model and limits)
// and Fit again is pressed three times, each press a new run from where the
// last one ended, as the finished page's Fit again starts one. The CTest test
// fit_ends_judged runs a family so; run alone, without the script's files,
// this test has nothing to do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"

namespace sorvan {
namespace {

constexpr int kPresses = 3;

struct FamilyCase {
  int number = 0, shape = 0, peaks = 0, points = 0;
  bool relative = false, doublet = false, background = false, tail = false;
  double step = 0;
  std::vector<double> counts, p, scale, lower, upper;  // p and scale 1..P, limits 1..N
};

bool ReadCase(std::istream& in, FamilyCase* c) {
  std::string word;
  if (!(in >> word) || word != "case") return false;
  int relative = 0, doublet = 0, background = 0, tail = 0;
  in >> c->number >> c->shape >> relative >> doublet >> background >> tail >> c->peaks >> c->points >> c->step;
  c->relative = relative, c->doublet = doublet, c->background = background, c->tail = tail;
  const int N = 10 * c->peaks, P = N + 6;
  auto read = [&in](std::vector<double>& v, int count) {
    v.assign(count + 1, 0.0);
    for (int i = 1; i <= count; ++i) in >> v[i];
  };
  read(c->counts, c->points);
  read(c->p, P);
  read(c->scale, P);
  read(c->lower, N);
  read(c->upper, N);
  return static_cast<bool>(in);
}

std::unique_ptr<PeakFitModel> ModelOf(const FamilyCase& c) {
  const int n = c.points;
  if (c.shape == 1) {
    if (c.relative) {
      return std::make_unique<DoniachSunjicRelativeFitModel>(c.peaks, c.doublet, c.background, n, 1, n, c.step);
    }
    return std::make_unique<DoniachSunjicFitModel>(c.peaks, c.doublet, c.background, n, 1, n, c.step);
  }
  if (c.relative) {
    return std::make_unique<GaussLorentzRelativeFitModel>(c.peaks, c.doublet, c.background, n, 1, n, c.step);
  }
  return std::make_unique<GaussLorentzFitModel>(c.peaks, c.doublet, c.background, n, 1, n, c.step);
}

TEST(SeededFitFamily, FitsEachCaseAndPressesFitAgainWritingTheEnds) {
  const char* casesPath = std::getenv("SORVAN_FIT_CASES");
  const char* endsPath = std::getenv("SORVAN_FIT_ENDS");
  if (casesPath == nullptr || endsPath == nullptr) {
    GTEST_SKIP() << "run by tools/fit_ends_judge.py, which writes the cases and judges the ends";
  }
  std::ifstream in(casesPath);
  ASSERT_TRUE(in) << casesPath;
  std::FILE* out = std::fopen(endsPath, "w");
  ASSERT_NE(out, nullptr) << endsPath;
  FamilyCase c;
  int cases = 0;
  while (ReadCase(in, &c)) {
    ++cases;
    const int n = c.points, N = 10 * c.peaks, P = N + 6;
    std::vector<double> target(n + 1), sigma(n + 1);
    for (int x = 1; x <= n; ++x) {
      target[x] = c.counts[x];
      sigma[x] = std::sqrt(target[x] <= 0 ? 1e-8 : target[x]);
    }
    double degrees = c.doublet ? N : N / 2.0;
    if (c.background) {
      for (int k = N + 1; k <= P; ++k) degrees += std::fabs(c.scale[k]);
    }
    std::vector<double> p = c.p;
    for (int press = 0; press <= kPresses; ++press) {
      std::unique_ptr<PeakFitModel> model = ModelOf(c);
      model->SetLimits(c.lower.data(), c.upper.data(), c.scale.data());
      model->SetTailUsed(c.tail);
      FitData data{target.data(), sigma.data(), 1, n, c.scale.data(), degrees, 1};
      FitSettings settings{200, 2, c.shape == 1};
      LevenbergMarquardt engine(P, n);
      engine.Run(*model, data, p.data(), settings, FitHooks{});
      const double chi2 = engine.Evaluate(*model, data, p.data()).chiSquare;
      std::fprintf(out, "end %d %d %.17g", c.number, press, chi2);
      for (int k = 1; k <= P; ++k) std::fprintf(out, " %.17g", p[k]);
      std::fprintf(out, "\n");
      std::fflush(out);
    }
  }
  std::fclose(out);
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace sorvan
