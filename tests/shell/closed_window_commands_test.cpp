// Every command that opens a page or runs a fit or an analysis on a window,
// chosen through the real menus and toolbar, with that window closed by its
// close box while the command waits (at one of its pages, or during its run):
// whatever the command asks afterwards is answered as a user would (the
// default button of every further page, OK to every message), and nothing
// may be written into the closed window after its close; no page of it
// stays open, and the next spectrum placed in that window starts as a
// spectrum placed in a window never used.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/paramset.h"
#include "core/settings_paths.h"
#include "display/frame.h"
#include "display/window_labels.h"
#include "platform/controls.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/mouse.h"
#include "platform/ui_qt.h"
#include "report/fit_tables.h"
#include "shell/menu_state.h"
#include "shell/toolbar.h"
#include "page_commands.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "test_spectra.h"

namespace {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

constexpr int kW = 2;  // the window the command acts on, closed while it waits

// How the window is prepared before the command.
enum class Before { Nothing, Fit, FitBoth, ErrorsBoth, View };

// Where the window is closed: at the n-th page the command shows (the pages
// before it answered with their default button), or at the n-th key poll of
// its run.
struct CloseAt {
  int page = 0;
  int poll = 0;
};

struct Row {
  const char* what;
  int command;        // a menu command, or a toolbar action when `toolbar`
  CloseAt at;
  Before before = Before::Nothing;
  bool toolbar = false;
  int closes = kW;    // the window closed: the command's own, or another it serves
  std::function<void()> steps;  // answers queued before the command's first page
  bool minimized = false;  // the window is minimized before it is closed
  // The button that ends a page which comes back after its OK and after its
  // close box (the quantification page, whose close box pages on); none: the
  // close box.
  const char* ends = nullptr;
};

// A spectrum placed in window w with the default peak table, as an import
// places it.
void OpenSpectrum(int w) {
  shelltest::OpenTestSpectrum(w, "C 1s " + std::to_string(w), shelltest::kTwoPeakGrid,
                              [w](int i) { return shelltest::TwoPeakCounts(i, w, 10); });
  ReadDefaultParameterSet(w);
}

// Rows are named by their words in failure messages.
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

class ClosedWindowCommands : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A closed window takes the default peak table again, as in the program.
    SetParameterSetAndSatellitePaths();
    // Every toolbar action has its button.
    for (int a = 1; a <= kToolbarActionCount; ++a) G.ToolbarButtonOfAction[a] = 1;
    BuildToolbar();
    G.LinesFolder = G.ProgramFolder + "\\lines";
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
  }

  static void Fit(int w) {
    shelltest::FitTwoPeaksFromTheMenu(w);
    ASSERT_EQ(Win[w].HasFit, 1);
  }
  static void EstimateErrors(int w) {
    driver::FocusWindow(w);
    script::Click("cmdOk321");  // the peak error page that follows the estimate
    driver::ChooseMenu(CmdEstimateErrors);
    ASSERT_EQ(Win[w].ErrorTableValid, 1);
  }
  // Prepares the windows and makes current the one the command acts on.
  static void Prepare(Before before) {
    switch (before) {
      case Before::Nothing: break;
      case Before::Fit: Fit(kW); break;
      case Before::FitBoth:
        Fit(1);
        Fit(kW);
        break;
      case Before::ErrorsBoth:
        Fit(1);
        EstimateErrors(1);
        Fit(kW);
        EstimateErrors(kW);
        break;
      case Before::View:
        // A stacked view of windows 1 and 3 (the first and third listed), in window 4.
        OpenView(CmdStackedView, {1, 3});
        return;
    }
    driver::FocusWindow(kW);
  }
};

