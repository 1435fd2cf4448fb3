// The window that commands act on, on a real X server with a window manager
// (tests/xcb/run_on_x.sh) and real pointer clicks (xdotool): a click on a
// spectrum window's title bar makes it the current window and the one drawn
// active, also after an import opened a new window; a new window opens
// current, drawn active, and without the pick another window began; one
// click on a close box closes its window, however the pointer came there.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/menu_commands.h"
#include "display/redraw.h"
#include "platform/events.h"
#include "platform/controls.h"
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

// Takes events as the program's main loop would. Outside a page's wait that
// includes the windows closed and left for deletion (a closed page among
// them, which the window system counts as the active window until it is
// gone): the test body stands where the program's main loop runs.
void TakeEvents() {
  plat::DoEvents();
  if (!plat::PageWaiting()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Takes events until `condition` holds; false when the limit passed first.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimitSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    TakeEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  TakeEvents();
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
// the move and the button in this order. What the program left to do goes
// first, as it would before a person's next click.
//
// Two clicks a person means as two come apart in time where they hit the
// same spot: a press within the double-click interval and distance of the
// one before makes Qt deliver a double click instead of a press, which a
// box of a title bar does not take. On an idle machine two clicks of a test
// can follow that fast (a box clicked again on a window opened at the same
// place), so such a click waits out the interval first.
void ClickOnScreen(QPoint p) {
  static QPoint lastPoint(-1000, -1000);
  static std::chrono::steady_clock::time_point lastClick;
  const QStyleHints* hints = QGuiApplication::styleHints();
  if ((p - lastPoint).manhattanLength() <= 2 * hints->mouseDoubleClickDistance()) {
    const auto apart = std::chrono::milliseconds(hints->mouseDoubleClickInterval() + 100);
    WaitFor([&] { return std::chrono::steady_clock::now() - lastClick > apart; });
  }
  TakeEvents();
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "1"}), 0);
  lastPoint = p;
  lastClick = std::chrono::steady_clock::now();
}

// The real pointer moved to screen pixel p, with no button.
void MoveOnScreen(QPoint p) {
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(p.x()), std::to_string(p.y())}), 0);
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

// The middle of a box of window w's title bar on the screen (its close box
// unless another is named), where the style of its frame lays it out.
QPoint BoxPoint(int w, QStyle::SubControl box) {
  QMdiSubWindow* sub = Frame(w);
  return sub->mapToGlobal(plat::ui::TitleBarBoxRect(sub, box).center());
}
QPoint CloseBoxPoint(int w) { return BoxPoint(w, QStyle::SC_TitleBarCloseButton); }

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

// Counts the moves of the pointer and the releases of a mouse button the
// program takes, so that a test knows when Qt has had a move or the whole
// of a click of the real pointer; and says where the last press and release
// went, for the message of a click that did not do what it should.
class ReleaseCounter : public QObject {
 public:
  int releases = 0;
  int moves = 0;
  std::string lastPress, lastRelease;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    if (event->type() == QEvent::MouseMove) ++moves;
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        watched->isWidgetType()) {
      const QPointF at = static_cast<QMouseEvent*>(event)->position();
      (event->type() == QEvent::MouseButtonPress ? lastPress : lastRelease) =
          std::string(watched->metaObject()->className()) + " at " + std::to_string(at.x()) + "," +
          std::to_string(at.y());
    }
    return QObject::eventFilter(watched, event);
  }
};

class WindowFocus : public shelltest::ShellTest {
 protected:
  void TearDown() override {
    qApp->removeEventFilter(&releases_);
    ShellTest::TearDown();
  }

