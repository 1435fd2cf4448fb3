// Fits of two doublets from the menu, as a user makes them: a 2p region, a
// Shirley background computed and kept, a new fit of two doublets whose
// states and limits are those the pages show, the start values typed on the
// doublet start page, and one run of 200 trials and 4 rounds. The second
// doublet's partner share and splitting are linked to the first's. The run's
// last round must end because every entry has converged, not at the
// iteration limit, at the chi-square an independent solver finds for the
// same model, weights, background and limits (reference/doublet_fit_reference.inc, made by
// tools/doublet_fit_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../shell/shell_fixture.h"
#include "../shell/test_spectra.h"
#include "core/menu_commands.h"
#include "core/paramset.h"
#include "core/store.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "shell/pickers.h"
#include "support/test_support.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

#include "reference/doublet_fit_reference.inc"

// Start values of one doublet as typed: binding energy, height above the
// background, FWHM; the partner by the doublet table's ratio and splitting.
struct TypedDoublet {
  double energy, height, fwhm;
};

struct DoubletCase {
  const char* name;
  // Makes the region's window current; false when it cannot (sample absent).
  std::function<bool()> open;
  const DoubletReference& reference;
  TypedDoublet start[2];
  double ratio, splitting;
  bool shareFixed;
};

constexpr int kFittedEntries = 26;  // two peaks of ten entries, six background terms

// The synthetic Fe 2p region in window 5, which gets the default peak table
// as a window that gets a spectrum does, and the start values typed for it.
DoubletCase SyntheticFe2p() {
  return {"synthetic Fe 2p",
          [] {
            const int points = static_cast<int>(std::size(kFe2pCounts));
            const int w = 5;
            shelltest::OpenTestSpectrum(w, "Fe 2p", {points, 1486.6 - 740.0, 0.1},
                                        [](int i) { return kFe2pCounts[i - 1]; });
            ReadParameterSet(w, G.ParameterSet1Path);
            G.CurrentWindow = w;
            UpdateMenuState(w);
            return true;
          },
          kFe2pReference,
          {{707.0, 25000.0, 1.2}, {711.0, 15000.0, 1.2}},
          0.5,
          13.0,
          false};
}

class TwoDoubletFit : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The shipped default peak tables, as the installed program reads them.
    SetParameterSetAndSatellitePaths();
  }

  // Shirley background kept, a new fit of two doublets with the values typed,
  // one run of 200 x 4, done after it. Checks how the run ended on the page
  // after the fit.
  static void FitTwoDoublets(const DoubletCase& c) {
    const int w = G.CurrentWindow;
    script::Click("cmd13");  // the first Shirley pass, kept
    plat::driver::ChooseMenu(2130);
    ASSERT_EQ(Win[w].BackgroundState, 2) << c.name;

    script::SetText("ed111", -1, "2");
    script::Click("cmdOk111");
    script::Click("cmdOk121");  // the limits as the page shows them
    for (int p = 0; p < 2; ++p) {
      const TypedDoublet& d = c.start[p];
      const double values[10] = {d.height, d.height * c.ratio, 0.3, 0.3, d.energy,
                                 d.energy + c.splitting, d.fwhm, d.fwhm, 0, 0};
      for (int j = 0; j < 10; ++j)
        script::SetText("ed151", 10 * p + j, plat::NumberToText(values[j]));
      if (c.shareFixed) script::SetValue("chk151", 10 * p + 2, 1);
    }
    script::Run([] {
      // The page shows the defaults' states: the first doublet's partner
      // share and splitting fixed, the second's linked to them.
      EXPECT_EQ(plat::Value(15, "chk151", 3), 1);
      EXPECT_EQ(plat::Value(15, "chk151", 5), 1);
      EXPECT_EQ(plat::Value(15, "chk151", 13), 2);
      EXPECT_EQ(plat::Value(15, "chk151", 15), 2);
    });
    script::Click("cmdOk151");
    script::SetText("ed161", -1, "200");
    script::SetText("ed162", -1, "4");
    script::Click("cmdOk161");
    script::Run([&c] {
      EXPECT_EQ(G.FitRound, 4) << c.name;
      EXPECT_EQ(G.ConvergedCount, kFittedEntries)
          << c.name << ": the last round ended after " << G.FitIteration << " trials, not converged";
      EXPECT_LT(G.FitIteration, 200) << c.name;
    });
    script::Click("cmdCancel242");
    plat::driver::ChooseMenu(3112);
  }
};

