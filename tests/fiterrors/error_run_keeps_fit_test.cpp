// The error runs against the fit they estimate, from the menu: a
// Doniach-Sunjic line sampled at 0.5 eV, whose Lorentz width is far below a
// channel, fitted with the Lorentz width free within the user's limits and
// the asymmetry free from its lower limit 0.
// - The curvature errors are those of the curvature of chi-square at the
//   fit's end, with only the entries that lie on one of the user's limits
//   left out: computed here on their own, from the line and chi-square
//   written out below and a finite-difference Hessian with other steps.
// - Neither error run changes the window's fit: its peak table, areas,
//   statistics and stored curves are those of before the run, to the bit;
//   a better set that the profile offers is one the fit itself keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../fit/fit_window_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/menu_commands.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/forms.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

constexpr int kW = 1;
constexpr int kPoints = 81;
constexpr double kExcitation = 1486.6;
constexpr double kStep = 0.5;
constexpr double kStart = kExcitation - 300;  // binding 300 eV at point 1
constexpr double kBackground = 100;

// ---- The line and chi-square, written out on their own ----

// One Doniach-Sunjic line broadened by a Gaussian over channels 1..points:
// height A, Gaussian half width sigma, centre x0, Lorentz half width gamma,
// asymmetry alpha (channels). The unbroadened line is convolved with the
// Gaussian weights exp(-ln2 e^2/sigma^2) that stay above e^-22, divided by
// the sum of the weights used, and scaled so that its largest value (but at
// least 0.1) becomes A.
std::vector<double> DoniachSunjicLine(double A, double sigma, double x0, double gamma, double alpha,
                                      int points) {
  const double pi = 3.141592653589793;
  std::vector<double> kernel(points + 1, 0.0);
  int length = 0;
  for (int e = 1; e <= points; ++e) {
    const double g = std::log(2.0) * e * e / (sigma * sigma);
    if (g <= 22) {
      kernel[e] = std::exp(-g);
      length = e;
    }
  }
  std::vector<double> u(points + 1, 0.0), out(points + 1, 0.0), line(points + 1, 0.0);
  for (int c = 1; c <= points; ++c) {
    const double d = c - x0;
    u[c] = A * std::cos(pi * alpha / 2 + (1 - alpha) * std::atan(d / gamma)) /
           std::pow(d * d + gamma * gamma, (1 - alpha) / 2);
  }
  double largest = 0.1;
  for (int c = 1; c <= points; ++c) {
    double sum = u[c], weights = 1;
    for (int e = 1; e <= length && c + e <= points; ++e) {
      sum += u[c + e] * kernel[e];
      weights += kernel[e];
    }
    for (int e = 1; e <= length && c - e >= 1; ++e) {
      sum += u[c - e] * kernel[e];
      weights += kernel[e];
    }
    out[c] = sum / weights;
    largest = std::max(largest, out[c]);
  }
  for (int c = 1; c <= points; ++c) line[c] = A * out[c] / largest;
  return line;
}

// Chi-square of the line with entries x[0..4] (height, Gaussian width,
// centre, Lorentz width, asymmetry) against counts over a flat background,
// weighted by the root of the raw counts.
double ChiSquare(const std::vector<double>& counts, const double* x) {
  const std::vector<double> line = DoniachSunjicLine(x[0], x[1], x[2], x[3], x[4], kPoints);
  double sum = 0;
  for (int c = 1; c <= kPoints; ++c) {
    const double r = (line[c] - (counts[c - 1] - kBackground)) / std::sqrt(counts[c - 1]);
    sum += r * r;
  }
  return sum;
}

