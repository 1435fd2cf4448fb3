// A page whose spectrum window the user closes by its close box while the
// page waits, driven through the real menus: the page goes with the window
// and changes nothing there, the choice pages stop offering it, and the next
// spectrum placed in that window starts from the reset state, as on a window
// never used.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/settings_paths.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace sorvan {
namespace {

constexpr int kW = 2;  // the window the page waits for

std::string SamplePath() {
  return plat::ProgramPath(testsupport::SamplesDir() + "/vamas/map-7-blocks.vms");
}

// What the user does on the page once the window has gone, should the page
// still be open: type and press OK.
void Type(int page, const std::string& name, int index, const std::string& text) {
  plat::SetText(page, name, index, text);
}
void Press(int page, const std::string& name) { plat::ClickControl(page, name, plat::kNoIndex); }

class PageOfClosedWindow : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A closed window takes the default peak table again, as in the program.
    SetParameterSetAndSatellitePaths();
    if (!plat::FileExists(SamplePath())) GTEST_SKIP() << "sample files not found";
  }
  // Block `block` of the sample placed in the lowest free window.
  static int Place(int block) { return ImportVamasBlock(SamplePath(), block); }
};

struct PageCase {
  const char* what;
  int command;
  int page;
  std::function<void()> typeAndOk;  // run only while the page is still open
  // Pages the command shows before (queued script steps). A fit made before
  // the page (its trial count, its statistics) stays in the closed window's
  // record until a spectrum is placed, as every field a reset does not set,
  // so the window placed anew is not compared whole.
  std::function<void()> pagesBefore = [] {};
  bool fitsBefore = false;
};

// Pages of the energy, axis, annotation, processing, background and fit
// commands; every page command closed at its page is swept in
// tests/shell/closed_window_commands_test.cpp.
TEST_F(PageOfClosedWindow, ListedPagesThatChangeTheirWindowGoWithIt) {
  const std::vector<PageCase> cases = {
      {"energy correction", CmdCorrectEnergy, 13,
       [] {
         Type(13, "ed131", plat::kNoIndex, "1.0");
         Press(13, "cmdOK131");
       }},
      {"energy axis", CmdEditEnergyAxis, 22,
       [] {
         Type(22, "ed221", 2, "100");
         Type(22, "ed221", 3, "400");
         Press(22, "cmdOk221");
       }},
      {"intensity axis", CmdEditIntensityAxis, 22,
       [] {
         Type(22, "ed221", 4, "5");
         Type(22, "ed221", 5, "9");
         Press(22, "cmdOk221");
       }},
      {"annotations", CmdEditAnnotations, 22,
       [] {
         Type(22, "ed221", 1, "a note");
         Press(22, "cmdOk221");
       }},
      {"smoothing", CmdSmooth, 3, [] { Press(3, "cmdOk31"); }},
      {"Shirley background", CmdBackgroundShirley, 1, [] { Press(1, "cmdOk11"); }},
      {"start values", CmdEditStartValues, 14,
       [] {
         Type(14, "ed141", 0, "5000");
         Type(14, "ed141", 2, "300");
         Press(14, "cmdOk141");
       }},
      {"peak limits", CmdEditPeakLimits, 12,
       [] {
         Type(12, "ed121", 0, "1");
         Press(12, "cmdOk121");
       }},
      {"scaling", CmdScaleSpectrum, 7,
       [] {
         Type(7, "ed71", plat::kNoIndex, "3");
         Press(7, "cmdOk71");
       }},
      {"derivative", CmdDifferentiate, 3, [] { Press(3, "cmdOk31"); }},
      {"shift", CmdShiftSpectrum, 7,
       [] {
         Type(7, "ed71", plat::kNoIndex, "10");
         Press(7, "cmdOk71");
       }},
      {"Tougaard background", CmdBackgroundTougaard, 1, [] { Press(1, "cmdOk11"); }},
      // The fit evaluates its start before it asks how long to iterate.
      {"iteration limit", CmdRunFit, 16, [] { Press(16, "cmdOk161"); }, [] {}, true},
      {"fit finished: fit again", CmdRunFit, 24, [] { Press(24, "cmdOk241"); },
       [] { plat::script::Click("cmdOk161"); }, true},
      // Last: on OK the command goes on to the limits page.
      {"new fit: peak count", CmdNewFitSinglets, 11,
       [] {
         Type(11, "ed111", plat::kNoIndex, "2");
         Press(11, "cmdOk111");
       }},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Place(0);
    ASSERT_EQ(Place(1), kW);
    // Set up for single peaks, as a fit of the window before would have.
    Win[kW].PeakType = G.MessageTexts[PeakTypeSinglet];
    G.FitTypeName = Win[kW].PeakType;
    const WindowRecord placed = Win[kW];
    const std::string shown = shelltest::WindowShown(kW);

    WindowRecord closed;
    bool pageStayed = false;
    c.pagesBefore();
    plat::script::Run(
        [&] {
          ASSERT_TRUE(PageOpen(c.page));
          ASSERT_TRUE(plat::driver::CloseWindow(kW));
          closed = Win[kW];
          pageStayed = PageOpen(c.page);
          if (pageStayed) c.typeAndOk();
        },
        "close the page's window by its close box, then type and press OK");
    plat::driver::ChooseMenu(c.command);

    EXPECT_FALSE(pageStayed) << "the page waits on for a window that has gone";
    EXPECT_FALSE(PageOpen(c.page));
    EXPECT_FALSE(Win[kW].WindowOpen);
    EXPECT_TRUE(Win[kW] == closed) << "the closed window was changed after its close";

    // The same block placed again lands in the same window, as it did first.
    ASSERT_EQ(Place(1), kW);
    if (c.fitsBefore) continue;
    EXPECT_TRUE(Win[kW] == placed) << "placed anew, the window keeps what the page did";
    EXPECT_DOUBLE_EQ(Win[kW].EnergyShift, 0);
    EXPECT_EQ(Win[kW].XRangeFixed, 0);
    EXPECT_EQ(shelltest::WindowShown(kW), shown);
  }
}