TEST_F(TwoDoubletFit, EndsConvergedAtTheLeastSquaresMinimum) {
  const std::string sample = testsupport::SamplesDir() + "/vamas/five-regions.vms";
  const DoubletCase cases[] = {
      SyntheticFe2p(),
      {"Ni 2p block of five-regions.vms",
       [&sample] {
         if (!plat::FileExists(plat::ProgramPath(sample))) return false;
         script::AnswerFile(plat::ProgramPath(sample));
         script::SelectItems("lib21", -1, {1});
         script::Click("cmdOk21");
         plat::driver::ChooseMenu(1160);
         return Win[G.CurrentWindow].SpectrumHeader.Name == "Ni2p";
       },
       kNi2pReference,
       {{845.0, 40.0, 2.0}, {850.0, 40.0, 2.0}},
       0.5,
       17.2,
       true},
  };
  // The references assume the shipped presetting: counts per second, the
  // binding-energy axis, end levels of three points.
  ASSERT_EQ(G.CpsMode, 1);
  ASSERT_EQ(G.EnergyAxisMode, 0);
  ASSERT_EQ(G.AveragePoints, 3);
  for (const DoubletCase& c : cases) {
    if (!c.open()) {
      ADD_FAILURE() << c.name << ": not found below " << testsupport::SamplesDir();
      continue;
    }
    const int w = G.CurrentWindow;
    FitTwoDoublets(c);
    EXPECT_EQ(plat::driver::StepsLeft(), 0u) << c.name;
    const WindowRecord& win = Win[w];
    const DoubletReference& r = c.reference;
    const double chiSquare = r.chiSquare * r.countsFactor;
    EXPECT_NEAR(win.FitChi2, chiSquare, 1e-4 * chiSquare) << c.name;
    for (int p = 1; p <= 2; ++p) {
      const double* expected = r.peaks[p - 1];
      EXPECT_NEAR(win.ParameterValue[p][1], expected[0], 1e-3 * expected[0]) << c.name << " height " << p;
      EXPECT_NEAR(win.ParameterValue[p][3], expected[1], 1e-3) << c.name << " share " << p;
      EXPECT_NEAR(win.ParameterValue[p][5], expected[2], 1e-3 * expected[3]) << c.name << " position " << p;
      EXPECT_NEAR(win.ParameterValue[p][7], expected[3], 1e-3 * expected[3]) << c.name << " FWHM " << p;
      // The linked partner entries end equal to the first doublet's.
      EXPECT_NEAR(win.ParameterValue[p][6] - win.ParameterValue[p][5], c.splitting, 1e-9) << c.name;
    }
  }
}

// ---- Errors of linked entries ----

// The errors of the two doublets by the window's method: the error table's
// rows, the entries' errors, and whether the normal matrix stood in for the
// Hessian.
struct DoubletErrors {
  double rows[3][11] = {};
  double entries[27] = {};
  bool fromNormalMatrix = false;
};

DoubletErrors EstimateErrors(int w, int method) {
  WindowRecord& win = Win[w];
  win.ErrorMethod = static_cast<Byte>(method);
  win.ErrorTableValid = 0;
  script::Expect([] { return plat::DialogWindowOpen(2); }, "doublet error page");
  script::Click("cmdOk331");
  plat::driver::ChooseMenu(3120);
  DoubletErrors e;
  for (int p = 1; p <= 2; ++p)
    for (int j = 1; j <= 10; ++j) e.rows[p][j] = win.ParamErrorTable[p][j];
  for (int k = 1; k <= 26; ++k) e.entries[k] = win.ParamErrors(k, k);
  e.fromNormalMatrix = win.ErrorsFromNormalMatrix != 0;
  return e;
}

// The synthetic Fe 2p window fitted with two doublets from the defaults.
int FitFe2pDoublets(const std::function<void(const DoubletCase&)>& fit) {
  const DoubletCase c = SyntheticFe2p();
  c.open();
  fit(c);
  return G.CurrentWindow;
}

// OK on the parameter page with what the test ticked, then the start
// values edited to 200 trials and 4 rounds (the start values themselves
// left) and the fit run with them.
void FitWithTwoHundredTrialsAndFourRounds() {
  script::Click("cmdOk151");
  plat::driver::ChooseMenu(CmdEditStartValues);
  script::SetText("ed161", -1, "200");
  script::SetText("ed162", -1, "4");
  script::Click("cmdOk161");
  script::Click("cmdCancel242");
  plat::driver::ChooseMenu(CmdRunFit);
}

