// The window that commands act on, on a real X server with a window manager
// (tests/xcb/run_on_x.sh) and real pointer clicks (xdotool): a click on a
// spectrum window's title bar makes it the current window and the one drawn
// active, also after an import opened a new window; a new window opens
// current, drawn active, and without the pick another window began.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/menu_commands.h"
#include "display/redraw.h"
#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/text.h"
#include "platform/ui_qt.h"
#include "shell/shell_fixture.h"
#include "tests/import/vamas_fixture.h"

extern char** environ;

namespace {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

// Every wait is for a condition, with ctest's limit of a test: a busy machine
// only makes a wait longer, and ctest ends a test that would hang.
constexpr double kLimitSeconds = 300;

// Takes events until `condition` holds; false when the limit passed first.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimitSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  plat::DoEvents();
  return true;
}

// Runs a program to its end while this one takes its events; its exit code.
int RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A left click of the real pointer at screen pixel p: the X server takes
// the move and the button in this order.
void ClickOnScreen(QPoint p) {
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "1"}), 0);
}

QMdiSubWindow* Frame(int w) {
  plat::ui::SpectrumWindow* sw = plat::ui::FindSpectrumWindow(w);
  return sw ? sw->sub.data() : nullptr;
}

// A point of window w's title bar at `fraction` of its width (clear of its
// buttons on the right).
QPoint TitleBarPoint(int w, double fraction) {
  QMdiSubWindow* sub = Frame(w);
  const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  return sub->mapToGlobal(QPoint(static_cast<int>(sub->width() * fraction), height / 2));
}

// The middle of window w's close box on the screen, where the style of its
// frame lays it out.
QPoint CloseBoxPoint(int w) {
  QMdiSubWindow* sub = Frame(w);
  return sub->mapToGlobal(plat::ui::CloseBoxRect(sub).center());
}

// Whether the screen shows `widget` (or a part of it) at screen pixel p.
bool ShowsAt(QPoint p, const QWidget* widget) {
  const QWidget* at = QApplication::widgetAt(p);
  return at != nullptr && (at == widget || widget->isAncestorOf(at));
}

// The middle of window w's plot.
QPoint PlotPoint(int w) {
  plat::ui::SpectrumWindow* sw = plat::ui::FindSpectrumWindow(w);
  return sw->canvas->mapToGlobal(QPoint(sw->canvas->width() / 2, sw->canvas->height() / 2));
}

// The digest of the picture window w shows on the screen.
std::string PictureShown(int w) {
  const std::string line = shelltest::WindowShown(w);
  if (line.empty()) return "window " + std::to_string(w) + " not shown";
  return line.substr(line.find(" picture "));
}

// A VAMAS file of one C 1s-like peak per block, the peak of block b at
// kinetic energy `first` + 10 b.
std::string SpectraFile(int blocks, double first) {
  importtest::FileSpec file;
  file.blocks.clear();
  for (int b = 0; b < blocks; ++b) {
    importtest::BlockSpec block;
    block.id = "block " + std::to_string(b + 1);
    block.start = first + 10 * b - 5;
    block.increment = 0.1;
    block.values.clear();
    for (int i = 0; i < 101; ++i) {
      const double x = (i - 50) / 8.0;
      block.values.push_back(std::round(200 + 5000 * std::exp(-0.5 * x * x)));
    }
    file.blocks.push_back(block);
  }
  return importtest::MakeVamas(file);
}

class WindowFocus : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by tests/xcb/run_on_x.sh";
    QWidget* main = plat::ui::MainWindow();
    ASSERT_TRUE(main);
    main->activateWindow();
    ASSERT_TRUE(WaitFor([main] { return main->isActiveWindow(); })) << "the main window never took the focus";
    folder_->Write("data/seven.vms", SpectraFile(7, 1200));
    folder_->Write("data/gold.vms", SpectraFile(1, 1400));
  }

  // File > Load > VAMAS of `file`: all its blocks, or the first one.
  void Import(const std::string& file, bool all) {
    script::AnswerFile(plat::ProgramPath(folder_->Path(file)));
    if (all) {
      script::Click("cmd23");
    } else {
      script::SelectItems("lib21", -1, {0});
      script::Click("cmdOk21");
    }
    driver::ChooseMenu(CmdImportVamas);
  }

  // The window commands act on is the one drawn active.
  static void ExpectCurrentDrawnActive(const std::string& when) {
    EXPECT_EQ(G.CurrentWindow, plat::ActiveSpectrumWindow()) << when;
  }

  // Clicks window w's title bar with the real pointer at `fraction` of its
  // width and waits until Qt has made it the active window. Two clicks on
  // the same window are made at places apart, so that they never make a
  // double click (which maximizes the window).
  static void ClickTitleBar(int w, double fraction) {
    ASSERT_TRUE(ShowsAt(TitleBarPoint(w, fraction), Frame(w))) << "window " << w << "'s title bar is covered";
    ClickOnScreen(TitleBarPoint(w, fraction));
    ASSERT_TRUE(WaitFor([w] { return plat::ActiveSpectrumWindow() == w; }))
        << "the click on window " << w << "'s title bar never activated it";
  }
};

