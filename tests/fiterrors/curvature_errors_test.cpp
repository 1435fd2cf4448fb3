// The curvature errors from the menu against the analysis' formula computed
// on its own (tools/curvature_reference.py, reference/curvature_reference.inc):
// two doublets on the synthetic Fe 2p region with its Shirley kept, the
// least-squares minimum typed on the doublet start page and evaluated
// without a step (Cancel on the iteration page), then the error command.
// Doublet 2's partner share ratio and splitting are linked to doublet 1's;
// with those of doublet 1 fixed the curvature is well-conditioned, with them
// free ill-conditioned, where another off-diagonal formula gives errors a few
// per cent off. Beside them: the progress page's count, and errors that do
// not depend on the model keeping the peaks that a step did not move.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "../shell/test_spectra.h"
#include "core/paramset.h"
#include "core/settings_paths.h"
#include "core/store.h"
#include "fiterrors/error_model.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "support/test_support.h"

namespace {

using testsupport::ExactText;

using namespace sorvan;
namespace script = plat::script;

#include "reference/doublet_fit_reference.inc"
#include "reference/curvature_reference.inc"

constexpr int kW = 5;

class CurvatureErrors : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetParameterSetAndSatellitePaths();
  }

  // The synthetic Fe 2p region with its Shirley kept and the reference's
  // set typed as a new fit of two doublets (doublet 1's partner share ratio
  // and splitting free when `sourcesFree`), evaluated without a step.
  static void EvaluateTypedSet(const CurvatureReference& r, bool sourcesFree) {
    const int points = static_cast<int>(std::size(kFe2pCounts));
    shelltest::OpenTestSpectrum(kW, "Fe 2p", {points, 1486.6 - 740.0, 0.1},
                                [](int i) { return kFe2pCounts[i - 1]; });
    ReadParameterSet(kW, G.ParameterSet1Path);
    G.CurrentWindow = kW;
    UpdateMenuState(kW);
    script::Click("cmd13");  // the first Shirley pass, kept
    plat::driver::ChooseMenu(2130);
    script::SetText("ed111", -1, "2");
    script::Click("cmdOk111");
    script::Click("cmdOk121");
    for (int p = 0; p < 2; ++p)
      for (int j = 0; j < 10; ++j) script::SetText("ed151", 10 * p + j, ExactText(r.typed[p][j]));
    if (sourcesFree) {
      script::SetValue("chk151", 3, 0);
      script::SetValue("chk151", 5, 0);
    }
    script::Click("cmdOk151");
    script::Click("cmdCancel162");  // no step: the typed set is the fit
    plat::driver::ChooseMenu(3112);
    ASSERT_EQ(Win[kW].HasFit, 1);
    ASSERT_EQ(Win[kW].ParameterState[2][4], 2);
    ASSERT_EQ(Win[kW].ParameterState[1][4], sourcesFree ? 0 : 1);
    Win[kW].ErrorMethod = 1;
  }

  // The error command from the menu, its doublet error page closed.
  static void EstimateFromTheMenu() {
    Win[kW].ErrorTableValid = 0;
    script::Expect([] { return plat::DialogWindowOpen(2); }, "doublet error page");
    script::Click("cmdOk331");
    plat::driver::ChooseMenu(3120);
  }
};

TEST_F(CurvatureErrors, AreThoseOfTheFormulaComputedOnItsOwn) {
  const struct {
    const char* what;
    const CurvatureReference& r;
    bool sourcesFree;
  } cases[] = {{"doublet 1's partner entries fixed", kSourcesFixed, false},
               {"doublet 1's partner entries free (ill-conditioned)", kSourcesFree, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EvaluateTypedSet(c.r, c.sourcesFree);
    EXPECT_NEAR(Win[kW].FitChi2, c.r.chiSquare, 1e-6 * c.r.chiSquare);
    EstimateFromTheMenu();
    const WindowRecord& win = Win[kW];
    ASSERT_EQ(win.ErrorTableValid, 1);
    EXPECT_EQ(win.ErrorsFromNormalMatrix, 0);
    bool otherFormulaDiffers = false;
    for (int k = 1; k <= 20; ++k) {
      const double expected = c.r.errors[k];
      EXPECT_NEAR(win.ParamErrors(k, k), expected, 2e-3 * expected) << "entry " << k;
      if (std::fabs(c.r.otherFormula[k] - expected) > 1e-2 * expected) otherFormulaDiffers = true;
    }
    // Where the matrix is ill-conditioned, the tolerance tells the formulas apart.
    EXPECT_EQ(otherFormulaDiffers, c.sourcesFree);
  }
}

// The bar advances as the analysis counts its steps: once after chi-square
// at the fitted set, once after the single steps (asked for Cancel before
// them), before each entry of the four passes of mixed steps (asked after
// it), after the errors and after the shifted set (asked after each):
// 4P + 4 advances from 1, P = 26.
TEST_F(CurvatureErrors, TheProgressBarCountsTheStepsOfTheAnalysis) {
  EvaluateTypedSet(kSourcesFixed, false);
  auto seen = std::make_shared<std::vector<double>>();
  for (int k = 1; k <= 200; ++k) {
    plat::driver::AtKeyPoll(k, [seen] {
      if (G.ErrorRunState == 1) seen->push_back(G.ProgressValue);
      return 0;
    });
  }
  EstimateFromTheMenu();
  const int P = 26;
  std::vector<double> expected = {2};
  for (int step = 1; step <= 4 * P; ++step) expected.push_back(3 + step);
  expected.push_back(4 * P + 4);
  expected.push_back(4 * P + 5);
  EXPECT_EQ(*seen, expected);
  EXPECT_EQ(G.ProgressValue, 4 * P + 5);
}

// A step builds again only the peaks and background terms it moved; the
// errors and the stored matrix are those of a model built whole at every
// step, to the last bit.
TEST_F(CurvatureErrors, KeepingWhatAStepDidNotMoveChangesNoBit) {
  EvaluateTypedSet(kSourcesFree, true);
  std::vector<double> errors[2], matrix[2];
  for (const bool everything : {true, false}) {
    SetErrorModelRebuildsEverything(everything);
    EstimateFromTheMenu();
    SetErrorModelRebuildsEverything(false);
    const WindowRecord& win = Win[kW];
    for (int i = 1; i <= 26; ++i) {
      errors[everything].push_back(win.ParamErrors(i, i));
      for (int k = 1; k <= 26; ++k) matrix[everything].push_back(win.HessianMatrix(i, k));
    }
  }
  EXPECT_EQ(errors[0], errors[1]);
  EXPECT_EQ(matrix[0], matrix[1]);
}

}  // namespace
