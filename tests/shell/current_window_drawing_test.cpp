// The current window and what drawing the windows shows: a window drawn
// while another one is current leaves the menus, the toolbar and the cursor
// pair to the current window, and the energy correction shows the window it
// corrected at once, whichever window is current when its page is answered.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../display/display_fixture.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "shell_fixture.h"

namespace {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

constexpr int kPoints = 61;

// A peak of height 2000 w on a sloping background, at kinetic energy 1200 eV,
// in window w, opened and drawn.
void MakeSpectrum(int w) {
  std::vector<double> values;
  for (int i = 1; i <= kPoints; ++i) {
    const double x = (i - 31) / 4.0;
    values.push_back(300 + 2 * i + 2000 * w * std::exp(-0.5 * x * x));
  }
  displaytest::PlaceSpectrum(w, values, 1185, 0.5);
  Win[w].WindowOpen = false;
  Win[w].SpectrumHeader.Name = "C 1s " + std::to_string(w);
  Win[w].SpectrumHeader.ShortName = "C1s" + std::to_string(w);
  OpenSpectrumWindow(w, Win[w].SpectrumHeader.Name);
  RedrawWindow(w);
}

// The state the user reads off for the current window: which window is
// current and drawn active, the menus (checks and grayed items), the toolbar
// and the cursor pair.
struct CurrentState {
  int current = 0, active = 0, cursorStart = 0, cursorEnd = 0;
  std::string menus, toolbar;
  bool operator==(const CurrentState&) const = default;
};

CurrentState StateNow() {
  return {G.CurrentWindow, plat::ActiveSpectrumWindow(), G.CursorStart, G.CursorEnd, driver::DescribeMenu(),
          driver::DescribeToolbar()};
}

void PrintTo(const CurrentState& s, std::ostream* out) {
  *out << "current " << s.current << ", active " << s.active << ", cursor pair " << s.cursorStart << ".."
       << s.cursorEnd << "\nmenus:\n" << s.menus << "toolbar:\n" << s.toolbar;
}

// The digest of the picture window w shows, and its caption.
std::string Picture(int w) {
  const std::string line = shelltest::WindowShown(w);
  return line.substr(line.find(" picture "));
}
std::string Caption(int w) {
  const std::string line = shelltest::WindowShown(w);
  const size_t start = line.find('\'') + 1;
  return line.substr(start, line.find("' @") - start);
}

// What the screen shows of every open window: caption, place, state and
// picture.
std::vector<std::string> WindowsShown() {
  std::vector<std::string> shown;
  for (int w : plat::OpenSpectrumWindows()) shown.push_back(shelltest::WindowShown(w));
  return shown;
}

// Windows 1 and 2 hold spectra; window 1's region is cut to points 11..50,
// window 2 keeps all of its points, and window 3 is a stacked view of both,
// whose menus gray what needs a spectrum. Window 1 is current.
class CurrentWindowDrawing : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    MakeSpectrum(1);
    MakeSpectrum(2);
    ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 3);
    Win[1].RegionStart = 11;
    Win[1].RegionEnd = 50;
    Win[1].RegionLength = 40;
    driver::FocusWindow(1);
    RedrawWindow(1);
    ASSERT_EQ(G.CurrentWindow, 1);
  }
};

// Drawing a window other than the current one, alone or among all windows,
// keeps what the menus, the toolbar and the cursor pair say of the current
// window; so does a window drawn while a pick waits in the current one, which
// draws no cursor line of that pick.
TEST_F(CurrentWindowDrawing, DrawingAnotherWindowLeavesTheCurrentWindowsMenusAndCursorPair) {
  const CurrentState before = StateNow();
  ASSERT_EQ(before.cursorStart, 11);
  ASSERT_EQ(before.cursorEnd, 50);
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"a redraw of the view", [] { RedrawWindow(3); }},
      {"a redraw of the other spectrum", [] { RedrawWindow(2); }},
      {"Window > Tile", [] { driver::ChooseMenu(CmdArrangeWindowsB); }},
      {"Window > Cascade", [] { driver::ChooseMenu(CmdArrangeWindowsA); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.draw();
    EXPECT_EQ(StateNow(), before);
  }

  // A pick begun in window 1; window 2 drawn meanwhile shows what it shows
  // drawn with no pick at all.
  G.RegionPickState = 0;
  RedrawWindow(2);
  const std::string withoutPick = Picture(2);
  driver::MouseDown(1, plat::ClientWidth(1) / 2, plat::ClientHeight(1) / 2, 1);
  ASSERT_EQ(G.RegionPickState, 1) << "the click began no pick";
  RedrawWindow(2);
  EXPECT_EQ(Picture(2), withoutPick) << "window 2 shows the cursor line of window 1's pick";
  EXPECT_EQ(G.CurrentWindow, 1);
}