TEST_F(WindowFocus, ATitleBarClickChoosesTheWindowCommandsActOnAfterAnImport) {
  Import("data/seven.vms", true);
  ASSERT_EQ(G.CurrentWindow, 7);
  ExpectCurrentDrawnActive("after the import of seven spectra");
  driver::ChooseMenu(CmdArrangeWindowsB);

  ClickTitleBar(3, 0.25);
  EXPECT_EQ(G.CurrentWindow, 3);
  const std::string window3 = plat::NumberToText(Win[3].MaxBindingEnergy);
  script::AnswerMessage(1, window3);
  driver::ChooseMenu(CmdShowExtremes);

  Import("data/gold.vms", false);
  ASSERT_EQ(G.CurrentWindow, 8);
  ExpectCurrentDrawnActive("after the import of one more spectrum");

  ClickTitleBar(3, 0.5);
  EXPECT_EQ(G.CurrentWindow, 3);
  ExpectCurrentDrawnActive("after the second click on window 3");
  script::AnswerMessage(1, window3);
  driver::ChooseMenu(CmdShowExtremes);

  // Processing > Correct energy on the window the click chose.
  const double shift8 = Win[8].EnergyShift;
  script::SetText("ed131", -1, "0.4");
  script::Click("cmdOK131");
  driver::ChooseMenu(CmdCorrectEnergy);
  EXPECT_DOUBLE_EQ(Win[3].EnergyShift + G.GlobalEnergyOffset, 0.4);
  EXPECT_EQ(Win[8].EnergyShift, shift8);

  // A click into the plot of another window, where the screen shows it,
  // chooses that window as well.
  int other = 0;
  for (int k = 1; k <= 7 && other == 0; ++k)
    if (k != 3 && ShowsAt(PlotPoint(k), plat::ui::FindSpectrumWindow(k)->canvas)) other = k;
  ASSERT_NE(other, 0) << "no other plot shows";
  ClickOnScreen(PlotPoint(other));
  ASSERT_TRUE(WaitFor([other] { return G.CurrentWindow == other; }))
      << "the click into window " << other << "'s plot left it aside";
  ExpectCurrentDrawnActive("after a click into another window's plot");

  // Closing the current window leaves its number current and refused, and
  // no other window drawn active: a click on the one Qt would have shown
  // active chooses it.
  driver::CloseWindow(other);
  EXPECT_EQ(G.CurrentWindow, other);
  plat::DoEvents();
  EXPECT_EQ(plat::ActiveSpectrumWindow(), 0) << "a window is drawn active while the current one is closed";
  int next = 0;
  for (int k = 1; k <= 7 && next == 0; ++k)
    if (k != other && ShowsAt(TitleBarPoint(k, 0.3), Frame(k))) next = k;
  ASSERT_NE(next, 0) << "no title bar shows";
  ClickTitleBar(next, 0.3);
  EXPECT_EQ(G.CurrentWindow, next);
  ExpectCurrentDrawnActive("after a click on a window's title bar once the current one closed");
}

