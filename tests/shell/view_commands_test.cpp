// The multi-spectrum view commands of the Series menu, driven through the
// started program: windows chosen on the window choice page become the
// members of a new window of the command's view; windows that do not share
// an energy grid or a fit state, or a single window, are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/dialogs.h"
#include "platform/labels.h"
#include "platform/text.h"
#include "shell_fixture.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

// Windows 1 to 3 hold three spectra on one energy grid, so any of them can share a view. Each test
// ticks windows on the choice page before it chooses the command that opens that page.
class ViewCommands : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Every window gets the same 30-point grid, from 760 eV in 0.5 eV steps. Only the counts
    // differ, so any chosen set passes the shared-grid check unless a case changes it.
    for (int w = 1; w <= 3; ++w) {
      const std::string name = "Fe 2p sweep " + std::to_string(w);
      OpenSpectrumWindow(w, name);
      WindowRecord& win = Win[w];
      SpectrumHeaderRecord& h = win.SpectrumHeader;
      h.Name = name;
      h.ShortName = "Fe" + std::to_string(w);
      h.PointCount = 30;
      h.StartEnergy = 760;
      h.EnergyStep = 0.5;
      // The end energy is the energy of point 30: 760 + 29 * 0.5 = 774.5. It has to agree with
      // PointCount and EnergyStep.
      h.EndEnergy = 760 + 29 * 0.5;
      h.ExcitationEnergy = 1486.6;
      h.ScanCount = 1;
      h.DwellTime = 1;
      // The region covers the whole spectrum, points 1 to 30.
      win.RegionStart = 1;
      win.RegionEnd = 30;
      win.RegionLength = 30;
      DimSlotData(w);
      // A count of 100 * w + i tells both the window and the point. For example, window 3, point 5
      // holds 305, which the later checks look for in a view's columns.
      for (int i = 1; i <= 30; ++i) SlotData[w](i, 1) = 100.0 * w + i;
      RedrawWindow(w);
    }
    // The focus is on spectrum window 1 and the menu state is brought into line with it before any
    // command is chosen.
    G.CurrentWindow = 1;
    UpdateMenuState(1);
  }
};

TEST_F(ViewCommands, ChosenWindowsBecomeTheMembersOfANewView) {
  struct Case {
    int command;
    int kind;
  };
  // Each command id is paired with the window kind the test expects it to open.
  const Case cases[] = {{31122, StackedCurves}, {31123, ColourMap}, {31124, Waterfall}, {31125, MirroredWaterfall}};
  // Windows 1 to 3 hold spectra, so the first view takes window 4. Earlier views stay open, so
  // each later view takes the next window.
  int expectedWindow = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    G.CurrentWindow = 1;
    UpdateMenuState(1);
    // The windows are ticked in the order 3, 1, but the members come out in window order 1, 3.
    OpenView(c.command, {3, 1});
    const WindowRecord& v = Win[expectedWindow];
    ASSERT_TRUE(v.WindowOpen);
    EXPECT_EQ(v.WindowKind, c.kind);
    EXPECT_EQ(v.MemberCount, 2);
    EXPECT_EQ(v.MemberWindow[1], 1);
    EXPECT_EQ(v.MemberWindow[2], 3);
    // A member's label is the member window's ShortName.
    EXPECT_EQ(v.MemberLabel[2], "Fe3");
    // Component column 2 holds member 2, which is window 3. Row 5 is 100 * 3 + 5 = 305.
    EXPECT_EQ(SlotComponents[expectedWindow](5, 2), 305);
    // The y range of the view runs from the bottom of window 1, the lowest counts, to the top of
    // window 3, the highest.
    EXPECT_EQ(v.MultiYBottom, Win[1].YAxisBottom);
    EXPECT_EQ(v.MultiYTop, Win[3].YAxisTop);
    EXPECT_GT(v.LayoutPlotWidth, 0) << "the view was drawn and kept its layout";
    // A redraw (a resize, say) draws it again from its own columns.
    RedrawWindow(expectedWindow);
    EXPECT_EQ(Win[expectedWindow].WindowKind, c.kind);
    ++expectedWindow;
  }
}