// Series > Revert all windows gives every window all its points back and
// leaves the menus, the toolbar and the cursor pair describing the current
// window, as a redraw of it shows them, not the window reverted last (the
// view, whose menus gray what needs a spectrum).
TEST_F(CurrentWindowDrawing, RevertingAllWindowsLeavesTheCurrentWindowsMenusAndCursorPair) {
  // Each spectrum is its imported spectrum, which the revert reads back.
  for (int w : {1, 2}) {
    Win[w].SourceSpectrumIndex = static_cast<Int16>(w);
    ImportedHeader[w] = Win[w].SpectrumHeader;
    ImportedValues[w].Resize(kPoints);
    for (int i = 1; i <= kPoints; ++i) ImportedValues[w][i] = SlotData[w](i, 1);
  }
  driver::ChooseMenu(CmdRevertAllWindows);
  const CurrentState reverted = StateNow();
  RedrawWindow(1);
  const CurrentState current = StateNow();
  EXPECT_EQ(current.cursorStart, 1);
  EXPECT_EQ(current.cursorEnd, kPoints);
  EXPECT_EQ(reverted, current);
}

// Processing > Correct energy shows the window it corrected drawn anew, also
// when the user clicked another window while its page waited (which leaves
// the page's window current: a page keeps its window while it waits); the
// shared offset (Series) shows every window drawn anew. Afterwards every
// window shows exactly a fresh drawing of itself, keeps its caption, and the
// menus, toolbar and cursor pair describe the current window.
TEST_F(CurrentWindowDrawing, EnergyCorrectionShowsEveryCorrectedWindowDrawnAnew) {
  struct Case {
    const char* what;
    int command;
    int clickedWhileWaiting;  // the window the user clicked while the page waited
    std::vector<int> corrected;
  };
  const Case cases[] = {
      {"window 1, window 1 clicked", CmdCorrectEnergy, 1, {1}},
      {"window 1, window 2 clicked", CmdCorrectEnergy, 2, {1}},
      {"shared offset, window 2 clicked", CmdCorrectEnergyAll, 2, {1, 2}},
  };
  double typed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver::FocusWindow(1);
    std::vector<std::string> pictures, captions;
    for (int w : c.corrected) {
      pictures.push_back(Picture(w));
      captions.push_back(Caption(w));
    }
    typed += 2.5;
    const int clicked = c.clickedWhileWaiting;
    script::Run([clicked] { driver::FocusWindow(clicked); }, "a click on a window");
    script::SetText("ed131", -1, plat::NumberToText(typed));
    script::Click("cmdOK131");
    driver::ChooseMenu(c.command);
    ASSERT_EQ(G.CurrentWindow, 1);

    const std::vector<std::string> shown = WindowsShown();
    const CurrentState state = StateNow();
    for (size_t k = 0; k < c.corrected.size(); ++k) {
      const int w = c.corrected[k];
      EXPECT_NE(Picture(w), pictures[k]) << "window " << w << " shows its old energies";
      EXPECT_EQ(Caption(w), captions[k]) << "window " << w;
    }
    for (int w : plat::OpenSpectrumWindows()) RedrawWindow(w);
    EXPECT_EQ(WindowsShown(), shown) << "a window does not show what it draws";
    RedrawWindow(G.CurrentWindow);
    EXPECT_EQ(state, StateNow()) << "the menus do not describe the current window";
  }
}

}  // namespace
