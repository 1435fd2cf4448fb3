// Fits from the menu whose ends reach the user's limits or lie where a hold
// of the fit's own would keep them from: Doniach-Sunjic Lorentz widths whose
// limits lie below half a channel (at 0.1 and 0.5 eV steps), a doublet
// partner whose centre lies beyond the last channel with its splitting free
// (both shapes), an equal-width Gauss-Lorentz doublet sampled coarser than
// its width with its width ratio free. Each spectrum is drawn from the line
// formulas with known lines and seeded Gaussian noise of the counts' size
// (a constant background of 200 counts fitted with them), and fitted twice
// from one start near the truth: once with the entry free, once with it held
// at the truth. Free, the fit could stay where the held fit ends, so after
// the fit and three presses of Fit again it must end no higher than the
// held fit (to 1 %), and no main entry may end outside the user's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "menu_fit_fixture.h"

namespace sorvan {
namespace {

using menufit::FamilyCase;

constexpr int kPoints = 200;
constexpr double kBackground = 200.0;
constexpr double kPi = 3.14159265358979323846;

// A line in channels: height, Gauss-Lorentz share or Gaussian half width,
// centre, (Lorentz) half width, asymmetry; a doublet's partner height
// ratio, splitting and width ratio (its shape and asymmetry those of the
// main line).
struct Line {
  double height, shape, centre, width, asymmetry;
  double ratio = 0, splitting = 0, widthRatio = 1;
};

// The Gauss-Lorentz product line, nothing where its exponent passes 22.
double GaussLorentz(double x, double height, double share, double centre, double width) {
  const double t2 = (x - centre) * (x - centre) / (width * width);
  const double exponent = (1 - share) * 0.6931 * t2;
  return exponent > 22 ? 0.0 : height / ((1 + share * t2) * std::exp(exponent));
}

// The Doniach-Sunjic line on channels 1..n, broadened by the Gaussian
// weights exp(-ln2 e^2 / s^2) of the offsets e while their exponent is at
// most `cut`, each point divided by the weights it used, and scaled so that
// its largest value is the height.
std::vector<double> DoniachSunjic(double height, double s, double centre, double g, double a, double cut) {
  std::vector<double> u(kPoints + 1), out(kPoints + 1, 0.0);
  for (int x = 1; x <= kPoints; ++x) {
    const double d = x - centre;
    u[x] = std::cos(kPi * a / 2 + (1 - a) * std::atan(d / g)) / std::pow(d * d + g * g, (1 - a) / 2);
  }
  double largest = 0;
  for (int x = 1; x <= kPoints; ++x) {
    double sum = 0, weights = 0;
    for (int y = 1; y <= kPoints; ++y) {
      const double e = y - x, exponent = std::log(2.0) * e * e / (s * s);
      if (exponent > cut) continue;
      sum += std::exp(-exponent) * u[y];
      weights += std::exp(-exponent);
    }
    out[x] = sum / weights;
    largest = std::max(largest, std::fabs(out[x]));
  }
  for (double& v : out) v *= height / largest;
  return out;
}

// A case of one line (a doublet when its partner height ratio is not 0) on
// 200 channels of `step` eV: the counts drawn from it with seeded noise;
// height, shape, centre, width and asymmetry (Doniach-Sunjic) free within
// `lower`..`upper`, a doublet's partner height ratio, splitting and width
// ratio free, the other partner ratios held at 1, the constant of the
// background free. The start is `start`.
FamilyCase Drawn(int shape, double step, const Line& truth, const Line& start, const double (&lower)[5],
                 const double (&upper)[5], unsigned seed) {
  FamilyCase c;
  c.shape = shape, c.peaks = 1, c.points = kPoints, c.step = step;
  c.doublet = truth.ratio != 0, c.background = true;
  std::vector<double> mean(kPoints + 1, kBackground);
  if (shape == 1) {
    const std::vector<double> main =
        DoniachSunjic(truth.height, truth.shape, truth.centre, truth.width, truth.asymmetry, 22);
    for (int x = 1; x <= kPoints; ++x) mean[x] += main[x];
    if (c.doublet) {
      const std::vector<double> partner =
          DoniachSunjic(truth.height * truth.ratio, truth.shape, truth.centre + truth.splitting,
                        truth.width * truth.widthRatio, truth.asymmetry, 10);
      for (int x = 1; x <= kPoints; ++x) mean[x] += partner[x];
    }
  } else {
    for (int x = 1; x <= kPoints; ++x) {
      mean[x] += GaussLorentz(x, truth.height, truth.shape, truth.centre, truth.width);
      if (c.doublet) {
        mean[x] += GaussLorentz(x, truth.height * truth.ratio, truth.shape, truth.centre + truth.splitting,
                                truth.width * truth.widthRatio);
      }
    }
  }
  // Gaussian noise of the counts' own size (Box-Muller on the standard's
  // fixed generator, so that every library draws the same counts).
  std::mt19937 draw(seed);
  auto uniform = [&draw] { return (draw() + 0.5) / 4294967296.0; };
  c.counts.assign(kPoints + 1, 0.0);
  for (int x = 1; x <= kPoints; ++x) {
    const double z = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * kPi * uniform());
    c.counts[x] = std::max(1.0, std::round(mean[x] + std::sqrt(mean[x]) * z));
  }
  c.p.assign(17, 0.0), c.scale.assign(17, 0.0), c.lower.assign(11, -1e30), c.upper.assign(11, 1e30);
  const double values[10] = {start.height, start.ratio, start.shape, 1, start.centre,
                             start.splitting, start.width, start.widthRatio, start.asymmetry, 1};
  for (int j = 0; j < 10; ++j) c.p[1 + j] = values[j];
  for (int j : {0, 2, 4, 6}) c.scale[1 + j] = -1;
  if (shape == 1) c.scale[9] = -1;
  if (c.doublet) {
    for (int j : {1, 5, 7}) c.scale[1 + j] = -1;
  } else {
    c.p[2] = 0, c.p[6] = 0, c.p[8] = 1;
  }
  for (int j = 0; j < 5; ++j) c.lower[1 + 2 * j] = lower[j], c.upper[1 + 2 * j] = upper[j];
  c.p[11] = 0.95 * kBackground, c.scale[11] = -1;
  return c;
}

// An end: chi-square after the fit and three presses of Fit again, the
// entries, and the main entries outside the limits the pages took.
struct End {
  double chi2 = 0;
  std::vector<double> p;
  std::string outside;
};

class FitWithinLimits : public menufit::MenuFitTest {
 protected:
  End Fit(const FamilyCase& c) {
    End end;
    FitFromTheMenu(c, 3, [&](int w, int press) {
      const auto [lower, upper] = LimitsOf(w, c);
      const std::vector<double> p = EndOf(w, c);
      for (int k = 1; k <= 10; k += 2) {
        if (c.scale[k] == 0.0) continue;
        const double slack = 1e-9 * std::max({upper[k] - lower[k], std::fabs(lower[k]), 1.0});
        if (p[k] < lower[k] - slack || p[k] > upper[k] + slack) {
          end.outside += " entry " + std::to_string(k) + " after press " + std::to_string(press) + " at " +
                         std::to_string(p[k]) + " outside " + std::to_string(lower[k]) + ".." +
                         std::to_string(upper[k]) + ";";
        }
      }
      end.chi2 = Win[w].FitChi2;
      end.p = p;
    });
    return end;
  }
};

struct LimitCase {
  const char* name;
  int shape;
  double step;
  Line truth, start;
  double lower[5], upper[5];  // height, shape, centre, width, asymmetry
  int entry;                  // the entry held at the truth in the second fit
};

// Half widths, centres and splittings in channels; at 0.1 eV a Lorentz
// half width of 0.3 channels is a FWHM of 0.06 eV, at 0.5 eV 0.05..0.4
// channels are 0.05..0.4 eV.
const LimitCase kCases[] = {
    {"Doniach-Sunjic Lorentz limits 0..0.06 eV at 0.1 eV steps", 1, 0.1,
     {20000, 3.0, 100.3, 0.15, 0.08}, {18000, 3.4, 100.25, 0.25, 0.05},
     {0, 0.5, 90, 0.0, 0.0}, {1e6, 15, 110, 0.3, 0.3}, 7},
    {"Doniach-Sunjic Lorentz limits 0.05..0.4 eV at 0.5 eV steps", 1, 0.5,
     {20000, 1.2, 100.3, 0.3, 0.08}, {18000, 1.4, 100.0, 0.2, 0.05},
     {0, 0.5, 95, 0.05, 0.0}, {1e6, 8, 105, 0.4, 0.3}, 7},
    {"Gauss-Lorentz partner beyond the last channel, splitting free", 0, 0.1,
     {20000, 0.3, 175.2, 6.0, 0, 0.5, 30.0, 1.0}, {18000, 0.35, 175.0, 6.5, 0, 0.45, 29.0, 1.0},
     {0, 0, 165, 1, 0}, {1e6, 1, 185, 20, 0}, 6},
    {"Doniach-Sunjic partner beyond the last channel, splitting free", 1, 0.1,
     {20000, 3.0, 175.2, 2.0, 0.08, 0.5, 30.0, 1.0}, {18000, 3.3, 175.0, 2.3, 0.05, 0.45, 29.0, 1.0},
     {0, 0.5, 165, 0, 0}, {1e6, 15, 185, 15, 0.3}, 6},
    {"Gauss-Lorentz doublet of equal widths coarser than a channel, width ratio free", 0, 1.0,
     {20000, 0.3, 100.4, 0.3, 0, 0.5, 7.3, 1.0}, {19000, 0.35, 100.3, 0.35, 0, 0.45, 7.2, 1.0},
     {0, 0, 97, 0.05, 0}, {1e6, 1, 103, 3, 0}, 8},
};

TEST_F(FitWithinLimits, EndsWithinTheLimitsNoHigherThanWithTheEntryHeldAtTheTruth) {
  unsigned seed = 7901;
  for (const LimitCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const FamilyCase free = Drawn(row.shape, row.step, row.truth, row.start, row.lower, row.upper, seed++);
    FamilyCase held = free;
    held.scale[row.entry] = 0;
    const double truth[10] = {row.truth.height, row.truth.ratio, row.truth.shape, 1, row.truth.centre,
                              row.truth.splitting, row.truth.width, row.truth.widthRatio, row.truth.asymmetry,
                              1};
    held.p[row.entry] = truth[row.entry - 1];
    const End loose = Fit(free);
    const End fixed = Fit(held);
    if (HasFatalFailure()) return;
    EXPECT_EQ(loose.outside, "");
    EXPECT_LE(loose.chi2, 1.01 * fixed.chi2)
        << "entry " << row.entry << " ends at " << loose.p[row.entry] << "; held at the truth "
        << truth[row.entry - 1] << " the fit ends at chi-square " << fixed.chi2;
  }
}

// A doublet loaded with one of its lines collapsed far below a channel,
// whose sampled curve is then the spike at its nearest channel whatever its
// width: its partner (width ratio 1e-5), or its main line (its width a
// ten-thousandth of the truth, the width ratio the inverse, so that the
// partner is as wide as it should be). The fit and three presses of Fit
// again find the collapsed line's width, ending no higher than the same fit
// started from the truth's widths (to 1 %), for both line shapes. A main
// line widened with its ratio left as it was took its partner ten thousand
// times wider with it, the widening was never taken, and the fit stayed with
// the spike.
TEST_F(FitWithinLimits, ACollapsedLineFindsItsWidth) {
  struct Row {
    const char* name;
    int shape;
    bool mainCollapsed;
    Line truth;
    double lower[5], upper[5];
    unsigned seed;
  };
  const Row rows[] = {
      {"Doniach-Sunjic partner", 1, false, {20000, 3.0, 90.3, 2.0, 0.08, 0.5, 30.0, 1.0}, {0, 0.5, 80, 0, 0},
       {1e6, 15, 100, 15, 0.3}, 7951},
      {"Gauss-Lorentz partner", 0, false, {20000, 0.3, 90.3, 6.0, 0, 0.5, 30.0, 1.0}, {0, 0, 80, 1, 0},
       {1e6, 1, 100, 20, 0}, 7952},
      {"Doniach-Sunjic main line", 1, true, {20000, 3.0, 90.3, 2.0, 0.08, 0.5, 30.0, 1.0}, {0, 0.5, 80, 0, 0},
       {1e6, 15, 100, 15, 0.3}, 7961},
      {"Gauss-Lorentz main line", 0, true, {20000, 0.3, 90.3, 6.0, 0, 0.5, 30.0, 1.0}, {0, 0, 80, 0, 0},
       {1e6, 1, 100, 20, 0}, 7962},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Line start = row.truth;
    start.height *= 0.9, start.centre -= 0.3, start.ratio = 0.45, start.splitting -= 0.5;
    if (!row.mainCollapsed) start.width *= 1.1;
    const FamilyCase wide = Drawn(row.shape, 0.1, row.truth, start, row.lower, row.upper, row.seed);
    FamilyCase collapsed = wide;
    if (row.mainCollapsed) {
      collapsed.p[7] = 1e-4 * row.truth.width;
      collapsed.p[8] = 1e4 * row.truth.widthRatio;
    } else {
      collapsed.p[8] = 1e-5;
    }
    const End fromWide = Fit(wide);
    const End fromCollapsed = Fit(collapsed);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fromCollapsed.outside, "");
    EXPECT_LE(fromCollapsed.chi2, 1.01 * fromWide.chi2)
        << "the width ends at " << fromCollapsed.p[7] << ", its ratio at " << fromCollapsed.p[8];
    if (!row.mainCollapsed) EXPECT_NEAR(fromCollapsed.p[8], row.truth.widthRatio, 0.2);
  }
}

