// Two lines with the background fitted alongside (a constant, the Shirley
// step and the loss tail free), fitted from the menu as a user fits them: the
// spectrum imported from a VAMAS file, the start values, limits and
// background terms loaded from a parameter-set file (Fit > from parameter
// file), every page confirmed as it shows them, one run of 200 trials in two
// rounds. From starts with both lines off in position the fit must end no
// higher than an independent solver from the same start, with no line left
// on the floor of its height (tools/two_line_background_reference.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../import/vamas_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/model.h"
#include "core/store.h"
#include "platform/driver.h"
#include "support/test_support.h"

namespace sorvan {
namespace {

using testsupport::ExactText;

namespace script = plat::script;

#include "reference/two_line_background_reference.inc"

constexpr double kExcitation = 1486.6;
// Point 1 at 300 eV binding energy.
constexpr double kFirstBinding = 300.0;

class TwoLineFittedBackground : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
    importtest::FileSpec file;
    importtest::BlockSpec& block = file.blocks[0];
    block.start = kExcitation - kFirstBinding;
    block.increment = kTwoLineStep;
    block.excitation = kExcitation;
    block.values.assign(kTwoLineCounts, kTwoLineCounts + kTwoLinePoints);
    folder_->Write("two lines.vms", importtest::MakeVamas(file));
  }

  // The spectrum imported from the menu into a window of its own.
  int Import() { return ImportVamasBlock(folder_->Path("two lines.vms"), 0); }

  // Binding energy of a channel and full width at half maximum of a half
  // width in channels.
  static double Energy(double channel) { return kFirstBinding - (channel - 1) * kTwoLineStep; }
  static double Fwhm(double halfWidth) { return 2 * halfWidth * kTwoLineStep; }

  // A parameter set of the start: per line its height, share, position and
  // FWHM free within the reference's limits, the partner entries and the
  // asymmetry fixed at 0; the background's A0, E and F free, B, C and D
  // fixed at 0. Heights and A0 are written per second, as the files hold
  // them.
  std::string WriteParameterSet(int w, const TwoLineStart& s) const {
    const WindowRecord& win = Win[w];
    const double perSecond = win.SpectrumHeader.ScanCount * win.SpectrumHeader.DwellTime;
    std::string text = "Peak\r\n 502\r\n";
    auto row = [&text](double lower, double upper, double value, int fixed) {
      text += " " + ExactText(lower) + ", " + ExactText(upper) + ", " + ExactText(value) + ", " +
              std::to_string(fixed) + "\r\n";
    };
    for (int line = 0; line < 2; ++line) {
      const double* v = s.values + 4 * line;
      row(kTwoLineLower[0] / perSecond, kTwoLineUpper[0] / perSecond, v[0] / perSecond, 0);
      row(0, 0, 0, 1);
      row(kTwoLineLower[1], kTwoLineUpper[1], v[1], 0);
      row(0, 1, 0, 1);
      row(Energy(kTwoLineUpper[2]), Energy(kTwoLineLower[2]), Energy(v[2]), 0);
      row(Energy(kTwoLineUpper[2]), Energy(kTwoLineLower[2]), Energy(v[2]), 1);
      row(Fwhm(kTwoLineLower[3]), Fwhm(kTwoLineUpper[3]), Fwhm(v[3]), 0);
      row(0, 2, 1, 1);
      row(-0.1, 0.1, 0, 1);
      row(-0.1, 0.1, 0, 1);
    }
    const double terms[6] = {s.values[8] / perSecond, 0, 0, 0, s.values[9], s.values[10]};
    const int fixed[6] = {0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) text += " " + ExactText(terms[i]) + ", " + std::to_string(fixed[i]) + "\r\n";
    const std::string name = "start " + std::to_string(s.number) + ".par";
    folder_->Write(name, text);
    return folder_->Path(name);
  }
};

// The first starts of the family, which the fit took to the optimum before,
// and those from which it stopped with a line on its floor: the other
// line's shape and the background's Shirley and loss terms no longer moved
// while the height of the first shrank by nine tenths at each trial, and the
// stop test took the trials that moved nothing for convergence (start 2
// ended at chi-square 72708.5 against the optimum 201.98, start 171 at
// 73547.3 against 29377.4). From start 82 the solver ends higher than the fit.
TEST_F(TwoLineFittedBackground, EndsNoHigherThanTheIndependentSolverFromTheSameStart) {
  for (const TwoLineStart& s : kTwoLineStarts) {
    SCOPED_TRACE("start " + std::to_string(s.number));
    const int w = Import();
    ASSERT_TRUE(Win[w].WindowOpen);
    script::AnswerFile(WriteParameterSet(w, s));
    script::Click("cmdOk283");  // the background terms as loaded
    script::Click("cmdOk121");  // the limits as loaded
    script::Click("cmdOk141");  // the start values as loaded
    script::SetText("ed161", -1, "200");
    script::SetText("ed162", -1, "2");
    script::Click("cmdOk161");
    script::Click("cmdCancel242");
    plat::driver::ChooseMenu(3110);
    const WindowRecord& win = Win[w];
    ASSERT_EQ(win.BackgroundState, BackgroundFitted);
    ASSERT_EQ(win.PeakCount, 2);
    EXPECT_LE(win.FitChi2, s.solverChiSquare * (1 + 1e-6));
    if (s.solverChiSquare <= kTwoLineOptimum * (1 + 1e-6)) {
      EXPECT_NEAR(win.FitChi2, kTwoLineOptimum, 1e-6 * kTwoLineOptimum);
    }
    for (int p = 1; p <= 2; ++p) EXPECT_GT(win.ParameterValue[p][1], 1.0) << "line " << p << " on its floor";
  }
}

}  // namespace
}  // namespace sorvan