// The fit treats a linked entry as a copy of its source: so do both error
// runs. The linked entry takes its source's error and is no dimension of its
// own, so that with the sources fixed (the defaults) the errors are those
// of the same fit with doublet 2's partner share and splitting fixed.
TEST_F(TwoDoubletFit, ALinkedEntryHasTheErrorOfItsSource) {
  const int w = FitFe2pDoublets(FitTwoDoublets);
  const double step = Win[w].SpectrumHeader.EnergyStep;
  DoubletErrors linked[2], fixed[2];
  for (int method : {1, 0}) {
    SCOPED_TRACE(method == 1 ? "curvature" : "profile");
    const DoubletErrors e = linked[method] = EstimateErrors(w, method);
    // Doublet 2's partner share ratio and splitting (entries 14 and 16)
    // take those of doublet 1 (4 and 6), fixed here.
    EXPECT_EQ(e.entries[14], e.entries[4]);
    EXPECT_EQ(e.entries[16], e.entries[6]);
    EXPECT_EQ(e.entries[16], 0.0);
    // Its partner line is where its main line is plus a fixed splitting:
    // both have the same position error.
    EXPECT_NEAR(e.rows[2][6], e.rows[2][5], 1e-12) << "partner position";
    EXPECT_GT(e.rows[2][5], 0.0);
    EXPECT_LT(e.rows[2][5], 50 * step);
    EXPECT_FALSE(e.fromNormalMatrix) << "the Hessian of the linked fit is positive definite";
  }
  // The same fit with doublet 2's partner entries fixed instead of linked.
  script::SetValue("chk151", 13, 1);
  script::SetValue("chk151", 15, 1);
  script::Click("cmdOk151");  // fitted again at once
  plat::driver::ChooseMenu(3113);
  ASSERT_EQ(Win[w].ParameterState[2][4], 1);
  for (int method : {1, 0}) {
    SCOPED_TRACE(method == 1 ? "curvature" : "profile");
    fixed[method] = EstimateErrors(w, method);
    for (int p = 1; p <= 2; ++p)
      for (int j = 1; j <= 10; ++j)
        EXPECT_NEAR(linked[method].rows[p][j], fixed[method].rows[p][j],
                    1e-3 * std::fabs(fixed[method].rows[p][j]) + 1e-9)
            << "doublet " << p << ", row " << j;
  }
}

// The doublet error page shows the note of errors from the normal matrix
// whole, in a large dialog font too: doublet 1 moved 3 eV off its fitted
// position, where chi-square bends down along it.
TEST_F(TwoDoubletFit, TheDoubletPageShowsTheNormalMatrixNoteWhole) {
  const int w = FitFe2pDoublets(FitTwoDoublets);
  for (const double font : {0.0, 14.0}) {
    SCOPED_TRACE(font > 0 ? "dialog font 14" : "dialog font of the presetting");
    if (font > 0) {
      G.DialogFontSize = font;
      UseDialogFont();
    }
    Win[w].ParameterValue[1][5] += 3.0;
    bool shown = false, cut = true;
    script::Run([&] {
      for (const plat::ControlInfo& c : plat::Controls(2))
        if (c.name == "lb3318") {
          shown = true;
          cut = plat::TextCut(2, "lb3318");
        }
    });
    const DoubletErrors e = EstimateErrors(w, 1);
    Win[w].ParameterValue[1][5] -= 3.0;
    ASSERT_TRUE(e.fromNormalMatrix) << "the curvature stayed positive definite";
    EXPECT_TRUE(shown);
    EXPECT_FALSE(cut) << "the note is cut off on the doublet page";
  }
}

// A free source moves its linked copies: the splitting of doublet 1 freed,
// doublet 2's linked to it. Both runs give the linked splitting the error of
// its source, measured with both partner lines moving.
TEST_F(TwoDoubletFit, AFreeSourceMovesItsLinkedCopies) {
  const int w = FitFe2pDoublets(FitTwoDoublets);
  script::SetValue("chk151", 5, 0);  // doublet 1's splitting free
  FitWithTwoHundredTrialsAndFourRounds();
  ASSERT_EQ(Win[w].ParameterState[1][6], 0);
  ASSERT_EQ(Win[w].ParameterState[2][6], 2);
  for (int method : {1, 0}) {
    SCOPED_TRACE(method == 1 ? "curvature" : "profile");
    const DoubletErrors e = EstimateErrors(w, method);
    EXPECT_GT(e.entries[6], 0.0);
    EXPECT_EQ(e.entries[16], e.entries[6]);
    EXPECT_FALSE(e.fromNormalMatrix);
  }
}