// The sweep: a row per command that opens a page (every command of
// shelltest::PageCommands() has at least one) or runs a fit or an analysis.
std::vector<Row> SweepRows() {
  const auto chooseAll = [] {
    script::Click("cmd203");  // Select all on the window choice page
    script::Click("cmdOk201");
  };
  const auto chooseFirst = [] {
    script::Click("chk201", 1);  // window 1, the first listed
    script::Click("cmdOk201");
  };
  // The print options for a second window (0: none), every box of the page
  // cleared (a window starts with its header printed), so that OK has
  // something to store.
  const auto printOptionsWith = [](const char* second) {
    return [second] {
      script::SetText("ed91", -1, second);
      script::Click("cmd93");  // the print options
      script::Run([] {
        for (const char* box : {"chk101", "chk102", "chk103", "chk104"})
          if (plat::ControlExists(10, box)) plat::SetValue(10, box, plat::kNoIndex, 0);
      }, "clear every box");
    };
  };
  return {
      // File
      {"spectrum table: scaling page", CmdExportSpectrumTable, {1}, Before::Nothing, false, kW, {}, true},
      {"spectrum table: columns page", CmdExportSpectrumTable, {2}},
      {"print window: print page", CmdPrintWindow, {1}},
      {"print window: options page", CmdPrintWindow, {1}, Before::Fit, false, kW, printOptionsWith("0"), true},
      {"print window: the second window closed on the options page", CmdPrintWindow, {1}, Before::FitBoth, false,
       1, printOptionsWith("1")},
      // Processing
      {"constant background", CmdBackgroundConstant, {1}},
      {"linear background", CmdBackgroundLinear, {1}},
      {"polynomial Shirley background", CmdBackgroundPolyShirley, {1}},
      {"Shirley background", CmdBackgroundShirley, {1}},
      {"Tougaard background", CmdBackgroundTougaard, {1}},
      {"differentiate", CmdDifferentiate, {1}},
      {"smooth", CmdSmooth, {1}},
      {"shift", CmdShiftSpectrum, {1}},
      {"scale", CmdScaleSpectrum, {1}},
      {"energy correction", CmdCorrectEnergy, {1}},
      {"satellites", CmdRemoveSatellites, {1}},
      {"normalise", CmdNormaliseSpectrum, {1}},
      {"add a window", CmdAddWindow, {1}},
      {"subtract a window", CmdSubtractWindow, {1}},
      {"multiply by a window", CmdMultiplyWindow, {1}},
      {"toolbar: the last window arithmetic", 26, {1}, Before::Nothing, true},
      {"toolbar: the last scaling", 25, {1}, Before::Nothing, true, kW, {}, true},
      {"divide by a window closed on the page", CmdDivideWindow, {1}, Before::Nothing, false, 1,
       [] { script::SetText("ed81", -1, "1"); }},
      // Fit
      {"new doublet fit: peak count", CmdNewFitDoublets, {1}},
      {"new doublet fit: limits", CmdNewFitDoublets, {2}},
      {"new doublet fit: start values", CmdNewFitDoublets, {3}},
      {"new singlet fit: start values", CmdNewFitSinglets, {3}, Before::Nothing, false, kW, {}, true},
      {"new singlet fit: during the fit", CmdNewFitSinglets, {0, 3}},
      {"toolbar: new fit of the last type", 28, {2}, Before::Fit, true},
      {"fit background", CmdEditFitBackground, {1}, Before::Fit},
      {"start values", CmdEditStartValues, {1}, Before::Fit},
      {"peak limits", CmdEditPeakLimits, {1}, Before::Fit},
      {"run fit: during the fit", CmdRunFit, {0, 3}, Before::Fit},
      {"estimate errors: during the run", CmdEstimateErrors, {0, 3}, Before::Fit},
      {"estimate errors: error page", CmdEstimateErrors, {1}, Before::Fit},
      // Series
      {"fit table: columns page", CmdExportFitTable, {1}, Before::FitBoth, false, kW, chooseAll},
      {"error table: columns page", CmdExportFitErrorTable, {1}, Before::ErrorsBoth, false, kW, chooseAll},
      {"fit report: window choice", CmdPrintFitReport, {1}, Before::FitBoth},
      {"error report: window choice", CmdPrintFitErrorReport, {1}, Before::ErrorsBoth},
      {"stacked view: window choice", CmdStackedView, {1}},
      {"waterfall view: window choice", CmdWaterfallView, {1}},
      {"mirrored waterfall view: window choice", CmdMirroredWaterfallView, {1}},
      {"colour map view: window choice", CmdColourMapView, {1}},
      {"a view's member closed at its window choice", CmdStackedView, {1}, Before::Nothing, false, 1},
      {"energy correction of every window", CmdCorrectEnergyAll, {1}},
      // Quantification
      {"quantify: window choice", CmdQuantify, {1}, Before::FitBoth},
      {"quantify: the quantification page", CmdQuantify, {1}, Before::FitBoth, false, kW, chooseAll, false,
       "cmdCancel212"},
      {"series: a target closed during the run", CmdProcessSeries, {0, 3}, Before::Fit, false, 1, chooseFirst},
      {"series: the template closed during the run", CmdProcessSeries, {0, 3}, Before::Fit, false, kW,
       chooseFirst},
      // Information, Labels, Options
      {"identify lines", CmdIdentifyLines, {1}},
      {"Al satellite presets", CmdAlSatellites, {1}},
      {"Mg satellite presets", CmdMgSatellites, {1}},
      {"transmission from reference lines", CmdTransmissionFromLines, {1}},
      {"annotations", CmdEditAnnotations, {1}},
      {"energy axis", CmdEditEnergyAxis, {1}},
      {"intensity axis", CmdEditIntensityAxis, {1}},
      {"title labels", CmdEditTitleLabels, {1}},
      // The item that edits a view's member labels is CmdEditMemberAxis.
      {"a view's member labels", CmdEditMemberAxis, {1}, Before::View, false, 4},
      {"a view's member axis", CmdEditMemberLabels, {1}, Before::View, false, 4},
      {"screen line styles", CmdScreenLineStyles, {1}},
      {"printer fonts", CmdPrinterFonts, {1}},
      // Pages that serve no window: the window current when they opened
      // closes while they wait.
      {"screen fonts", CmdScreenFonts, {1}},
      {"printer line styles", CmdPrinterLineStyles, {1}},
      {"averaging points", CmdAveragingPoints, {1}},
  };
}