// A recorded region: the Si 2p lines of a sample file (0.1 eV steps, about
// 130,000 counts at the top on a Shirley step from 20,000 to 10,500) fitted
// as a Doniach-Sunjic doublet (partner height ratio 0.5 and splitting 0.61 eV
// held, as the spin-orbit pair has them) with A and E of the background free,
// its Lorentz width free within 0..0.5 eV and once held at 0.02 eV. Free,
// the fit could stay where the held fit ends.
TEST_F(FitWithinLimits, RecordedRegionEndsNoHigherThanWithItsLorentzWidthHeld) {
  FamilyCase c;
  c.file = testsupport::SamplesDir() + "/vamas/binding-axis-lf.vms";
  if (!std::ifstream(c.file)) GTEST_SKIP() << "sample files not found below " << testsupport::SamplesDir();
  c.block = 2;
  c.shape = 1, c.peaks = 1, c.points = 151, c.step = 0.1, c.doublet = true, c.background = true;
  c.p.assign(17, 0.0), c.scale.assign(17, 0.0), c.lower.assign(11, -1e30), c.upper.assign(11, 1e30);
  // Height, ratio, Gaussian half width, its ratio, channel (binding energy
  // 100.4 eV), splitting (the partner 0.61 eV higher), Lorentz half width,
  // its ratio, asymmetry, its ratio; A and E.
  const double start[10] = {110000, 0.5, 4.0, 1, 97.0, -6.1, 0.1, 1, 0.05, 1};
  for (int j = 0; j < 10; ++j) c.p[1 + j] = start[j];
  for (int k : {1, 3, 5, 7, 9}) c.scale[k] = -1;
  const double lower[5] = {0, 0.5, 90, 0, 0}, upper[5] = {1e7, 15, 105, 2.5, 0.3};
  for (int j = 0; j < 5; ++j) c.lower[1 + 2 * j] = lower[j], c.upper[1 + 2 * j] = upper[j];
  c.p[11] = 10500, c.scale[11] = -1;
  c.p[15] = 0.004, c.scale[15] = -1;
  FamilyCase held = c;
  held.scale[7] = 0;  // at 0.02 eV FWHM, where the free width starts
  const End loose = Fit(c);
  const End fixed = Fit(held);
  if (HasFatalFailure()) return;
  std::printf("Si 2p: Lorentz width free ends at %.4f eV FWHM, chi-square %.1f; held at 0.02 eV %.1f\n",
              2 * loose.p[7] * 0.1, loose.chi2, fixed.chi2);
  EXPECT_EQ(loose.outside, "");
  EXPECT_LE(loose.chi2, 1.001 * fixed.chi2) << "the Lorentz width ends at " << 2 * loose.p[7] * 0.1 << " eV";
}

}  // namespace
}  // namespace sorvan
