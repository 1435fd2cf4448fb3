// Series processing from the Series menu and the toolbar, driven through the
// started program: the processing and fit of a template window repeated on
// chosen windows, the ways a series ends, windows closed while it runs, and
// reverting every window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/toolbar.h"
#include "core/settings_paths.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "test_spectra.h"
#include "tests/import/vamas_fixture.h"

namespace {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

constexpr int kPoints = shelltest::kTwoPeakGrid.points;
constexpr double kStep = shelltest::kTwoPeakGrid.step;
constexpr double kStart = shelltest::kTwoPeakGrid.start;

double Counts(int i, double scale, double line) { return shelltest::TwoPeakCounts(i, scale, line); }

// Three lines of 1.6 to 2.5 eV full width, 3.5 and 4.7 eV apart (points 62,
// 97 and 144), each with a step under it of a seventh of its area, on a flat
// line: the fitted background and the peaks share much of this spectrum.
double ThreeLineCounts(int i) {
  const double lines[3][3] = {{62, 1400, 6.6}, {97, 1300, 6.6}, {144, 900, 10.7}};  // point, height, width
  double v = 150;
  for (const auto& line : lines) {
    const double a = (i - line[0]) / line[2];
    v += line[1] * (std::exp(-0.5 * a * a) + 0.14 * line[2] / 8 * std::erfc(a / std::sqrt(2.0)));
  }
  return v;
}
const std::vector<shelltest::StartPeak> kThreeLineTable = {{1260, 293.9}, {1170, 290.4}, {810, 285.7}};

class Series : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Settle();
  }
  // The program as it starts, for the next case of a table.
  static void Restart() {
    driver::Reset();
    shelltest::StartProgramForTest();
    Settle();
  }
  static void Settle() {
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
    for (int a = 1; a <= kToolbarActionCount; ++a) G.ToolbarButtonOfAction[a] = 1;
    BuildToolbar();
  }

  // Opens window w with its own source spectrum (imported spectrum w).
  static void Open(int w, double scale, double line = 0, int points = kPoints) {
    shelltest::OpenTestSpectrum(w, "C 1s " + std::to_string(w), {points, kStart, kStep},
                                [=](int i) { return Counts(i, scale, line); });
  }

  // Window 1 fitted through the menu: the template of the series.
  static void FitTemplate() {
    shelltest::FitTwoPeaksFromTheMenu(1);
    ASSERT_EQ(Win[1].HasFit, 1);
  }

  // Runs `action` at the first key poll of the series (the fit of its first
  // target); its result is the key that poll returns.
  static void AtFirstSeriesPoll(std::function<int()> action) {
    auto fired = std::make_shared<bool>(false);
    for (int k = 1; k <= 5000; ++k) {
      driver::AtKeyPoll(k, [fired, action] {
        if (*fired || G.BatchMode != 1) return 0;
        *fired = true;
        return action();
      });
    }
  }

  // A series from the menu over `windows`, with OK on the processing summary
  // and on the message that the series is done.
  static void RunSeries(std::initializer_list<int> windows) {
    Choose(windows);
    script::AnswerMessage(1);
    script::AnswerMessage(1);
    driver::ChooseMenu(3116);
  }

  // The window choice of a series: the template is not listed, so the
  // windows after it stand one place earlier.
  static void Choose(std::initializer_list<int> windows) {
    for (int w : windows) script::Click("chk201", w - 1);
    script::Click("cmdOk201");
  }

  static void ExpectFitted(int w, double scale) {
    SCOPED_TRACE("window " + std::to_string(w));
    const WindowRecord& win = Win[w];
    EXPECT_EQ(win.HasFit, 1);
    EXPECT_EQ(win.PeakCount, 2);
    EXPECT_NEAR(win.ParameterValue[1][5], 292, 0.02);
    EXPECT_NEAR(win.ParameterValue[2][5], 287, 0.02);
    EXPECT_NEAR(win.ParameterValue[1][1], 1000 * scale, 10 * scale);
    EXPECT_NEAR(win.ParameterValue[2][1], 600 * scale, 10 * scale);
    EXPECT_GT(SlotComponents[w](81, 1), 500.0 * scale) << "the peak curve is stored";
  }

  // Window w's spectrum, background and component curves, as far as they
  // exist.
  static std::vector<double> Tables(int w) {
    std::vector<double> v;
    for (const auto* table : {&SlotData[w], &SlotComponents[w]})
      for (int c = 1; c <= 4; ++c)
        for (int i = 1; i <= kPoints; ++i)
          if (table->Contains(i, c)) v.push_back((*table)(i, c));
    return v;
  }

  // A fit of window 1 through the menu, from the table it has, of up to 200
  // iterations in 4 rounds.
  static void FitAgain() {
    script::SetText("ed161", -1, "200");
    script::SetText("ed162", -1, "4");
    script::Click("cmdOk161");
    script::Click("cmdCancel242");
    driver::ChooseMenu(CmdRunFit);
  }

  // Window 1 fitted from the peak table `peaks`.
  static void FitFromTable(const std::vector<shelltest::StartPeak>& peaks) {
    driver::FocusWindow(1);
    shelltest::PeakTable(1, peaks);
    FitAgain();
    ASSERT_EQ(Win[1].HasFit, 1);
  }

  // The series fits a target from the template's fitted values: only a fit
  // at its minimum is one the target's fit ends at too.
  static void FitToTheMinimum(const std::vector<shelltest::StartPeak>& peaks) {
    FitFromTable(peaks);
    FitAgain();
    FitAgain();
  }

  // Window 1 fitted from `peaks`, then fitted again with the fitted
  // background alongside (its loss term held), which is then subtracted on
  // its page.
  static void SubtractBackgroundFittedWithThePeaks(const std::vector<shelltest::StartPeak>& peaks) {
    FitFromTable(peaks);
    script::SetText("ed281", 6, "0,1");  // a loss term (held)
    script::Click("cmdOk283");
    driver::ChooseMenu(CmdEditFitBackground);
    ASSERT_EQ(Win[1].BackgroundState, BackgroundFitted);
    FitAgain();
    ASSERT_NE(Win[1].BackgroundTermValue[6], 0.0);
    script::Click("cmd281");
    driver::ChooseMenu(CmdEditFitBackground);
    ASSERT_EQ(Win[1].BackgroundRecipe.Kind, BackgroundKindFitted);
  }

  // Window 2, a series target on window 1's spectrum, holds window 1's
  // result: its background state and recipe, its spectrum and background,
  // and when fitted the same fit (chi-square, peaks and their areas, the sum
  // curve drawn over the spectrum).
  static void ExpectTheTemplatesResult() {
    EXPECT_EQ(Win[2].BackgroundState, Win[1].BackgroundState);
    EXPECT_EQ(Win[2].BackgroundRecipe.Kind, Win[1].BackgroundRecipe.Kind);
    EXPECT_EQ(Win[2].HasFit, Win[1].HasFit);
    double largest = 0, size = 0;
    for (int i = 1; i <= kPoints; ++i) {
      largest = std::max(largest, std::fabs(SlotData[2](i, 2) - SlotData[1](i, 2)));
      size = std::max(size, std::fabs(SlotData[1](i, 2)));
      EXPECT_NEAR(SlotData[2](i, 1) + SlotData[2](i, 2), SlotData[1](i, 1) + SlotData[1](i, 2), 1e-9) << i;
    }
    EXPECT_LT(largest, 1e-6 * size) << "the backgrounds differ by up to " << largest << " of " << size;
    if (Win[1].HasFit != 1) return;
    EXPECT_NEAR(Win[2].FitChi2, Win[1].FitChi2, 1e-5 * Win[1].FitChi2);
    ASSERT_EQ(Win[2].PeakCount, Win[1].PeakCount);
    for (int p = 1; p <= Win[1].PeakCount; ++p) {
      for (int j : {1, 3, 5, 7}) {
        const double v = Win[1].ParameterValue[p][j];
        EXPECT_NEAR(Win[2].ParameterValue[p][j], v, 1e-5 * std::fabs(v) + 1e-9) << "peak " << p << ", " << j;
      }
      EXPECT_NEAR(Win[2].PeakArea[p], Win[1].PeakArea[p], 1e-5 * std::fabs(Win[1].PeakArea[p])) << "peak " << p;
    }
    const int sum = Win[1].PeakCount + 1;
    double sumApart = 0, sumSize = 0;
    for (int i = 1; i <= kPoints; ++i) {
      sumApart = std::max(sumApart, std::fabs(SlotComponents[2](i, sum) - SlotComponents[1](i, sum)));
      sumSize = std::max(sumSize, std::fabs(SlotComponents[1](i, sum)));
    }
    EXPECT_LT(sumApart, 1e-5 * sumSize) << "the fit sums differ by up to " << sumApart << " of " << sumSize;
  }

  // A window the series left alone: its measured spectrum, no fit.
  static void ExpectUntouched(int w, double scale) {
    SCOPED_TRACE("window " + std::to_string(w));
    EXPECT_EQ(Win[w].HasFit, 0);
    EXPECT_EQ(Win[w].FitChi2, 0.0);
    EXPECT_EQ(SlotData[w](81, 1), Counts(81, scale, 0));
  }
};