// The shared energy offset belongs to no window: closing the current one
// leaves its page waiting, and OK still sets the offset.
TEST_F(PageOfClosedWindow, TheSharedOffsetPageOutlivesAWindow) {
  Place(0);
  Place(1);
  plat::script::Run([] { ASSERT_TRUE(plat::driver::CloseWindow(kW)); }, "close the current window");
  plat::script::SetText("ed131", -1, "0.5");
  plat::script::Click("cmdOK131");
  plat::driver::ChooseMenu(CmdCorrectEnergyAll);
  EXPECT_DOUBLE_EQ(G.GlobalEnergyOffset, 0.5);
  EXPECT_FALSE(Win[kW].WindowOpen);
}

// The window choice page greys a window closed while it waits, and neither
// Select all nor OK takes it: the view is made of the open windows alone.
TEST_F(PageOfClosedWindow, AViewIsMadeOfOpenWindowsOnly) {
  for (int k = 0; k < 3; ++k) Place(0);  // one grid in windows 1, 2 and 3
  std::vector<int> offered;
  plat::script::Run(
      [&] {
        ASSERT_TRUE(plat::driver::CloseWindow(kW));
        for (int k = 1; k <= 3; ++k) {
          const int w = static_cast<int>(G.ChosenWindows[k]);
          if (plat::Enabled(20, "chk201", k)) offered.push_back(w);
        }
      },
      "close window 2 while the page waits");
  plat::script::Click("cmd203");  // Select all
  plat::script::Click("cmdOk201");
  plat::driver::ChooseMenu(CmdStackedView);
  EXPECT_EQ(offered, (std::vector<int>{1, 3}));
  const int view = G.CurrentWindow;
  ASSERT_EQ(view, kW) << "the view takes the lowest free window";
  ASSERT_EQ(Win[view].MemberCount, 2);
  EXPECT_EQ(Win[view].MemberWindow[1], 1);
  EXPECT_EQ(Win[view].MemberWindow[2], 3);
}

// A series' window choice is opened for its template: closing the template
// while the page waits ends the page, and nothing is repeated or summed up.
TEST_F(PageOfClosedWindow, ASeriesEndsWithItsTemplate) {
  for (int k = 0; k < 3; ++k) Place(0);
  plat::driver::FocusWindow(kW);
  const WindowRecord first = Win[1], third = Win[3];
  bool pageStayed = false;
  plat::script::Run(
      [&] {
        ASSERT_TRUE(plat::driver::CloseWindow(kW));
        pageStayed = PageOpen(20);
        if (!pageStayed) return;
        plat::driver::Click("cmd203");
        plat::driver::Click("cmdOk201");
      },
      "close the template, then choose every window");
  const std::size_t messages = plat::MessagesShown().size();
  plat::driver::ChooseMenu(CmdProcessSeries);
  EXPECT_FALSE(pageStayed);
  EXPECT_EQ(plat::MessagesShown().size(), messages) << "no summary of a series that cannot run";
  EXPECT_TRUE(Win[1] == first);
  EXPECT_TRUE(Win[3] == third);
}

// The row labels of the quantification page ("Window <n> <peak>").
std::vector<std::string> QuantifiedRows() {
  std::vector<std::string> rows;
  for (const plat::ControlInfo& c : plat::Controls(21))
    if (c.name == "lb216") rows.push_back(plat::Text(21, "lb216", c.index));
  return rows;
}

// Quantification: the window choice offers no window closed while it waits,
// and a chosen window closed while the quantification page waits leaves the
// page's rows and its sum.
TEST_F(PageOfClosedWindow, QuantificationTakesOpenWindowsOnly) {
  for (int k = 0; k < 4; ++k) Place(k);
  std::vector<std::string> before, after;
  plat::script::Run([] { ASSERT_TRUE(plat::driver::CloseWindow(4)); },
                    "close window 4 at the choice");
  plat::script::Click("cmd203");  // Select all
  plat::script::Click("cmdOk201");
  plat::script::Run(
      [&] {
        before = QuantifiedRows();
        ASSERT_TRUE(plat::driver::CloseWindow(kW));
      },
      "close window 2 on the quantification page");
  plat::script::Run([&] { after = QuantifiedRows(); }, "read the page shown again");
  plat::script::Click("cmdCancel212");
  plat::driver::ChooseMenu(CmdQuantify);
  const std::string prefix = G.MessageTexts[34];
  EXPECT_EQ(before, (std::vector<std::string>{prefix + "1 1", prefix + "2 1", prefix + "3 1"}));
  EXPECT_EQ(after, (std::vector<std::string>{prefix + "1 1", prefix + "3 1"}));
}

}  // namespace
}  // namespace sorvan