class ClosedWindowSweep : public ClosedWindowCommands, public ::testing::WithParamInterface<Row> {};

TEST_P(ClosedWindowSweep, NothingIsWrittenIntoAWindowClosedWhileItsCommandWaits) {
  const Row& r = GetParam();
  for (int w = 1; w <= 3; ++w) OpenSpectrum(w);
  // The window to be closed as its spectrum was first placed in it, a window
  // never used before (a view is made by the command's preparation).
  const bool placed = Win[r.closes].WindowOpen;
  const WindowRecord fresh = Win[r.closes];
  Prepare(r.before);
  if (::testing::Test::HasFatalFailure()) return;

  const int x = r.closes;
  WindowRecord closed;
  bool isClosed = false;
  std::vector<std::string> asked;  // what the command asked after the close
  auto close = [&] {
    if (isClosed) return;
    if (r.minimized) plat::ui::FindSpectrumWindow(x)->sub->showMinimized();
    ASSERT_TRUE(driver::CloseWindow(x));
    closed = Win[x];
    isClosed = true;
  };
  int pages = 0;
  driver::SetScriptRefill([&](const std::string& kind, int window) {
    if (isClosed) asked.push_back(kind + (window != 0 ? " " + std::to_string(window) : ""));
    if (kind == "page") {
      ++pages;
      if (!isClosed && pages == r.at.page) {
        script::Run(close, "close the window");
      } else if (pages <= 12) {
        script::Key(script::KeyCode::Enter);
      } else if (r.ends != nullptr) {
        script::Click(r.ends);
      } else {
        // A page that keeps coming back after its OK is closed by its close box.
        script::Run([window] { plat::RequestDialogClose(window); }, "close the page by its close box");
      }
    } else if (kind == "message") {
      script::AnswerMessage(1);
    } else if (kind == "file") {
      script::CancelFile();
    } else if (kind == "font") {
      script::CancelFont();
    } else if (kind == "colour") {
      script::CancelColour();
    } else if (kind.rfind("dialog:", 0) == 0) {
      script::AnswerDialog(kind.substr(7), "");
    }
  });
  if (r.at.poll > 0) {
    auto polls = std::make_shared<int>(0);
    for (int k = 1; k <= 20000; ++k)
      driver::AtKeyPoll(k, [&, polls] {
        if (++*polls == r.at.poll) close();
        return 0;
      });
  }
  if (r.steps) r.steps();
  if (r.toolbar) {
    driver::ClickToolbar(G.ToolbarButtonOfAction[r.command]);
  } else {
    driver::ChooseMenu(r.command);
  }
  driver::SetScriptRefill(nullptr);
  std::string trail;
  for (const std::string& a : asked) trail += a + "; ";
  SCOPED_TRACE("asked after the close: " + trail);
  EXPECT_TRUE(isClosed) << "the command never waited where the window was to close";
  if (!isClosed) return;
  EXPECT_TRUE(Win[x] == closed) << "the closed window was changed after its close";
  EXPECT_TRUE(plat::OpenDialogWindows().empty()) << "a page outlived the command";

  // Nothing the command set up outlives it: a click into a window without
  // a fit picks a region again.
  driver::FocusWindow(3);
  LayOutSingleSpectrum(3);
  driver::MouseDown(3, static_cast<int>(G.FirstPointX + 50 * G.PixelsPerEnergy * 0.1), 100,
                    plat::kLeftButton);
  EXPECT_EQ(G.RegionPickState, 1) << "a click no longer picks a region";

  // The next spectrum placed in the closed window starts as in a window
  // never used: nothing waits for it, and its menus are those of a new
  // spectrum.
  OpenSpectrum(x);
  UpdateMenuState(x);
  if (placed) EXPECT_TRUE(Win[x] == fresh) << "the spectrum placed again differs from its first placing";
  EXPECT_EQ(Win[x].TransmissionActive, 0);
  EXPECT_EQ(Win[x].HasFit, 0);
  EXPECT_FALSE(LabelWaiting(x, false, 1) || LabelWaiting(x, true, 1));
  for (int command : {CmdSmooth, CmdBackgroundShirley, CmdRunFit, CmdEditPeakLimits})
    EXPECT_TRUE(Enabled(command)) << command;
}