TEST_F(ViewCommands, WindowsThatCannotShareAViewAreRefused) {
  struct Case {
    const char* what;
    std::vector<int> ticked;  // list positions (windows 1..3)
    std::function<void()> change;
  };
  const Case cases[] = {
      {"one window", {2}, [] {}},
      {"another start energy", {1, 2}, [] { Win[2].SpectrumHeader.StartEnergy = 761; }},
      {"another energy shift", {1, 2}, [] { Win[2].EnergyShift = 0.3; }},
      {"one fitted, one not", {1, 2}, [] { Win[2].HasFit = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Window 2 is put back on the shared grid before each case, so that the case's own change is
    // the only difference.
    Win[2].SpectrumHeader.StartEnergy = 760;
    Win[2].EnergyShift = 0;
    Win[2].HasFit = 0;
    c.change();
    // The positions in the choice list are ticked; position k is window k.
    for (int k : c.ticked) script::Click("chk201", k);
    script::Click("cmdOk201");
    // The refusal message is answered with OK.
    script::AnswerMessage(1);
    plat::driver::ChooseMenu(31123);
    EXPECT_EQ(G.CommandId, 7);
    // Window 4 is the one a view would have taken.
    EXPECT_FALSE(Win[4].WindowOpen) << "no view";
  }
}

TEST_F(ViewCommands, LabelsOfAViewSitAtFractionsOfItsOwnPlot) {
  OpenView(31124, {1, 2});
  const int v = 4;
  ASSERT_TRUE(Win[v].WindowOpen);
  // One annotation is placed at half the plot's width and a quarter of its height.
  Win[v].AnnotationCount = 1;
  Labels[LabelIndex(v, 1)].AnnotationText = "after sputtering";
  Labels[LabelIndex(v, 1)].AnnotationX = 0.5;
  Labels[LabelIndex(v, 1)].AnnotationY = 0.25;
  RedrawWindow(v);
  const WindowRecord& win = Win[v];
  const plat::LabelSpec label = plat::Label(plat::LabelArray::Annotation, LabelIndex(v, 1));
  // The label's left edge is the plot's left edge plus half the plot width, rounded to the nearest
  // pixel. Its top is measured from LayoutSpacingUnit.
  EXPECT_EQ(label.left, std::nearbyint(win.LayoutPlotLeft + win.LayoutPlotWidth * 0.5));
  EXPECT_EQ(label.top, std::nearbyint(win.LayoutSpacingUnit + win.LayoutPlotHeight * 0.25));
  EXPECT_EQ(label.text, "after sputtering");
}

TEST_F(ViewCommands, CancelledChoiceOpensNothing) {
  script::Click("chk201", 1);
  // The page is cancelled after a tick, so the tick must not carry over into a view.
  script::Click("cmdCancel202");
  plat::driver::ChooseMenu(31124);
  EXPECT_FALSE(Win[4].WindowOpen);
}

TEST_F(ViewCommands, RightClickReversesTheMembers) {
  OpenView(31122, {1, 2, 3});
  ASSERT_TRUE(Win[4].WindowOpen);
  // Button 2, a right click, anywhere in the view reverses the members. Component column 1 then
  // holds window 3, so row 5 reads 305.
  plat::driver::MouseDown(4, 200, 100, 2);
  const WindowRecord& v = Win[4];
  EXPECT_EQ(v.MembersReversed, 1);
  EXPECT_EQ(v.MemberWindow[1], 3);
  EXPECT_EQ(v.MemberWindow[3], 1);
  EXPECT_EQ(SlotComponents[4](5, 1), 305);
}

// The offset shared by all windows (Series > Correct energy, all windows) is
// taken with any view or chemical-state plot open as without one: only the
// spectra take it, and a view keeps the offset it was built with.
TEST_F(ViewCommands, TheSharedEnergyOffsetIsTakenWithAnyViewOpen) {
  // The Auger-parameter list that the chemical-state plot case opens.
  folder_->Write("copper.aup", "1849.2=932.4+916.8 Cu2O\r\n1851.4=932.7+918.7 Cu\r\n");
  // The file dialog is answered with the path in the program's own form, not the system's form.
  const std::string list = plat::ProgramPath(folder_->Path("copper.aup"));
  struct Case {
    const char* what;
    std::function<void()> open;  // opens the view into window 4
  };
  // This makes a case opener for one view command, always over windows 1 and 2.
  auto view = [](int command) {
    return [command] { OpenView(command, {1, 2}); };
  };
  const Case cases[] = {
      {"stacked view", view(31122)},
      {"colour map", view(31123)},
      {"waterfall", view(31124)},
      {"mirrored waterfall", view(31125)},
      {"chemical-state plot",
       [&list] {
         script::AnswerFile(list);
         plat::driver::ChooseMenu(CmdOpenAugerList);
       }},
  };
  // The offset grows by 0.4 in each case, so a value left over from the case before would fail the
  // check.
  double offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G.CurrentWindow = 1;
    UpdateMenuState(1);
    c.open();
    ASSERT_TRUE(Win[4].WindowOpen);
    ASSERT_NE(Win[4].WindowKind, SingleSpectrum);
    // The view's offset is recorded as it was built, to check that the correction leaves it
    // unchanged.
    const double built = G.MultiViewEnergyOffset;
    // The correction is made with spectrum window 1 focused, not the view.
    plat::driver::FocusWindow(1);
    offset += 0.4;
    const std::size_t messages = plat::MessagesShown().size();
    script::SetText("ed131", -1, plat::NumberToText(offset));
    script::Click("cmdOK131");
    plat::driver::ChooseMenu(CmdCorrectEnergyAll);
    EXPECT_EQ(plat::MessagesShown().size(), messages) << "no message";
    EXPECT_DOUBLE_EQ(G.GlobalEnergyOffset, offset);
    EXPECT_DOUBLE_EQ(G.MultiViewEnergyOffset, built) << "the view keeps its own offset";
    // The view is closed, so that the next case opens its view in window 4 again.
    plat::driver::CloseWindow(4);
    ASSERT_FALSE(Win[4].WindowOpen);
  }
}

}  // namespace