// The window's fit as the error runs must leave it: the peak table, the
// areas and the statistics.
struct FitShown {
  double values[3][11] = {};
  double areas[3][2] = {};
  double chiSquare = 0, reducedChiSquare = 0;
};

FitShown FitOf(int w) {
  const WindowRecord& win = Win[w];
  FitShown f;
  for (int p = 1; p <= 2; ++p) {
    for (int j = 1; j <= 10; ++j) f.values[p][j] = win.ParameterValue[p][j];
    f.areas[p][0] = win.PeakArea[p];
    f.areas[p][1] = win.PartnerArea[p];
  }
  f.chiSquare = win.FitChi2;
  f.reducedChiSquare = win.FitReducedChi2;
  return f;
}

void ExpectSameFit(const FitShown& a, const FitShown& b) {
  for (int p = 1; p <= 2; ++p) {
    for (int j = 1; j <= 10; ++j)
      EXPECT_NEAR(b.values[p][j], a.values[p][j], 1e-12 * std::fabs(a.values[p][j]))
          << "doublet " << p << ", entry " << j;
    EXPECT_NEAR(b.areas[p][0], a.areas[p][0], 1e-9 * a.areas[p][0]) << "area " << p;
    EXPECT_NEAR(b.areas[p][1], a.areas[p][1], 1e-9 * a.areas[p][1]) << "partner area " << p;
  }
  EXPECT_NEAR(b.chiSquare, a.chiSquare, 1e-9 * a.chiSquare);
  EXPECT_NEAR(b.reducedChiSquare, a.reducedChiSquare, 1e-9 * a.reducedChiSquare);
}

// Doublet 1's partner share ratio and splitting freed, doublet 2's linked to
// them. The ratio doublet 2 takes must keep its partner share within 1 too:
// the fit ends there, the linked ratio equal to its source, at the minimum
// an independent solver finds within those limits
// (tools/doublet_fit_reference.py). Neither error run may then change the
// fit the window holds: an error table belongs to that fit. (The fit used to
// end with doublet 2's partner share at 1.0029 after 200 trials of its last
// round; the curvature run's load cut its ratio to 1 over its share and
// changed its partner area, and the profile run offered a set 4 % lower.)
TEST_F(TwoDoubletFit, AFreedSourceKeepsItsCopiesWithinTheirLimitsAndErrorRunsLeaveTheFit) {
  const int w = FitFe2pDoublets(FitTwoDoublets);
  script::SetValue("chk151", 3, 0);  // doublet 1's partner share ratio free
  script::SetValue("chk151", 5, 0);  // and its splitting
  FitWithTwoHundredTrialsAndFourRounds();
  const WindowRecord& win = Win[w];
  ASSERT_EQ(win.ParameterState[1][4], 0);
  ASSERT_EQ(win.ParameterState[2][4], 2);
  const FitShown fitted = FitOf(w);
  // Partner share over share: the ratio of each doublet.
  const double ratio1 = fitted.values[1][4] / fitted.values[1][3];
  const double ratio2 = fitted.values[2][4] / fitted.values[2][3];
  EXPECT_NEAR(ratio2, ratio1, 1e-12 * ratio1) << "the linked ratio equals its source";
  for (int p = 1; p <= 2; ++p) EXPECT_LE(fitted.values[p][4], 1.0 + 1e-12) << "partner share of doublet " << p;
  // At the minimum an independent solver finds within those limits: there
  // both partner shares are 1, and the fit moves each ratio and share along
  // the limit it presses against (one scan of 1 s: counts and counts per
  // second agree).
  EXPECT_NEAR(fitted.chiSquare, kFe2pLinkedChiSquare, 1e-4 * kFe2pLinkedChiSquare);
  for (int method : {1, 0}) {
    SCOPED_TRACE(method == 1 ? "curvature" : "profile");
    // The error page is closed with OK; a lower chi-square that a refit of
    // the profile comes upon, offered, is declined: the user keeps the fit.
    Win[w].ErrorMethod = static_cast<Byte>(method);
    Win[w].ErrorTableValid = 0;
    plat::driver::SetScriptRefill([](const std::string& kind, int window) {
      if (kind == "message") script::AnswerMessage(2, G.LabelTexts[126]);
      if (kind == "page" && window == 2) script::Click("cmdOk331");
    });
    plat::driver::ChooseMenu(3120);
    plat::driver::SetScriptRefill(nullptr);
    ExpectSameFit(fitted, FitOf(w));
    EXPECT_EQ(win.ErrorTableValid, 1);
  }
}

}  // namespace