// A row's name in failure messages and filters: its place and its words.
std::string SweepRowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* c = info.param.what; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ClosedWindowSweep, ::testing::ValuesIn(SweepRows()), SweepRowName);

// Every command that opens a page has a row of the sweep, chosen from the
// menu: a page command added to the shared table cannot go without one.
TEST(ClosedWindowSweepRows, EveryPageCommandHasARow) {
  std::set<int> swept;
  for (const Row& r : SweepRows())
    if (!r.toolbar) swept.insert(r.command);
  for (const shelltest::PageCommand& c : shelltest::PageCommands())
    EXPECT_TRUE(swept.count(c.command)) << "menu command " << c.command << " has no row of the sweep";
}

// A label typed on the texts page waits for the click that places it; its
// window closed first, the first click into the next spectrum placed there
// places nothing.
TEST_F(ClosedWindowCommands, ALabelWaitingForItsClickEndsWithItsWindow) {
  for (const int command : {CmdEditAnnotations, CmdEditTitleLabels}) {
    SCOPED_TRACE(command);
    TearDown();
    SetUp();
    for (int w = 1; w <= 3; ++w) OpenSpectrum(w);
    driver::FocusWindow(kW);
    script::SetText("ed221", 1, "C-C");
    script::Click("cmdOk221");
    driver::ChooseMenu(command);
    ASSERT_TRUE(LabelWaiting(kW, command == CmdEditTitleLabels, 1));
    ASSERT_TRUE(driver::CloseWindow(kW));
    OpenSpectrum(kW);
    UpdateMenuState(kW);
    const std::string labels = driver::DescribeLabels(kW);
    EXPECT_FALSE(LabelWaiting(kW, command == CmdEditTitleLabels, 1));
    driver::MouseDown(kW, 200, 120, plat::kLeftButton);
    EXPECT_EQ(driver::DescribeLabels(kW), labels) << "the click placed a label of the closed window";
    EXPECT_EQ(Win[kW].AnnotationCount + Win[kW].TitleLabelCount, 0);
  }
}

