// The chi-square profile of two close singlets from the Fit and Errors menus,
// against the same walk made by an independent solver
// (tools/profile_walk_reference.py): every free entry is stepped by its first
// estimate until chi-square has risen by 1 or a limit moves it, however many
// steps that takes; an error that a limit ended is marked where it is shown;
// the progress page's Stop ends a long walk, and a stopped run reports no
// error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../fit/fit_window_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/menu_commands.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "fit/fit_format.h"
#include "fiterrors/pages/progress_page.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/recording_canvas.h"
#include "shell/menu_state.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

#include "reference/profile_walk.inc"

constexpr int kW = 1;
constexpr int kPoints = 61;
constexpr double kExcitation = 1486.6;
constexpr double kStep = 0.1;
constexpr double kStart = kExcitation - 300;  // binding 300 eV at channel 1
constexpr double kBackground = 10000;
const std::string kAtLeast = "\u2265";

// Binding energy of a (fractional) channel.
double EnergyOfChannel(double c) { return 300 - kStep * (c - 1); }

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

class ProfileWalk : public shelltest::ShellTest {
 protected:
  // The case's spectrum with its flat background defined, the peak table at
  // the exact values (heights, positions and widths free), fitted from the
  // menu, the profile chosen as the error method.
  void PlaceAndFit(const ProfileWalkCase& c) {
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
    OpenSpectrumWindow(kW, "Two lines");
    WindowRecord& win = Win[kW];
    win.SpectrumHeader.Name = "Two lines";
    const std::vector<double> counts(c.counts, c.counts + kPoints);
    const std::vector<double> background(kPoints, kBackground);
    fittest::PlaceCounts(kW, counts, kStep, kStart, &background, kExcitation);
    win.BackgroundState = BackgroundDefined;
    win.PeakType = G.MessageTexts[47];
    win.PeakCount = 2;
    for (int p = 1; p <= 2; ++p) {
      const double* peak = c.peaks[p - 1];
      const double values[5] = {peak[0], 0, EnergyOfChannel(peak[1]), 2 * peak[2] * kStep, 0};
      const double lower[5] = {0, 0, 280, 0.5, -0.5}, upper[5] = {1e7, 1, 300, 5, 0.5};
      for (int k = 0; k <= 4; ++k) {
        win.ParameterValue[p][2 * k + 1] = values[k];
        win.ParameterState[p][2 * k + 1] = k == 1 || k == 4 ? 1 : 0;
        win.ParameterValue[p][2 * k + 2] = 0;
        win.ParameterState[p][2 * k + 2] = 1;
        for (int j : {2 * k + 1, 2 * k + 2}) {
          win.ParameterLower[p][j] = lower[k];
          win.ParameterUpper[p][j] = upper[k];
        }
      }
    }
    if (c.positionLimits[0] != 0) {
      // Channels rise as binding energy falls.
      win.ParameterLower[1][5] = EnergyOfChannel(c.positionLimits[1]);
      win.ParameterUpper[1][5] = EnergyOfChannel(c.positionLimits[0]);
    }
    for (int i = 1; i <= 6; ++i) win.BackgroundTermFixed[i] = true;
    G.CurrentWindow = kW;
    RedrawWindow(kW);
    script::SetText("ed161", -1, "50");
    script::SetText("ed162", -1, "3");
    script::Click("cmdOk161");
    script::Click("cmdCancel242");
    plat::driver::ChooseMenu(CmdRunFit);
    UpdateMenuState(kW);
    win.ErrorMethod = ErrorMethodProfile;
    win.ErrorTableValid = 0;
  }
};

class ProfileWalkCases : public ProfileWalk, public ::testing::WithParamInterface<int> {};