// A click on the close box of a window behind the current one closes that
// window alone: the current window stays current and drawn active, and the
// menus, the toolbar, the cursor pair and every other window (its caption,
// place and picture) show what they showed before.
TEST_F(WindowFocus, TheCloseBoxOfAWindowBehindClosesItAlone) {
  Import("data/seven.vms", true);
  driver::ChooseMenu(CmdArrangeWindowsB);
  ClickTitleBar(3, 0.25);
  ASSERT_EQ(G.CurrentWindow, 3);
  int behind = 0;
  for (int k = 1; k <= 7 && behind == 0; ++k)
    if (k != 3 && !plat::ui::CloseBoxRect(Frame(k)).isEmpty() && ShowsAt(CloseBoxPoint(k), Frame(k))) behind = k;
  ASSERT_NE(behind, 0) << "no close box of another window shows";

  const std::string menus = driver::DescribeMenu();
  const std::string toolbar = driver::DescribeToolbar();
  const int cursorStart = G.CursorStart, cursorEnd = G.CursorEnd;
  std::vector<std::string> others;
  for (int k = 1; k <= 7; ++k)
    if (k != behind) others.push_back(shelltest::WindowShown(k));

  ClickOnScreen(CloseBoxPoint(behind));
  ASSERT_TRUE(WaitFor([] { return plat::OpenSpectrumWindows().size() < 7; })) << "the close box closed no window";
  EXPECT_FALSE(plat::SpectrumWindowOpen(behind)) << "another window closed instead of window " << behind;
  EXPECT_EQ(plat::OpenSpectrumWindows().size(), 6u);
  EXPECT_EQ(G.CurrentWindow, 3);
  ExpectCurrentDrawnActive("after the close box of window " + std::to_string(behind));
  EXPECT_EQ(driver::DescribeMenu(), menus);
  EXPECT_EQ(driver::DescribeToolbar(), toolbar);
  EXPECT_EQ(G.CursorStart, cursorStart);
  EXPECT_EQ(G.CursorEnd, cursorEnd);
  std::vector<std::string> after;
  for (int k = 1; k <= 7; ++k)
    if (k != behind) after.push_back(shelltest::WindowShown(k));
  EXPECT_EQ(after, others);

  // Commands still act on window 3.
  script::AnswerMessage(1, plat::NumberToText(Win[3].MaxBindingEnergy));
  driver::ChooseMenu(CmdShowExtremes);

  // With the current window closed no window is drawn active, and a close
  // box clicked then closes its window and makes none active either.
  driver::CloseWindow(3);
  plat::DoEvents();
  ASSERT_EQ(plat::ActiveSpectrumWindow(), 0);
  int next = 0;
  for (int k = 1; k <= 7 && next == 0; ++k)
    if (plat::SpectrumWindowOpen(k) && !plat::ui::CloseBoxRect(Frame(k)).isEmpty() &&
        ShowsAt(CloseBoxPoint(k), Frame(k)))
      next = k;
  ASSERT_NE(next, 0) << "no close box shows";
  ClickOnScreen(CloseBoxPoint(next));
  ASSERT_TRUE(WaitFor([] { return plat::OpenSpectrumWindows().size() < 5; })) << "the close box closed no window";
  EXPECT_FALSE(plat::SpectrumWindowOpen(next)) << "another window closed instead of window " << next;
  EXPECT_EQ(G.CurrentWindow, 3);
  EXPECT_EQ(plat::ActiveSpectrumWindow(), 0) << "a window is drawn active while the current one is closed";
}

// A pick begun in one window: after Window > Close all, the windows of the
// next import show no cursor line of it.
TEST_F(WindowFocus, NewWindowsStartWithoutThePickOfAClosedWindow) {
  Import("data/seven.vms", true);
  const int w = G.CurrentWindow;
  ASSERT_EQ(plat::ActiveSpectrumWindow(), w);
  ASSERT_TRUE(ShowsAt(PlotPoint(w), plat::ui::FindSpectrumWindow(w)->canvas)) << "window " << w << " is covered";
  ClickOnScreen(PlotPoint(w));
  ASSERT_TRUE(WaitFor([] { return G.RegionPickState == 1; })) << "the click in the plot began no pick";

  driver::ChooseMenu(CmdCloseAllWindows);
  Import("data/seven.vms", true);
  EXPECT_EQ(G.RegionPickState, 0);
  ExpectCurrentDrawnActive("after the import");
  // Each window shows what it shows drawn with no pick at all.
  for (int k = 1; k <= 7; ++k) {
    const std::string shown = PictureShown(k);
    G.RegionPickState = 0;
    RedrawWindow(k);
    EXPECT_EQ(shown, PictureShown(k)) << "window " << k;
  }
}

}  // namespace