// The lines of a table the program wrote (CRLF line ends), or none when it
// wrote no file.
std::vector<std::string> TableLines(const std::string& programPath) {
  std::vector<std::string> lines;
  if (!plat::FileExists(programPath)) return lines;
  const std::string bytes = plat::ReadWholeFile(programPath);
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The fit and error tables: a window closed while the columns page waits
// leaves the table (a minimized window stays in it), and when no chosen
// window is left the page goes and no file is asked for or written. The
// error page's Export serves its own window only: its close ends both pages.
TEST_F(ClosedWindowCommands, FitTablesLeaveOutAWindowClosedAtTheColumnsPage) {
  struct Case {
    const char* what;
    int command;                // a Series command, or 0: the error page's Export
    std::vector<int> chosen;    // the windows ticked on the window choice page
    std::vector<int> written;   // the rows of the file, by window
  };
  const Case cases[] = {
      {"fit table, window 2 closed of three", CmdExportFitTable, {1, 2, 3}, {1, 3}},
      {"error table, window 2 closed of three", CmdExportFitErrorTable, {1, 2, 3}, {1, 3}},
      {"fit table of window 2 alone", CmdExportFitTable, {2}, {}},
      {"error table of window 2 alone", CmdExportFitErrorTable, {2}, {}},
      {"the error page's Export", 0, {}, {}},
  };
  const std::string folder = testsupport::MakeTempFolder("closed-tables");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (int w = 1; w <= 3; ++w) {
      OpenSpectrum(w);
      Fit(w);
      if (c.command != CmdExportFitTable) EstimateErrors(w);
    }
    if (::testing::Test::HasFatalFailure()) return;
    // Window 3 minimized: it stays open and in the table.
    plat::ui::FindSpectrumWindow(3)->sub->showMinimized();
    driver::FocusWindow(kW);
    const bool errors = c.command != CmdExportFitTable;
    const std::string path = plat::ProgramPath(folder + "/" + std::to_string(&c - cases) + ".dat");
    bool pageStayed = false, fileAsked = false;
    driver::SetScriptRefill([&](const std::string& kind, int) {
      fileAsked = fileAsked || kind == "file";
      if (kind == "file") script::CancelFile();
    });
    if (c.command != 0) {
      for (int w : c.chosen) script::Click("chk201", w);
      script::Click("cmdOk201");
    } else {
      script::Click("cmd322");  // Export on the peak error page
    }
    script::SetValue("chk291", -1, 1);  // the heights
    script::Run(
        [&] {
          ASSERT_TRUE(driver::CloseWindow(kW));
          pageStayed = plat::DialogWindowOpen(29);
          if (pageStayed) plat::ClickControl(29, "cmdOk291", plat::kNoIndex);
          if (plat::DialogWindowOpen(32)) plat::ClickControl(32, "cmdOk321", plat::kNoIndex);
        },
        "close window 2 on the columns page, then OK");
    if (!c.written.empty()) script::AnswerFile(path);
    driver::ChooseMenu(c.command != 0 ? c.command : CmdEstimateErrors);
    driver::SetScriptRefill(nullptr);
    std::vector<std::string> expected;
    for (int w : c.written) expected.push_back(FitTableLine(w, errors));
    EXPECT_EQ(pageStayed, !c.written.empty()) << "the columns page serves no window any more";
    EXPECT_FALSE(fileAsked) << "a file was asked for a table of no window";
    EXPECT_EQ(TableLines(path), expected);
    EXPECT_TRUE(plat::OpenDialogWindows().empty());
  }
}

}  // namespace