// Heights 5 channels apart are 85 and 87 first estimates from their
// minimum, 7 channels apart 57 and 59; the first centre of the bounded case
// walks into its limits 0.1 channel away. The page shows each error (the
// one a limit ended marked "at least"), the printed report the same.
TEST_P(ProfileWalkCases, ErrorsAreTheWalkOfTheIndependentSolver) {
  const ProfileWalkCase& c = kProfileWalkCases[GetParam()];
  SCOPED_TRACE(c.name);
  PlaceAndFit(c);
  const WindowRecord& win = Win[kW];
  ASSERT_EQ(win.HasFit, 1);
  ASSERT_LT(win.FitChi2, 1e-6);
  std::vector<std::string> cells;
  script::Expect([] { return plat::DialogWindowOpen(1); }, "peak error page");
  script::Run([&] {
    for (int cell = 0; cell < 10; ++cell) cells.push_back(plat::Text(1, "lb3210", cell));
  });
  plat::RecordingCanvas printed(4800, 6800, plat::RecordingCanvas::Metrics::Fixed);
  plat::SetRecordingPrinter(&printed);
  script::Click("cmd323");
  script::AnswerDialog("print", "ok");
  script::Click("cmdOk321");
  plat::driver::ChooseMenu(CmdEstimateErrors);
  plat::SetRecordingPrinter(nullptr);
  EXPECT_EQ(plat::driver::StepsLeft(), 0u);
  ASSERT_EQ(win.ErrorTableValid, 1);
  EXPECT_TRUE(plat::MessagesShown().empty());

  std::vector<std::string> printedErrors;
  for (const plat::DrawCall& call : printed.CallsOf(plat::DrawCall::Kind::Text))
    if (StartsWith(call.text, kAtLeast)) printedErrors.push_back(call.text);
  int marked = 0;
  ASSERT_EQ(cells.size(), 10u);
  for (const ProfileWalkEntry& ref : c.entries) {
    SCOPED_TRACE(ref.entry);
    const int k = ref.entry;
    const double first = std::sqrt(2 / win.HessianMatrix(k, k));
    EXPECT_NEAR(first, ref.first, 1e-3 * ref.first);
    // The walk's excursions are whole steps: the refits of the program and
    // of the reference may cross chi-square + 1 one step apart.
    EXPECT_NEAR(win.ParamErrors(k, k), ref.error, 1.05 * ref.first)
        << win.ParamErrors(k, k) / ref.first << " against " << ref.error / ref.first << " first estimates";
    const int p = (k - 1) / 10 + 1, j = (k - 1) % 10 + 1;
    const std::string& cell = cells[static_cast<std::size_t>((p - 1) * 5 + (j - 1) / 2)];
    EXPECT_EQ(StartsWith(cell, kAtLeast), ref.endedAtLimit) << cell;
    if (ref.endedAtLimit) {
      ++marked;
      EXPECT_EQ(cell.substr(kAtLeast.size()), ParameterErrorText(win.ParamErrorTable[p][j]));
      EXPECT_EQ(printedErrors, std::vector<std::string>{cell});
    }
  }
  if (marked == 0) {
    EXPECT_TRUE(printedErrors.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(CloseSinglets, ProfileWalkCases, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kProfileWalkCases[info.param].name);
                         });

// A walk far past 50 steps still takes the progress page's Stop, right after
// the refit under way. The stopped run reports no error: no page opens, the
// table stays invalid, the error report offers no window, and the next
// command runs the analysis again.
TEST_F(ProfileWalk, StopEndsALongWalkAndReportsNoError) {
  const ProfileWalkCase& c = kProfileWalkCases[0];
  PlaceAndFit(c);
  const WindowRecord& win = Win[kW];
  const auto fitted = win.ParameterValue;
  const double first = c.entries[0].first;
  int stopAt = 0, lastPoll = 0;
  for (int k = 1; k <= 100000; ++k) {
    plat::driver::AtKeyPoll(k, [&, k] {
      lastPoll = k;
      // The first height held, 60 first estimates above the fit.
      if (stopAt == 0 && ProgressPageOpen() && G.FitVector.Upper() >= 1 && G.ParameterScale[1] == 0 &&
          G.FitVector[1] > c.peaks[0][0] + 60.5 * first) {
        stopAt = k;
        plat::driver::Click("cmdCancel411");
      }
      return 0;
    });
  }
  plat::driver::ChooseMenu(CmdEstimateErrors);
  const int pollsAfterStop = lastPoll - stopAt;
  ASSERT_GT(stopAt, 0) << "the walk never went 60 steps";
  // The refit under way ends the run: not the thousands of polls left.
  EXPECT_LE(pollsAfterStop, 500);
  EXPECT_FALSE(ProgressPageOpen());
  EXPECT_FALSE(plat::DialogWindowOpen(1));
  EXPECT_EQ(win.ErrorTableValid, 0);
  EXPECT_EQ(G.ProgressKey, 0);
  EXPECT_EQ(G.BatchMode, 0);
  for (int p = 1; p <= 2; ++p)
    for (int j = 1; j <= 10; j += 2)
      EXPECT_NEAR(win.ParameterValue[p][j], fitted[p][j], 1e-9 * std::fabs(fitted[p][j]) + 1e-12);

  bool listed = true;
  script::Run([&] { listed = plat::ControlExists(20, "chk201", 1); });
  script::Click("cmdCancel202");
  plat::driver::ChooseMenu(CmdPrintFitErrorReport);
  EXPECT_FALSE(listed) << "the error report offers the stopped window";

  // Run again to its end: the pages follow.
  script::Expect([] { return plat::DialogWindowOpen(1); }, "peak error page");
  script::Click("cmdOk321");
  plat::driver::ChooseMenu(CmdEstimateErrors);
  EXPECT_EQ(win.ErrorTableValid, 1);
  EXPECT_NEAR(win.ParamErrors(1, 1), c.entries[0].error, 1.05 * first);
}

}  // namespace