  void SetUp() override {
    qApp->installEventFilter(&releases_);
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

  // A left click of the real pointer at screen pixel p, and the events taken
  // until the program has had its release. The pointer comes from a pixel
  // beside p, as a hand brings it, and the program takes that move first.
  void ClickAndTake(QPoint p) {
    const int moves = releases_.moves;
    MoveOnScreen(p - QPoint(2, 0));
    ASSERT_TRUE(WaitFor([&] { return releases_.moves > moves; })) << "the program never had the move";
    const int before = releases_.releases;
    ClickOnScreen(p);
    ASSERT_TRUE(WaitFor([&] { return releases_.releases > before; })) << "the program never had the click";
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

  // A step of the page that waits for window w: a real click on the title
  // bar of another window, and one into its plot, where the screen shows
  // them beside the page, leave w drawn active and current, the menus as
  // they were, and start no pick in the other window.
  void HoldStep(int w, const std::string& page) {
    script::Run([this, w, page] {
      int other = 0;
      for (int k = 1; k <= 7 && other == 0; ++k)
        if (k != w && plat::SpectrumWindowOpen(k) && ShowsAt(TitleBarPoint(k, 0.3), Frame(k)) &&
            ShowsAt(PlotPoint(k), plat::ui::FindSpectrumWindow(k)->canvas))
          other = k;
      ASSERT_NE(other, 0) << "no other window shows beside page " << page;
      ASSERT_EQ(G.CurrentWindow, w) << "page " << page << " opened for another window";
      ExpectCurrentDrawnActive("as page " + page + " opens");
      const std::string menus = driver::DescribeMenu();
      const int pick = G.RegionPickState;
      ClickAndTake(TitleBarPoint(other, 0.3));
      EXPECT_EQ(plat::ActiveSpectrumWindow(), w) << "a click on window " << other << "'s title bar while page "
                                                 << page << " waits";
      EXPECT_EQ(G.CurrentWindow, w) << "page " << page;
      ClickAndTake(PlotPoint(other));
      EXPECT_EQ(plat::ActiveSpectrumWindow(), w) << "a click into window " << other << "'s plot while page "
                                                 << page << " waits";
      EXPECT_EQ(G.CurrentWindow, w) << "page " << page;
      EXPECT_EQ(G.RegionPickState, pick) << "page " << page;
      EXPECT_EQ(driver::DescribeMenu(), menus) << "page " << page;
    }, "clicks on another window while page " + page + " waits");
  }

  // A real click on the title bar the window manager draws over page n,
  // as a person makes the page the active window.
  void TakeFocus(int n) {
    QWidget* page = plat::ui::FindDialogWindow(n)->widget;
    const QRect frame = page->frameGeometry();
    ClickOnScreen(QPoint(frame.center().x(), (frame.top() + page->geometry().top()) / 2));
    ASSERT_TRUE(WaitFor([page] { return page->isActiveWindow(); })) << "the click never made page " << n << " active";
  }

  ReleaseCounter releases_;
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

// While a page waits, the window it acts on stays the one drawn active and
// current: a real click on another window's title bar or into its plot
// moves neither, so what the page's OK changes is the window the user sees
// active, and Information > Extremes afterwards speaks of it. The pages of
// the energy correction, smoothing, the Shirley background, a new fit, the
// errors, normalising, window arithmetic, line identification and printing,
// through the real menus, one after the other on the states the commands
// before leave.
TEST_F(WindowFocus, APageKeepsItsWindowDrawnActiveWhileItWaits) {
  SetElementTablePaths();  // the line table of the line identification
  Import("data/seven.vms", true);
  driver::ChooseMenu(CmdArrangeWindowsB);
  const int w = 3;
  ClickTitleBar(w, 0.25);
  ASSERT_EQ(G.CurrentWindow, w);

  auto othersUnchanged = [w](const char* what, auto field) {
    for (int k = 1; k <= 7; ++k) {
      if (k != w) {
        EXPECT_EQ(static_cast<double>(field(Win[k])), 0) << what << " of window " << k;
      }
    }
  };

  struct Row {
    const char* what;
    int command;
    std::function<void()> answers;
    std::function<void()> after;
  };
  const std::vector<Row> rows = {
      {"Processing > Correct energy (13x)", CmdCorrectEnergy,
       [&] {
         HoldStep(w, "13x");
         script::SetText("ed131", -1, "1.0");
         script::Click("cmdOK131");
       },
       [&] {
         EXPECT_DOUBLE_EQ(Win[w].EnergyShift + G.GlobalEnergyOffset, 1.0);
         othersUnchanged("energy shift", [](const WindowRecord& r) { return r.EnergyShift; });
         script::AnswerMessage(1, plat::NumberToText(Win[w].MaxBindingEnergy));
         driver::ChooseMenu(CmdShowExtremes);
       }},
      {"Processing > Smooth (3x)", CmdSmooth,
       [&] {
         HoldStep(w, "3x");
         script::Click("cmdOk31");
       },
       [&] {
         EXPECT_EQ(Win[w].SmoothCount, 1);
         othersUnchanged("smoothings", [](const WindowRecord& r) { return r.SmoothCount; });
       }},
      {"Processing > Shirley, Keep (1x)", CmdBackgroundShirley,
       [&] {
         HoldStep(w, "1x");
         script::Click("cmd13");
       },
       [&] {
         EXPECT_EQ(Win[w].BackgroundState, BackgroundDefined);
         othersUnchanged("background", [](const WindowRecord& r) { return r.BackgroundState; });
       }},
      {"Fit > New fit, singlets (11x, 12x, 14x, 16x, 24x)", CmdNewFitSinglets,
       [&] {
         HoldStep(w, "11x");
         script::SetText("ed111", -1, "1");
         script::Click("cmdOk111");
         HoldStep(w, "12x");
         script::Click("cmdOk121");
         HoldStep(w, "14x");
         script::Click("cmdOk141");
         HoldStep(w, "16x");
         script::SetText("ed161", -1, "20");
         script::SetText("ed162", -1, "1");
         script::Click("cmdOk161");
         HoldStep(w, "24x");
         script::Click("cmdCancel242");
       },
       [&] {
         EXPECT_EQ(Win[w].HasFit, 1);
         othersUnchanged("fit", [](const WindowRecord& r) { return r.HasFit; });
       }},
      {"Fit > Errors (32x)", CmdEstimateErrors,
       [&] {
         HoldStep(w, "32x");
         script::Click("cmdOk321");
       },
       {}},
      {"Processing > Normalise (7x)", CmdNormaliseSpectrum,
       [&] {
         HoldStep(w, "7x");
         script::Key(script::KeyCode::Esc);
       },
       {}},
      {"Processing > Add a window (8x)", CmdAddWindow,
       [&] {
         HoldStep(w, "8x");
         script::Key(script::KeyCode::Esc);
       },
       {}},
      {"Labels > Identify lines (23x)", CmdIdentifyLines,
       [&] {
         HoldStep(w, "23x");
         script::Click("cmdCancel232");
       },
       {}},
      {"File > Print (9x)", CmdPrintWindow,
       [&] {
         HoldStep(w, "9x");
         script::Key(script::KeyCode::Esc);
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.answers();
    driver::ChooseMenu(row.command);
    EXPECT_EQ(G.CurrentWindow, w);
    ExpectCurrentDrawnActive(std::string("after ") + row.what);
    if (row.after) row.after();
    plat::driver::Finish();
  }
}

// A window closed while its frame was minimized or maximized (by the boxes
// of its title bar) opens again showing its spectrum, whether it was closed
// by Windows > Close all or by the close box of its minimized bar, and goes
// on showing it after Tile and a resize: the frame kept for its number
// comes back in the normal state with its plot shown.
TEST_F(WindowFocus, AWindowOpensWithItsSpectrumWhateverStateItsFrameWasClosedIn) {
  struct Case {
    const char* what;
    QStyle::SubControl box;  // the box that leaves the frame in its state
    bool closeBox;           // closed by its own close box, else Close all
  };
  const Case cases[] = {
      {"minimized, Close all", QStyle::SC_TitleBarMinButton, false},
      {"minimized, its close box", QStyle::SC_TitleBarMinButton, true},
      {"maximized, Close all", QStyle::SC_TitleBarMaxButton, false},
      {"normal, Close all", QStyle::SC_None, false},
  };
  const int w = 7;
  auto shown = [w](const std::string& when) {
    plat::ui::SpectrumWindow* sw = plat::ui::FindSpectrumWindow(w);
    ASSERT_TRUE(sw && sw->canvas) << when;
    EXPECT_FALSE(Frame(w)->isMinimized() || Frame(w)->isMaximized()) << when;
    ASSERT_TRUE(sw->canvas->isVisible()) << "window " << w << " shows no plot " << when;
    EXPECT_TRUE(WaitFor([w] { return driver::PixelsNotShown(w) == 0; }))
        << "the screen does not show window " << w << "'s picture " << when;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Import("data/seven.vms", true);
    ASSERT_EQ(G.CurrentWindow, w);
    if (c.box != QStyle::SC_None) {
      // As a person clicks: once the screen shows the window, in the main
      // window that has the focus again after the import's page.
      QWidget* main = plat::ui::MainWindow();
      ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow() && driver::PixelsNotShown(w) == 0; }))
          << "the screen never showed window " << w << " in the active main window";
      ASSERT_TRUE(ShowsAt(BoxPoint(w, c.box), Frame(w))) << "the box of window " << w << " is covered";
      const QRect frameBefore = Frame(w)->geometry();
      ClickAndTake(BoxPoint(w, c.box));
      // Qt acts on the release over the box: the state has changed by now.
      EXPECT_TRUE(c.box == QStyle::SC_TitleBarMinButton ? Frame(w)->isMinimized() : Frame(w)->isMaximized())
          << "the box left window " << w << " as it was: press to " << releases_.lastPress << ", release to "
          << releases_.lastRelease << "; the frame stood at " << frameBefore.x() << "," << frameBefore.y() << " "
          << frameBefore.width() << "x" << frameBefore.height() << " with its box at "
          << plat::ui::TitleBarBoxRect(Frame(w), c.box).center().x() << ","
          << plat::ui::TitleBarBoxRect(Frame(w), c.box).center().y();
      if (::testing::Test::HasFailure()) return;
    }
    if (c.closeBox) {
      ClickAndTake(CloseBoxPoint(w));
      ASSERT_TRUE(WaitFor([w] { return !plat::SpectrumWindowOpen(w); })) << "the close box left the window open";
    }
    driver::ChooseMenu(CmdCloseAllWindows);
    Import("data/seven.vms", true);
    ASSERT_EQ(G.CurrentWindow, w);
    shown("after the import");
    driver::ChooseMenu(CmdArrangeWindowsB);
    shown("after Tile");
    driver::ResizeWindow(w, 400, 300);
    shown("after a resize");
    script::AnswerMessage(1, plat::NumberToText(Win[w].MaxBindingEnergy));
    driver::ChooseMenu(CmdShowExtremes);
    driver::ChooseMenu(CmdCloseAllWindows);
  }
}

// The widget of control `name` on dialog window n, and whether the page on
// n is the active window with that control holding the keyboard focus.
QWidget* ControlWidget(int n, const std::string& name) {
  plat::ui::Control* c = plat::ui::FindControl(n, name, plat::kNoIndex);
  return c ? c->widget.data() : nullptr;
}
bool PageHasKeyboardFocus(int n, const std::string& name) {
  QWidget* w = ControlWidget(n, name);
  return w && w->window()->isActiveWindow() && w->hasFocus();
}

// The block choice page of a depth profile, opened by File > Load > VAMAS,
// takes the keyboard focus into its list when the user makes it active and
// draws no block as chosen while none is: no entry is current (framed) or selected, and OK then takes
// nothing, as the page shows. A block the user clicks is drawn chosen and is
// the one OK takes.
TEST_F(WindowFocus, TheBlockListShowsAsChosenWhatOkTakes) {
  folder_->Write("data/profile.vms", importtest::MakeDepthProfile({"C1s", "O1s", "Si2p"}, 2));
  const std::string profile = plat::ProgramPath(folder_->Path("data/profile.vms"));
  script::AnswerFile(profile);
  script::Run([this] {
    TakeFocus(31);
    ASSERT_TRUE(WaitFor([] { return PageHasKeyboardFocus(31, "lib311"); })) << "the block list never took the keyboard focus";
    EXPECT_EQ(plat::ListIndex(31, "lib311"), -1) << "an entry is drawn as the one chosen";
    for (int i = 0; i < plat::ListCount(31, "lib311"); ++i) EXPECT_FALSE(plat::ItemSelected(31, "lib311", -1, i));
  }, "the list as the page opens");
  script::Click("cmdOk311");
  script::Run([] { EXPECT_EQ(plat::ListCount(2, "lib21"), 0) << "spectra of no block chosen are offered"; },
              "the spectra offered");
  script::Key(script::KeyCode::Esc);
  driver::ChooseMenu(CmdImportVamas);
  EXPECT_TRUE(plat::OpenSpectrumWindows().empty());

  script::AnswerFile(profile);
  script::Run([this] {
    TakeFocus(31);
    ASSERT_TRUE(WaitFor([] { return PageHasKeyboardFocus(31, "lib311"); })) << "the block list never took the keyboard focus";
    auto* list = static_cast<QListWidget*>(ControlWidget(31, "lib311"));
    ClickAndTake(list->viewport()->mapToGlobal(list->visualItemRect(list->item(2)).center()));
    EXPECT_EQ(plat::ListIndex(31, "lib311"), 2);
    for (int i = 0; i < plat::ListCount(31, "lib311"); ++i) EXPECT_EQ(plat::ItemSelected(31, "lib311", -1, i), i == 2);
  }, "a click on the third block");
  script::Click("cmdOk311");
  script::Click("cmd23");
  driver::ChooseMenu(CmdImportVamas);
  ASSERT_EQ(plat::OpenSpectrumWindows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "Si2p_10");
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "Si2p_20");
}

// A page is modal: after a real click on another spectrum window's title
// bar while Processing > Correct energy waits, the page is the active
// window again and takes what is typed, real keys, and Return presses its
// OK, which corrects the page's window.
TEST_F(WindowFocus, APageTakesTheKeysAfterAClickOnAnotherWindowsTitleBar) {
  Import("data/seven.vms", true);
  driver::ChooseMenu(CmdArrangeWindowsB);
  const int w = 3;
  ClickTitleBar(w, 0.25);
  ASSERT_EQ(G.CurrentWindow, w);
  constexpr int kPage = 13;  // the energy value page
  script::Run([this, w] {
    TakeFocus(kPage);
    ASSERT_TRUE(WaitFor([] { return PageHasKeyboardFocus(kPage, "ed131"); })) << "the entry never took the keys";
    int other = 0;
    for (int k = 1; k <= 7 && other == 0; ++k)
      if (k != w && ShowsAt(TitleBarPoint(k, 0.3), Frame(k))) other = k;
    ASSERT_NE(other, 0) << "no other window's title bar shows beside the page";
    ClickAndTake(TitleBarPoint(other, 0.3));
    QWidget* page = plat::ui::FindDialogWindow(kPage)->widget;
    ASSERT_TRUE(WaitFor([page] { return page->isActiveWindow(); }))
        << "after the click on window " << other << "'s title bar the page is no longer the active window";
    EXPECT_TRUE(PageHasKeyboardFocus(kPage, "ed131"));
    EXPECT_EQ(plat::ActiveSpectrumWindow(), w);
    ASSERT_EQ(RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+a"}), 0);
    ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "30", "2.5"}), 0);
    ASSERT_TRUE(WaitFor([] { return plat::Text(kPage, "ed131") == "2.5"; }))
        << "the page took no keys: its entry holds '" << plat::Text(kPage, "ed131") << "'";
    ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
    ASSERT_TRUE(WaitFor([] { return !plat::DialogWindowOpen(kPage); })) << "Return did not press OK";
  }, "a click on another window's title bar, then keys, while the energy value page waits");
  driver::ChooseMenu(CmdCorrectEnergy);
  EXPECT_DOUBLE_EQ(Win[w].EnergyShift + G.GlobalEnergyOffset, 2.5);
  EXPECT_EQ(G.CurrentWindow, w);
}