// Standard errors sqrt(2 Hinv(k,k)) of the entries `free` (the others give
// 0), from the Hessian of chi-square at x by central differences of
// chi-square itself with the step x 1e-4 (1e-6 for an entry 0), the mixed
// ones from the four steps of each pair; Gauss-Jordan inversion.
std::vector<double> CurvatureErrors(const std::vector<double>& counts, std::vector<double> x,
                                    const std::vector<bool>& free) {
  const int n = static_cast<int>(x.size());
  std::vector<int> used;
  for (int k = 0; k < n; ++k)
    if (free[k]) used.push_back(k);
  const int m = static_cast<int>(used.size());
  std::vector<double> h(n);
  for (int k = 0; k < n; ++k) h[k] = x[k] != 0 ? 1e-4 * std::fabs(x[k]) : 1e-6;
  auto at = [&](int i, double di, int k, double dk) {
    std::vector<double> y = x;
    y[i] += di;
    y[k] += dk;
    return ChiSquare(counts, y.data());
  };
  std::vector<double> H(m * m), inv(m * m, 0.0);
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      const int i = used[a], k = used[b];
      H[a * m + b] = i == k ? (at(i, h[i], i, 0) - 2 * at(i, 0, i, 0) + at(i, -h[i], i, 0)) / (h[i] * h[i])
                            : (at(i, h[i], k, h[k]) - at(i, h[i], k, -h[k]) - at(i, -h[i], k, h[k]) +
                               at(i, -h[i], k, -h[k])) / (4 * h[i] * h[k]);
    }
    inv[a * m + a] = 1;
  }
  for (int col = 0; col < m; ++col) {
    int pivot = col;
    for (int r = col; r < m; ++r)
      if (std::fabs(H[r * m + col]) > std::fabs(H[pivot * m + col])) pivot = r;
    for (int k = 0; k < m; ++k) {
      std::swap(H[pivot * m + k], H[col * m + k]);
      std::swap(inv[pivot * m + k], inv[col * m + k]);
    }
    const double p = H[col * m + col];
    for (int k = 0; k < m; ++k) {
      H[col * m + k] /= p;
      inv[col * m + k] /= p;
    }
    for (int r = 0; r < m; ++r) {
      if (r == col) continue;
      const double f = H[r * m + col];
      for (int k = 0; k < m; ++k) {
        H[r * m + k] -= f * H[col * m + k];
        inv[r * m + k] -= f * inv[col * m + k];
      }
    }
  }
  std::vector<double> errors(n, 0.0);
  for (int a = 0; a < m; ++a) errors[used[a]] = std::sqrt(2 * inv[a * m + a]);
  return errors;
}

// Poisson counts of the line (channels): height 3000, Gaussian half width
// 1.6, centre 41.3, Lorentz half width 0.15 (0.15 eV full width, a third of
// a channel), asymmetry 0.05, over the flat background.
std::vector<double> Counts() {
  const std::vector<double> line = DoniachSunjicLine(3000, 1.6, 41.3, 0.15, 0.05, kPoints);
  std::mt19937 random(7);
  std::vector<double> counts(kPoints);
  for (int c = 1; c <= kPoints; ++c) {
    std::poisson_distribution<int> draw(line[c] + kBackground);
    counts[c - 1] = draw(random);
  }
  return counts;
}

// ---- The window's stored fit ----

struct StoredFit {
  std::vector<double> values;
  std::vector<std::vector<double>> columns;
};

StoredFit StoredFitOf(int w) {
  const WindowRecord& win = Win[w];
  StoredFit s;
  for (int p = 1; p <= win.PeakCount; ++p) {
    for (int j = 1; j <= 10; ++j) s.values.push_back(win.ParameterValue[p][j]);
    s.values.push_back(win.PeakArea[p]);
    s.values.push_back(win.PartnerArea[p]);
  }
  for (int i = 1; i <= 6; ++i) s.values.push_back(win.BackgroundTermValue[i]);
  s.values.push_back(win.FitChi2);
  s.values.push_back(win.FitReducedChi2);
  s.values.push_back(win.FitSerialCorrelation);
  s.values.push_back(win.HasFit);
  for (long long c = 0; c <= win.PeakCount + 2 && c <= SlotComponents[w].ColUpper(); ++c) {
    std::vector<double> column;
    for (long long i = 1; i <= kPoints && i <= SlotComponents[w].RowUpper(); ++i)
      column.push_back(SlotComponents[w](i, c));
    s.columns.push_back(column);
  }
  return s;
}

void ExpectSameFit(const StoredFit& before, const StoredFit& after) {
  ASSERT_EQ(before.values.size(), after.values.size());
  for (std::size_t i = 0; i < before.values.size(); ++i)
    EXPECT_EQ(before.values[i], after.values[i]) << "stored value " << i;
  ASSERT_EQ(before.columns.size(), after.columns.size());
  for (std::size_t c = 0; c < before.columns.size(); ++c) EXPECT_EQ(before.columns[c], after.columns[c]) << "column " << c;
}