TEST_F(Series, ThreeWindowsFromTheMenuAreEachFitted) {
  for (int w = 1; w <= 4; ++w) Open(w, w);
  FitTemplate();
  RunSeries({2, 3, 4});
  for (int w = 2; w <= 4; ++w) ExpectFitted(w, w);
  EXPECT_EQ(G.BatchMode, 0);
  EXPECT_EQ(G.SeriesTemplateWindow, 1);
  EXPECT_EQ(G.SeriesTargetWindow, 4);
  EXPECT_EQ(G.SeriesSourceWindow, 3);
  EXPECT_EQ(G.CommandId, 6);
}

TEST_F(Series, AWindowClosedDuringTheSeriesGetsNothingAndTheOthersGoOn) {
  struct Case {
    const char* what;
    int closed;
    std::vector<int> fitted, untouched;
  };
  // The first key poll of the series comes during the fit of window 2.
  const Case cases[] = {
      {"the window being fitted", 2, {3, 4}, {}},
      {"a window still waiting", 3, {2, 4}, {}},
      {"the template: nothing is left to repeat", 1, {2}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    for (int w = 1; w <= 4; ++w) Open(w, w);
    FitTemplate();
    const int closed = c.closed;
    // What the window's tables hold when it is closed: nothing may change
    // them afterwards.
    auto atClose = std::make_shared<std::vector<double>>();
    AtFirstSeriesPoll([closed, atClose] {
      driver::CloseWindow(closed);
      *atClose = Tables(closed);
      return 0;
    });
    RunSeries({2, 3, 4});
    EXPECT_FALSE(Win[closed].WindowOpen);
    EXPECT_EQ(Win[closed].HasFit, 0);
    EXPECT_EQ(Tables(closed), *atClose);
    for (int w : c.fitted) ExpectFitted(w, w);
    for (int w : c.untouched) ExpectUntouched(w, w);
    EXPECT_EQ(G.BatchMode, 0);
    EXPECT_EQ(G.FitRunState, 0);
  }
}

TEST_F(Series, ClosingAnotherWindowDuringTheLastFitOfATargetCostsItNothing) {
  // Any window closed during a fit stops that fit; the series fits its
  // target again. The close comes at the last key poll of window 2, in the
  // second of its two fits, where no later fit would make up for it.
  auto polls = std::make_shared<int>(0);
  auto run = [&](int closeAt) {
    Restart();
    for (int w = 1; w <= 4; ++w) Open(w, w);
    FitTemplate();
    *polls = 0;
    for (int k = 1; k <= 5000; ++k) {
      driver::AtKeyPoll(k, [polls, closeAt] {
        if (G.BatchMode != 1 || G.SeriesTargetWindow != 2) return 0;
        if (++*polls == closeAt) driver::CloseWindow(3);
        return 0;
      });
    }
    RunSeries({2, 3, 4});
  };
  run(0);
  const int last = *polls;
  ASSERT_GT(last, 2);
  const double height = Win[2].ParameterValue[1][1], chi2 = Win[2].FitChi2;
  run(last);
  EXPECT_FALSE(Win[3].WindowOpen);
  ExpectFitted(2, 2);
  ExpectFitted(4, 4);
  // Fitted on from where it was stopped: as close to the data as without
  // the close.
  EXPECT_NEAR(Win[2].ParameterValue[1][1], height, 1e-3 * height);
  EXPECT_LE(Win[2].FitChi2, chi2 * (1 + 1e-6));
}

TEST_F(Series, TheTemplatesProcessingIsRepeatedWithoutAnyPage) {
  // Window 2 measured the same as the template; window 3 twice as much.
  Open(1, 1, 200);
  Open(2, 1, 200);
  Open(3, 2, 400);
  driver::FocusWindow(1);
  for (int pass = 0; pass < 2; ++pass) {
    script::Click("cmdOk31");
    driver::ChooseMenu(2700);
  }
  script::Click("cmdOk11");  // Shirley background, subtracted
  driver::ChooseMenu(2130);
  ASSERT_EQ(Win[1].SmoothCount, 2);
  ASSERT_EQ(Win[1].BackgroundState, 1);
  // Window 2 gets a smoothing of its own first: the series reverts it.
  driver::FocusWindow(2);
  script::Click("cmdOk31");
  driver::ChooseMenu(2700);
  driver::FocusWindow(1);

  RunSeries({2, 3});
  for (int w : {2, 3}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(Win[w].SmoothCount, 2);
    EXPECT_EQ(Win[w].BackgroundState, 1);
    EXPECT_EQ(Win[w].HasFit, 0);
  }
  for (int i = 1; i <= kPoints; ++i) {
    ASSERT_NEAR(SlotData[2](i, 1), SlotData[1](i, 1), 1e-9) << i;
    ASSERT_NEAR(SlotData[2](i, 2), SlotData[1](i, 2), 1e-9) << i;
    // Everything is linear in the counts: twice the counts, twice the result.
    ASSERT_NEAR(SlotData[3](i, 1), 2 * SlotData[1](i, 1), 1e-6) << i;
  }
}

// The template's background is replaced after a Shirley: the summary names
// the background the window has now, and the series repeats that one.
TEST_F(Series, TheTemplatesLastBackgroundIsTheOneNamedAndRepeated) {
  struct Case {
    const char* what;
    std::function<void()> replace;  // the second background of window 1
    int kindText;                   // MessageTexts entry the summary shows
  };
  const Case cases[] = {
      {"polynomial Shirley subtracted",
       [] {
         script::Click("cmdOk271");
         driver::ChooseMenu(CmdBackgroundPolyShirley);
       },
       BackgroundKindPolyShirley},
      {"fitted background subtracted on its page",
       [] {
         script::Click("cmdCancel12");  // the Shirley undone
         driver::ChooseMenu(CmdBackgroundShirley);
         script::Click("cmd281");
         driver::ChooseMenu(CmdEditFitBackground);
       },
       107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Open(1, 1, 200);
    Open(2, 1, 200);
    driver::FocusWindow(1);
    script::Click("cmdOk11");
    driver::ChooseMenu(CmdBackgroundShirley);
    ASSERT_EQ(Win[1].BackgroundRecipe.Kind, BackgroundKindShirley);
    c.replace();
    ASSERT_EQ(Win[1].BackgroundState, BackgroundSubtracted);
    const std::string name = G.MessageTexts[c.kindText];
    Choose({2});
    script::AnswerMessage(1, name);
    script::AnswerMessage(1);
    driver::ChooseMenu(3116);
    // The recipe is repeated; the fit set-up it keeps is each window's own,
    // of which a background built on the spectrum takes only the terms.
    BackgroundRecipeRecord templ = Win[1].BackgroundRecipe;
    BackgroundRecipeRecord target = Win[2].BackgroundRecipe;
    EXPECT_EQ(templ.FitSetup.BackgroundTermValue, target.FitSetup.BackgroundTermValue);
    templ.FitSetup = target.FitSetup = {};
    EXPECT_EQ(templ, target);
    EXPECT_EQ(Win[2].BackgroundState, BackgroundSubtracted);
    for (int i = 1; i <= kPoints; ++i) {
      ASSERT_NEAR(SlotData[2](i, 2), SlotData[1](i, 2), 1e-6) << i;
      ASSERT_NEAR(SlotData[2](i, 1), SlotData[1](i, 1), 1e-6) << i;
    }
  }
}

// The series makes the template's background from its recipe, not from the
// user's own last background: that one (what the toolbar's repeat makes
// again), made here on another window after the template's, stays as it
// was, and the target gets the template's.
TEST_F(Series, TheUsersOwnLastBackgroundStaysAsItWas) {
  const struct {
    const char* what;
    int templateCommand;
    std::vector<const char*> templateAnswers;
    int ownCommand;
    std::vector<const char*> ownAnswers;
  } cases[] = {
      {"Tougaard template; own Shirley of two passes", CmdBackgroundTougaard, {"cmdOk11"}, CmdBackgroundShirley,
       {"cmd14", "cmdOk11"}},
      {"Shirley template of two passes; own Tougaard of another constant", CmdBackgroundShirley,
       {"cmd14", "cmdOk11"}, CmdBackgroundTougaard, {"cmd17", "cmdOk11"}},
      {"polynomial Shirley template; own linear", CmdBackgroundPolyShirley, {"cmdOk271"}, CmdBackgroundLinear,
       {"cmdOk11"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Open(1, 1, 200);
    Open(2, 1, 200);
    Open(3, 2, 400);
    driver::FocusWindow(1);
    for (const char* answer : c.templateAnswers) script::Click(answer);
    driver::ChooseMenu(c.templateCommand);
    driver::FocusWindow(3);
    // The Tougaard constant typed on its page.
    if (c.ownCommand == CmdBackgroundTougaard) script::SetText("ed11", -1, "1500");
    for (const char* answer : c.ownAnswers) script::Click(answer);
    driver::ChooseMenu(c.ownCommand);
    ASSERT_EQ(Win[3].BackgroundState, BackgroundSubtracted);
    const std::string name = G.BackgroundName;
    const double tougaardC = G.TougaardC;
    const int passes = G.ShirleyPassTarget, start = G.BackgroundStart, end = G.BackgroundEnd;
    ASSERT_NE(Win[1].BackgroundRecipe.Kind, Win[3].BackgroundRecipe.Kind);
    driver::FocusWindow(1);
    RunSeries({2});
    EXPECT_EQ(G.BackgroundName, name);
    EXPECT_EQ(G.TougaardC, tougaardC);
    EXPECT_EQ(G.ShirleyPassTarget, passes);
    EXPECT_EQ(G.BackgroundStart, start);
    EXPECT_EQ(G.BackgroundEnd, end);
    const BackgroundRecipeRecord& templ = Win[1].BackgroundRecipe;
    const BackgroundRecipeRecord& target = Win[2].BackgroundRecipe;
    EXPECT_EQ(target.Kind, templ.Kind);
    EXPECT_EQ(target.Start, templ.Start);
    EXPECT_EQ(target.End, templ.End);
    EXPECT_EQ(target.TougaardC, templ.TougaardC);
    for (int i = 1; i <= kPoints; ++i) {
      ASSERT_NEAR(SlotData[2](i, 1), SlotData[1](i, 1), 1e-6) << i;
      ASSERT_NEAR(SlotData[2](i, 2), SlotData[1](i, 2), 1e-6) << i;
    }
  }
}

TEST_F(Series, TargetsTakeThePartialRegionOfTheTemplate) {
  for (int w = 1; w <= 3; ++w) Open(w, w);
  WindowRecord& templ = Win[1];
  templ.RegionStart = 41;
  templ.RegionEnd = 171;
  templ.RegionLength = 131;
  templ.RegionPartial = 1;
  FitTemplate();
  RunSeries({2, 3});
  for (int w : {2, 3}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(Win[w].RegionStart, 41);
    EXPECT_EQ(Win[w].RegionEnd, 171);
    EXPECT_EQ(Win[w].RegionPartial, 1);
    ExpectFitted(w, w);
  }
}

TEST_F(Series, WaysASeriesEnds) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int summaryAnswer;
    bool mismatchMessage;
    bool doneMessage;
    std::vector<int> fitted, untouched;
  };
  const Case cases[] = {
      {"Esc during the first fit", [] { AtFirstSeriesPoll([] { return 27; }); }, 1, false, true, {}, {3, 4}},
      {"Cancel on the summary", [] {}, 2, false, false, {}, {2, 3, 4}},
      {"a window on another energy grid", [] { Win[3].SpectrumHeader.StartEnergy += kStep; }, 1,
       true, false, {2}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    for (int w = 1; w <= 4; ++w) Open(w, w);
    FitTemplate();
    c.prepare();
    Choose({2, 3, 4});
    script::AnswerMessage(c.summaryAnswer);
    if (c.mismatchMessage) script::AnswerMessage(1);
    if (c.doneMessage) script::AnswerMessage(1);
    driver::ChooseMenu(3116);
    EXPECT_EQ(G.BatchMode, 0);
    for (int w : c.fitted) ExpectFitted(w, w);
    for (int w : c.untouched) ExpectUntouched(w, w);
  }
}

TEST_F(Series, AStepThatFailsEndsTheSeriesWithOneReportAndNoFinish) {
  // Spectra shorter than the smoothing filter: the derivative of window 2 is
  // refused (message 3), which ends the series there.
  G.AveragePoints = 5;
  for (int w = 1; w <= 3; ++w) Open(w, w, 0, 8);
  Win[1].SmoothCount = 2;
  Win[1].DerivativeCount = 1;
  driver::FocusWindow(1);
  Choose({2, 3});
  script::AnswerMessage(1);
  script::AnswerMessage(1);  // the one report; no "Series finished" follows
  driver::ChooseMenu(3116);
  const std::vector<plat::MessageRecord>& shown = plat::MessagesShown();
  ASSERT_EQ(shown.size(), 2u);
  const std::string& report = shown[1].text;
  EXPECT_NE(report.find(G.CaptionTexts[12]), std::string::npos) << report;
  EXPECT_NE(report.find(G.MessageTexts[128]), std::string::npos) << report;
  EXPECT_NE(report.find("C 1s 2: " + G.MessageTexts[8]), std::string::npos) << report;
  EXPECT_EQ(report.find(G.LabelTexts[38]), std::string::npos) << report;
  EXPECT_EQ(Win[2].SmoothCount, 0);
  EXPECT_EQ(Win[3].SmoothCount, 0);
  EXPECT_EQ(G.BatchMode, 0);
  EXPECT_EQ(G.LongRunActive, 0);
  EXPECT_EQ(G.RunFailureCode, 0);
}

// The C 1s region of the real sample three times: the template is corrected
// in energy, smoothed, given a Tougaard background (subtracted) and fitted
// with three peaks; the series on the two copies reproduces all of it.
TEST_F(Series, ASeriesOnCopiesOfTheTemplatesOwnDataRepeatsItsResult) {
  const std::string sample = testsupport::SamplesDir() + "/vamas/five-regions.vms";
  if (!plat::FileExists(plat::ProgramPath(sample))) GTEST_SKIP() << "sample files not found";
  SetParameterSetAndSatellitePaths();
  for (int w = 1; w <= 3; ++w) {
    ASSERT_EQ(ImportVamasBlock(plat::ProgramPath(sample), 3), w);
  }
  driver::FocusWindow(1);
  WindowRecord& templ = Win[1];
  templ.RegionStart = 61;
  templ.RegionEnd = 241;
  templ.RegionLength = 181;
  templ.RegionPartial = 1;
  script::SetText("ed131", -1, "0.4");
  script::Click("cmdOK131");
  driver::ChooseMenu(CmdCorrectEnergy);
  script::Click("cmdOk31");
  driver::ChooseMenu(CmdSmooth);
  script::Click("cmdOk11");
  driver::ChooseMenu(CmdBackgroundTougaard);
  ASSERT_EQ(templ.BackgroundState, 1);
  // A Shirley background computed elsewhere afterwards: the series repeats
  // the template's own background, not the one computed last.
  driver::FocusWindow(3);
  script::Click("cmdCancel12");
  driver::ChooseMenu(CmdBackgroundShirley);
  driver::FocusWindow(1);
  script::SetText("ed111", -1, "3");
  script::Click("cmdOk111");
  script::Click("cmdOk121");
  script::Click("cmdOk141");
  script::SetText("ed161", -1, "100");
  script::SetText("ed162", -1, "3");
  script::Click("cmdOk161");
  script::Click("cmdCancel242");
  driver::ChooseMenu(CmdNewFitSinglets);
  ASSERT_EQ(templ.HasFit, 1);
  ASSERT_LT(templ.FitReducedChi2, 3);

  RunSeries({2, 3});
  EXPECT_EQ(plat::MessagesShown().back().text.find(G.LabelTexts[38]) != std::string::npos, true);
  for (int w : {2, 3}) {
    SCOPED_TRACE("window " + std::to_string(w));
    const WindowRecord& win = Win[w];
    EXPECT_EQ(win.EnergyShift, templ.EnergyShift);
    EXPECT_EQ(win.SmoothCount, 1);
    EXPECT_EQ(win.BackgroundState, 1);
    EXPECT_EQ(win.RegionStart, 61);
    EXPECT_EQ(win.RegionEnd, 241);
    for (int i = 1; i <= win.SpectrumHeader.PointCount; ++i) {
      ASSERT_NEAR(SlotData[w](i, 1), SlotData[1](i, 1), 1e-9 * (1 + std::fabs(SlotData[1](i, 1)))) << i;
      ASSERT_NEAR(SlotData[w](i, 2), SlotData[1](i, 2), 1e-9 * (1 + std::fabs(SlotData[1](i, 2)))) << i;
    }
    EXPECT_EQ(win.HasFit, 1);
    EXPECT_NEAR(win.FitReducedChi2, templ.FitReducedChi2, 1e-3 * templ.FitReducedChi2);
    for (int p = 1; p <= 3; ++p) {
      EXPECT_NEAR(win.ParameterValue[p][5], templ.ParameterValue[p][5], 0.01) << "peak " << p;
      EXPECT_NEAR(win.PeakArea[p], templ.PeakArea[p], 1e-3 * std::fabs(templ.PeakArea[p]) + 1e-6)
          << "peak " << p;
    }
  }
}

TEST_F(Series, TheToolbarsSeriesCombinesNoWindowTheTemplateDidNotCombine) {
  for (int w = 1; w <= 3; ++w) Open(w, w);
  // The arithmetic page was last used with window 3, but not on the template.
  G.ArithmeticOperationName = G.MessageTexts[21];
  G.OtherWindow = 3;
  Win[1].SmoothCount = 0;
  driver::FocusWindow(1);
  Choose({2, 3});
  script::AnswerMessage(1);
  script::AnswerMessage(1);
  driver::ClickToolbar(G.ToolbarButtonOfAction[43]);
  for (int w : {2, 3}) {
    EXPECT_EQ(Win[w].ArithmeticDone, 0);
    for (int i = 1; i <= kPoints; i += 20) ASSERT_EQ(SlotData[w](i, 1), Counts(i, w, 0)) << w << " " << i;
  }
}

TEST_F(Series, AFitFromTheMenuOffersTheErrorEstimateAtOnce) {
  Open(1, 1);
  ASSERT_EQ(G.ErrorEstimateItemFlag, kItemGrayed);
  FitTemplate();
  EXPECT_EQ(G.ErrorEstimateItemFlag, kItemEnabled);
  EXPECT_TRUE(Enabled(3120));
}

TEST_F(Series, RevertAllRevertsEveryOpenWindow) {
  for (int w = 1; w <= 3; ++w) Open(w, w);
  for (int w : {1, 3}) {
    driver::FocusWindow(w);
    driver::ChooseMenu(2400);
    ASSERT_EQ(Win[w].SpectrumNegated, 1);
  }
  driver::ChooseMenu(3117);
  for (int w = 1; w <= 3; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(Win[w].SpectrumNegated, 0);
    EXPECT_EQ(SlotData[w](81, 1), Counts(81, w, 0));
  }
}

// A series over a window with the template's own spectrum gives it the
// template's result, whatever background recipe the template followed: the
// one-shot backgrounds subtracted or kept, with a fit after them or not, the
// fitted background kept alongside the peaks, and the fitted background
// subtracted on its page: from typed terms without a fit, on peaks fitted
// with the background alongside, or on peaks fitted alone (its Shirley and
// loss terms are built on the target's own fitted peaks, fitted as the
// template's were, with the template's six terms). Each recipe once as it
// is and once with the template fitted again afterwards from the same peak
// table: the target then ends with that later fit, made on the data its
// background left, not with the fit its background was built on (whose
// start is the template's peak table as that fit left it, not as the later
// fit left it). Every recipe on two lines and on three, where the peaks and
// the background share more of the spectrum.
TEST_F(Series, EveryBackgroundRecipeIsRepeatedOnTheSameSpectrum) {
  struct Spectrum {
    const char* what;
    double (*counts)(int);
    std::vector<shelltest::StartPeak> peaks;  // the template's peak table
  };
  const Spectrum spectra[] = {
      // Two peaks on a step that falls to the right.
      {"two lines", [](int i) { return Counts(i, 1, 150) + 120.0 / (1 + std::exp((i - 100) / 12.0)); },
       {{900, 292.2}, {550, 286.9}}},
      {"three lines", ThreeLineCounts, kThreeLineTable},
  };
  for (const Spectrum& spectrum : spectra) {
    const std::vector<shelltest::StartPeak>& peaks = spectrum.peaks;
    auto oneShot = [&peaks](int command, std::vector<const char*> answers, bool fit) {
      return [&peaks, command, answers, fit] {
        for (const char* answer : answers) script::Click(answer);
        driver::ChooseMenu(command);
        if (fit) FitToTheMinimum(peaks);
      };
    };
    struct Case {
      const char* what;
      std::function<void()> make;  // the template's background (and fit)
      int state;                   // the template's background state after it
    };
    const Case cases[] = {
        {"constant, subtracted", oneShot(CmdBackgroundConstant, {"cmdOk11"}, false), BackgroundSubtracted},
        {"linear, subtracted, fitted", oneShot(CmdBackgroundLinear, {"cmdOk11"}, true), BackgroundSubtracted},
        {"Shirley of two passes, subtracted", oneShot(CmdBackgroundShirley, {"cmd14", "cmdOk11"}, false),
         BackgroundSubtracted},
        {"Shirley, kept, fitted", oneShot(CmdBackgroundShirley, {"cmd13"}, true), BackgroundDefined},
        {"Tougaard, subtracted, fitted", oneShot(CmdBackgroundTougaard, {"cmdOk11"}, true),
         BackgroundSubtracted},
        {"polynomial Shirley, subtracted", oneShot(CmdBackgroundPolyShirley, {"cmdOk271"}, false),
         BackgroundSubtracted},
        {"polynomial Shirley, kept, fitted", oneShot(CmdBackgroundPolyShirley, {"cmd273"}, true),
         BackgroundDefined},
        {"fitted background, no fit: typed terms",
         [] {
           script::SetText("ed281", 6, "0,5");  // a loss term
           script::Click("cmd282");
           script::Click("cmd281");
           driver::ChooseMenu(CmdEditFitBackground);
           ASSERT_EQ(Win[1].BackgroundRecipe.Kind, BackgroundKindFittedOnSpectrum);
         },
         BackgroundSubtracted},
        {"fitted background kept alongside the peaks, fitted",
         [&peaks] {
           script::Click("cmdOk283");
           driver::ChooseMenu(CmdEditFitBackground);
           ASSERT_EQ(Win[1].BackgroundState, BackgroundFitted);
           FitToTheMinimum(peaks);
         },
         BackgroundFitted},
        {"fitted background on peaks fitted with it", [&peaks] { SubtractBackgroundFittedWithThePeaks(peaks); },
         BackgroundSubtracted},
        {"fitted background on peaks fitted alone",
         [&peaks] {
           FitToTheMinimum(peaks);
           ASSERT_EQ(Win[1].BackgroundState, BackgroundNone);
           script::SetText("ed281", 6, "0,5");  // a loss term, computed again
           script::Click("cmd282");
           script::Click("cmd281");
           driver::ChooseMenu(CmdEditFitBackground);
           ASSERT_EQ(Win[1].BackgroundRecipe.Kind, BackgroundKindFittedOnPeaksAlone);
         },
         BackgroundSubtracted},
    };
    for (const bool fittedAgain : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(spectrum.what) + ": " + c.what + (fittedAgain ? "; fitted again" : ""));
        Restart();
        for (int w : {1, 2})
          shelltest::OpenTestSpectrum(w, "C 1s " + std::to_string(w), {kPoints, kStart, kStep}, spectrum.counts);
        driver::FocusWindow(1);
        c.make();
        if (fittedAgain) FitToTheMinimum(peaks);
        ASSERT_EQ(Win[1].BackgroundState, c.state);
        RunSeries({2});
        EXPECT_EQ(Win[2].BackgroundState, c.state);
        ExpectTheTemplatesResult();
      }
    }
  }
}

// The peaks a template's fitted background was built on are kept in the
// energy scale and intensity unit the windows show: a switch of either
// between the template's last fit and the series leaves the series
// repeating the template (on three lines, fitted again after its
// background fitted with the peaks was subtracted).
TEST_F(Series, ASwitchOfScaleOrUnitBeforeTheSeriesStillRepeatsTheTemplate) {
  struct Case {
    const char* what;
    int command;
  };
  const Case cases[] = {
      {"kinetic energy scale", CmdKineticEnergyScale},
      {"counts per second", CmdCpsUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    for (int w : {1, 2}) {
      shelltest::OpenTestSpectrum(w, "C 1s " + std::to_string(w), {kPoints, kStart, kStep}, ThreeLineCounts);
      // Counts per second are 100 times the counts: the heights then pass
      // the limit (1e5) their table had in counts.
      Win[w].SpectrumHeader.DwellTime = ImportedHeader[w].DwellTime = 0.01;
    }
    SubtractBackgroundFittedWithThePeaks(kThreeLineTable);
    FitToTheMinimum(kThreeLineTable);
    driver::ChooseMenu(c.command);
    RunSeries({2});
    ExpectTheTemplatesResult();
  }
}

// A template whose fitted background was subtracted and that was fitted
// again, saved as a project (Save project as), every window closed and the
// project opened again, is repeated by a series as before the round trip:
// each recipe kind of the fitted background on three lines. Saved again,
// the reopened project keeps its bytes.
TEST_F(Series, AReopenedTemplateIsRepeatedAsBeforeItsSave) {
  importtest::FileSpec file;
  importtest::BlockSpec& block = file.blocks[0];
  block.start = kStart;
  block.increment = kStep;
  block.values.clear();
  for (int i = 1; i <= kPoints; ++i) block.values.push_back(ThreeLineCounts(i));
  folder_->Write("three.vms", importtest::MakeVamas(file));
  const std::string spectrum = plat::ProgramPath(folder_->Path("three.vms"));
  const std::string project = plat::ProgramPath(folder_->Path("template.svr"));
  auto typedTerms = [] {
    script::SetText("ed281", 6, "0,5");  // a loss term
    script::Click("cmd282");
    script::Click("cmd281");
    driver::ChooseMenu(CmdEditFitBackground);
  };
  struct Case {
    const char* what;
    std::function<void()> make;  // the template's background, before its last fit
    int kind;
  };
  const Case cases[] = {
      {"fitted with the peaks", [] { SubtractBackgroundFittedWithThePeaks(kThreeLineTable); }, BackgroundKindFitted},
      {"on peaks fitted alone",
       [&typedTerms] {
         FitToTheMinimum(kThreeLineTable);
         typedTerms();
       },
       BackgroundKindFittedOnPeaksAlone},
      {"typed terms, no fit", typedTerms, BackgroundKindFittedOnSpectrum},
  };
  // What the series left in window 2.
  struct Target {
    int state = 0, kind = 0, hasFit = 0;
    double chi2 = 0;
    std::vector<double> values, tables;
  };
  auto targetOf = [] {
    Target t;
    const WindowRecord& win = Win[2];
    t.state = win.BackgroundState;
    t.kind = win.BackgroundRecipe.Kind;
    t.hasFit = win.HasFit;
    t.chi2 = win.FitChi2;
    for (int p = 1; p <= win.PeakCount; ++p)
      for (int j : {1, 3, 5, 7}) t.values.push_back(win.ParameterValue[p][j]);
    t.tables = Tables(2);
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    for (int w : {1, 2}) ASSERT_EQ(ImportVamasBlock(spectrum, 0), w);
    driver::FocusWindow(1);
    c.make();
    FitToTheMinimum(kThreeLineTable);
    ASSERT_EQ(Win[1].BackgroundRecipe.Kind, c.kind);
    ASSERT_EQ(Win[1].BackgroundState, BackgroundSubtracted);
    script::AnswerFile(project);
    driver::ChooseMenu(CmdSaveProjectAs);
    const std::string bytes = folder_->Read("template.svr");
    driver::FocusWindow(1);
    RunSeries({2});
    const Target before = targetOf();
    ASSERT_EQ(before.hasFit, 1);

    driver::ChooseMenu(CmdCloseAllWindows);
    script::AnswerFile(project);
    driver::ChooseMenu(CmdOpenProject);
    ASSERT_TRUE(Win[1].WindowOpen && Win[2].WindowOpen);
    driver::FocusWindow(1);
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_TRUE(folder_->Read("template.svr") == bytes) << "the project changed when saved again";
    driver::FocusWindow(1);
    RunSeries({2});
    const Target after = targetOf();
    EXPECT_EQ(after.state, before.state);
    EXPECT_EQ(after.kind, before.kind);
    EXPECT_EQ(after.hasFit, before.hasFit);
    EXPECT_NEAR(after.chi2, before.chi2, 1e-6 * before.chi2);
    ASSERT_EQ(after.values.size(), before.values.size());
    for (std::size_t k = 0; k < after.values.size(); ++k)
      EXPECT_NEAR(after.values[k], before.values[k], 1e-6 * std::fabs(before.values[k]) + 1e-9) << "entry " << k;
    ASSERT_EQ(after.tables.size(), before.tables.size());
    double largest = 0, apart = 0;
    for (std::size_t i = 0; i < after.tables.size(); ++i) {
      largest = std::max(largest, std::fabs(before.tables[i]));
      apart = std::max(apart, std::fabs(after.tables[i] - before.tables[i]));
    }
    EXPECT_LE(apart, 1e-6 * largest) << "the spectrum, background and curves differ by up to " << apart;
  }
}

}  // namespace