// One click on the close box closes its window. The window is chosen by a
// click on its title bar (or into its plot), and the pointer goes from
// there straight onto the close box, in one move, and rests there before
// the click, as a hand that knows where the box is brings it. With no page,
// and with each kind of page the window may have waiting (Smooth's page,
// the start values of a new fit, the page of a finished fit), which goes
// with the window.
TEST_F(WindowFocus, OneClickOnTheCloseBoxClosesTheWindowItsTitleBarChose) {
  struct Case {
    const char* what;
    bool byPlot;                        // chosen by a click into its plot
    int command;                        // 0: no page
    std::function<void()> pagesBefore;  // the answers of the pages before
    int page;                           // the page waiting at the click
  };
  const std::vector<Case> cases = {
      {"no page", false, 0, [] {}, 0},
      {"no page, chosen by its plot", true, 0, [] {}, 0},
      {"Smooth's page", false, CmdSmooth, [] {}, 3},
      {"the start values of a new fit", false, CmdNewFitSinglets,
       [] {
         script::SetText("ed111", -1, "1");
         script::Click("cmdOk111");
         script::Click("cmdOk121");
       },
       14},
      {"the page of a finished fit", false, CmdNewFitSinglets,
       [] {
         script::SetText("ed111", -1, "1");
         script::Click("cmdOk111");
         script::Click("cmdOk121");
         script::Click("cmdOk141");
         script::SetText("ed161", -1, "20");
         script::SetText("ed162", -1, "1");
         script::Click("cmdOk161");
       },
       24},
  };
  const int w = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Import("data/seven.vms", true);
    driver::ChooseMenu(CmdArrangeWindowsB);
    ClickTitleBar(w, 0.3);
    ASSERT_EQ(G.CurrentWindow, w);
    auto chooseAndClose = [this, w, &c] {
      if (c.page != 0) {
        ASSERT_TRUE(plat::DialogWindowOpen(c.page)) << "page " << c.page << " is not shown";
      }
      if (c.byPlot) {
        ClickAndTake(PlotPoint(w));
      } else {
        ClickTitleBar(w, 0.5);
      }
      ASSERT_TRUE(ShowsAt(CloseBoxPoint(w), Frame(w))) << "the close box of window " << w << " is covered";
      const int moves = releases_.moves;
      MoveOnScreen(CloseBoxPoint(w));
      ASSERT_TRUE(WaitFor([&] { return releases_.moves > moves; })) << "the program never had the move";
      const int clicks = releases_.releases;
      ClickOnScreen(CloseBoxPoint(w));
      ASSERT_TRUE(WaitFor([&] { return releases_.releases > clicks; })) << "the program never had the click";
      // The close reaches the program's Close handler once the click's
      // events are over.
      TakeEvents();
      TakeEvents();
      EXPECT_FALSE(plat::SpectrumWindowOpen(w))
          << "one click on the close box left window " << w << " open: press to " << releases_.lastPress
          << ", release to " << releases_.lastRelease;
      // Closed from the program, so that the rows after still run.
      if (plat::SpectrumWindowOpen(w)) driver::CloseWindow(w);
    };
    if (c.command == 0) {
      chooseAndClose();
    } else {
      c.pagesBefore();
      script::Run(chooseAndClose, "the close box while page " + std::to_string(c.page) + " waits");
      driver::ChooseMenu(c.command);
      EXPECT_FALSE(plat::PageWaiting());
      EXPECT_FALSE(plat::DialogWindowOpen(c.page)) << "page " << c.page << " stayed";
    }
    EXPECT_FALSE(plat::SpectrumWindowOpen(w));
    EXPECT_FALSE(Win[w].WindowOpen);
    EXPECT_EQ(plat::OpenSpectrumWindows().size(), 6u);
    plat::driver::Finish();
    driver::ChooseMenu(CmdCloseAllWindows);
  }
}

}  // namespace