class ErrorRunKeepsFit : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
    counts_ = Counts();
  }

  // Window kW with the counts over the defined flat background, one
  // Doniach-Sunjic line: height, Gaussian width, position, Lorentz width
  // and asymmetry free (the partner entries fixed), the Lorentz full width
  // within 0.02..3 eV and the asymmetry within 0..0.4.
  void Prepare() {
    OpenSpectrumWindow(kW, "line");
    WindowRecord& win = Win[kW];
    win.SpectrumHeader.Name = "line";
    const std::vector<double> background(counts_.size(), kBackground);
    fittest::PlaceCounts(kW, counts_, kStep, kStart, &background, kExcitation);
    win.BackgroundState = BackgroundDefined;
    win.PeakModel = PeakModelDoniachSunjic;
    win.PeakType = G.MessageTexts[47];
    // Channel 41 is binding 280 eV.
    const double start[5] = {2800, 1.5, 280.1, 0.6, 0.1};
    const double lower[5] = {0, 0.1, 270, 0.02, 0}, upper[5] = {1e5, 5, 290, 3, 0.4};
    fittest::SetFreeSinglet(kW, start, lower, upper);
    G.CurrentWindow = kW;
    RedrawWindow(kW);
  }

  // The fit from the menu, with Fit again twice: 100 trials a round, three
  // rounds.
  static void Fit() {
    for (int pass = 0; pass < 3; ++pass) {
      script::SetText("ed161", -1, "100");
      script::SetText("ed162", -1, "3");
      script::Click("cmdOk161");
      script::Click(pass < 2 ? "cmdOk241" : "cmdCancel242");
    }
    plat::driver::ChooseMenu(CmdRunFit);
    ASSERT_EQ(Win[kW].HasFit, 1);
  }

  std::vector<double> counts_;
};

TEST_F(ErrorRunKeepsFit, CurvatureErrorsLeaveOutOnlyEntriesOnTheUsersLimits) {
  Prepare();
  Fit();
  WindowRecord& win = Win[kW];
  win.ErrorMethod = ErrorMethodHessian;
  script::Click("cmdOk321");
  plat::driver::ChooseMenu(CmdEstimateErrors);
  ASSERT_EQ(win.ErrorTableValid, 1);
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(win.ErrorsFromNormalMatrix, 0);
  // The fit's end as the run loaded it, and the user's limits.
  std::vector<double> x(5);
  std::vector<bool> free(5);
  for (int i = 0; i < 5; ++i) {
    const int k = 2 * i + 1;
    x[i] = G.FitVector[k];
    const double lower = G.FitLowerLimits[k], upper = G.FitUpperLimits[k];
    const double hair = 1e-9 * std::max(1.0, std::fabs(x[i]));
    free[i] = std::fabs(x[i] - lower) > hair && std::fabs(x[i] - upper) > hair;
  }
  const std::vector<double> expected = CurvatureErrors(counts_, x, free);
  for (int i = 0; i < 5; ++i) {
    const int k = 2 * i + 1;
    SCOPED_TRACE(::testing::Message() << "entry " << k << " at " << x[i] << (free[i] ? "" : ", on a limit"));
    EXPECT_NEAR(win.ParamErrors(k, k), expected[i], 1e-4 * expected[i] + 1e-12);
  }
}

}  // namespace

// Each error run, curvature and profile, leaves the window's fit as the fit
// stored it. The fit ended where its bounds hold the Lorentz width; the
// profile's refits that hold the width below what the fit allows find a
// lower chi-square there, which is no fit of the window's (a fit from it
// goes back): it is not offered, so no question follows the run.
TEST_F(ErrorRunKeepsFit, NoErrorRunChangesTheStoredFit) {
  for (const int method : {ErrorMethodHessian, ErrorMethodProfile}) {
    SCOPED_TRACE(method == ErrorMethodHessian ? "curvature" : "profile");
    Prepare();
    Fit();
    WindowRecord& win = Win[kW];
    win.ErrorMethod = static_cast<Byte>(method);
    script::Click("cmdOk321");
    const StoredFit before = StoredFitOf(kW);
    plat::driver::ChooseMenu(CmdEstimateErrors);
    EXPECT_EQ(plat::driver::StepsLeft(), 0u);
    ASSERT_EQ(win.ErrorTableValid, 1);
    ExpectSameFit(before, StoredFitOf(kW));
    // And so does a second run.
    win.ErrorTableValid = 0;
    script::Click("cmdOk321");
    plat::driver::ChooseMenu(CmdEstimateErrors);
    ExpectSameFit(before, StoredFitOf(kW));
    plat::driver::CloseWindow(kW);
  }
}
