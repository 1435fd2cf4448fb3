// Commands that open many windows at once paint each window once, when the
// screen shows it: every block of a depth profile taken, every spectrum of a
// numbered set, a project opened, each with windows open before it. A
// window the screen has not shown yet is not painted while the command
// opens the windows above it (a synchronous repaint of each new window
// painted every window beneath it again, for every window opened); a
// window that came out covered is painted when it comes to the front. Once
// shown, a window's drawing is on the screen at once, as before: the pick
// line of a region shows during its pause.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/mouse.h"
#include "project_fixture.h"

namespace projecttest {
namespace {

constexpr int kLevels = 35;  // more than a block of 30 cascaded windows

// A depth profile (experiment mode SDP) of one region of `levels` depth
// levels of 41 points.
std::string DepthProfile(int levels) {
  std::vector<std::string> L = {"VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4",
                                "institution", "model", "operator", "experiment", "0", "SDP", "REGULAR", "1",
                                "1", "depth", "nm", "0", "0", "0", "0", std::to_string(levels)};
  for (int c = 1; c <= levels; ++c) {
    for (const char* s : {"block", "S1", "2006", "3", "12", "10", "11", "12", "0", "0", "XPS"}) L.push_back(s);
    L.push_back(std::to_string(10 * c));
    L.push_back("Al");
    for (const char* s : {"Ar+", "3000", "1", "1486.6", "300", "1E37", "1E37", "1E37", "1E37", "FAT", "20",
                          "1", "4.5", "0", "1E37", "1E37", "1E37", "1E37", "C1s", "C1s", "-1",
                          "Kinetic Energy", "eV", "1190", "0.25", "1", "Intensity", "d", "pulse counting",
                          "0.2", "10", "0"})
      L.push_back(s);
    for (int j = 0; j < 7; ++j) L.push_back("1");
    for (const char* s : {"1E37", "1E37", "1E37", "0", "41", "0", "100000"}) L.push_back(s);
    for (int i = 1; i <= 41; ++i) {
      const double x = (i - 20) / 3.0;
      L.push_back(std::to_string(static_cast<int>(100 + 10 * c * std::exp(-0.5 * x * x))));
    }
  }
  L.push_back("end of experiment");
  std::string text;
  for (const std::string& l : L) text += l + "\r\n";
  return text;
}

// A set of numbered region files: "run.1" of `regions` regions of 3 points.
std::string NumberedSet(int regions) {
  std::string text = "XPS run\r\n";
  for (int r = 1; r <= regions; ++r) {
    char header[128];
    std::snprintf(header, sizeof header, "%12.4f%12.4f%12.4f%12.0f%12.4f%6d%8.2f", 280.0 + r, 0.0, 0.5, 10.0, 0.2,
                  3, 20.0);
    text += std::string(header) + "\r\nR" + std::to_string(r) + "\r\n";
    for (int i = 1; i <= 3; ++i) text += " " + std::to_string(100 * r + i) + "\r\n";
  }
  return text;
}

class WindowPaints : public ProjectTest {
 protected:
  // The windows open now.
  static std::vector<int> OpenWindows() {
    std::vector<int> windows;
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) windows.push_back(w);
    return windows;
  }
};

TEST_F(WindowPaints, EachWindowACommandOpensIsPaintedOnceWhenShown) {
  folder_->Write("profile.vms", DepthProfile(kLevels));
  folder_->Write("run.1", NumberedSet(kLevels));
  WriteSpectrumFile("one.vms");
  // The project: kLevels windows of the depth profile.
  script::AnswerFile(Program("profile.vms"));
  script::Click("cmd313");
  script::Click("cmd23");
  driver::ChooseMenu(CmdImportVamas);
  Save("many.svr");
  CloseAllWindows();
  struct Case {
    const char* what;
    int openBefore;  // windows of one spectrum each, shown before the command
    std::function<void()> command;
  };
  const Case cases[] = {
      {"every block of a depth profile taken", 0,
       [this] {
         script::AnswerFile(Program("profile.vms"));
         script::Click("cmd313");
         script::Click("cmd23");
         driver::ChooseMenu(CmdImportVamas);
       }},
      {"every spectrum of a numbered set, two windows shown before", 2,
       [this] {
         script::AnswerFile(Program("run.1"));
         script::SetText("ed251", -1, "1486.6");
         script::Click("cmdOK251");
         script::Click("cmd23");
         driver::ChooseMenu(CmdImportNumberedFiles);
       }},
      {"a project opened, three windows shown before", 3, [this] { Open("many.svr"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAllWindows();
    std::vector<int> before;
    for (int k = 0; k < c.openBefore; ++k) before.push_back(Import("one.vms"));
    plat::DoEvents();
    for (int w : before) ASSERT_EQ(driver::PaintCount(w), 1) << "window " << w << " shown";
    c.command();
    driver::Finish();
    plat::DoEvents();
    const std::vector<int> open = OpenWindows();
    ASSERT_EQ(open.size(), static_cast<std::size_t>(c.openBefore + kLevels));
    for (int w : open) EXPECT_LE(driver::PaintCount(w), w <= c.openBefore ? 2 : 1) << "window " << w;
    // The last window opened is on top: painted once, showing its picture.
    const int top = open.back();
    EXPECT_EQ(driver::PaintCount(top), 1);
    EXPECT_EQ(driver::PixelsNotShown(top), 0);
    EXPECT_EQ(driver::MainWindowPixelsStale(), 0);
    // A window that came out covered shows its picture once it comes to
    // the front.
    const int covered = open[static_cast<std::size_t>(c.openBefore)];
    driver::FocusWindow(covered);
    EXPECT_EQ(driver::PixelsNotShown(covered), 0);
    EXPECT_EQ(driver::PaintCount(covered), 1);
  }
}

TEST_F(WindowPaints, AShownWindowsDrawingIsOnTheScreenAtOnce) {
  folder_->Write("profile.vms", DepthProfile(3));
  script::AnswerFile(Program("profile.vms"));
  script::Click("cmd313");
  script::Click("cmd23");
  driver::ChooseMenu(CmdImportVamas);
  plat::DoEvents();
  const int w = G.CurrentWindow;
  ASSERT_EQ(driver::PaintCount(w), 1);
  // The start of a region picked: its line is painted before the pause
  // that lets the user see it, with no event taken in between.
  int paintedInThePause = -1;
  plat::SetSleepFunction([&paintedInThePause, w](int) { paintedInThePause = driver::PaintCount(w); });
  driver::MouseDown(w, plat::ClientWidth(w) / 2, plat::ClientHeight(w) / 2, plat::kLeftButton);
  plat::SetSleepFunction({});
  EXPECT_EQ(G.RegionPickState, 1);
  EXPECT_EQ(paintedInThePause, 2);
}

}  // namespace
}  // namespace projecttest
