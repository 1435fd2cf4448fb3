// The pictures of a loaded project. A window's picture is drawn when the
// screen first shows it or something reads it, so a window that lay covered
// after the load (windows 31..34 lie exactly over windows 1..4) shows, once
// it is uncovered, arranged or brought to the front, exactly the picture a
// redraw makes, and its export is the export of a window that was shown.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "display/redraw.h"
#include "platform/qt_internal.h"
#include "project_fixture.h"
#include "support/test_support.h"

namespace projecttest {
namespace {

constexpr int kWindows = 34;

class ProjectPictures : public ProjectTest {
 protected:
  // kWindows spectra imported through the menu and saved as a project.
  void SaveManyWindows() {
    for (int k = 1; k <= kWindows; ++k) {
      const std::string file = "spectra/s" + std::to_string(k) + ".vms";
      WriteSpectrumFile(file, k % 2 == 0 ? "C" : "O", 41 + k);
      ASSERT_EQ(Import(file), k);
    }
    Save("projects/many.svr");
  }

  void OpenAgain() {
    CloseAllWindows();
    Open("projects/many.svr");
    ASSERT_EQ(OpenWindowCount(), kWindows);
    ASSERT_EQ(G.CurrentWindow, kWindows);
  }

  // The picture window w gives is the one a redraw makes now.
  static void ExpectFreshPicture(int w) {
    const QImage picture = *plat::detail::BackingImage(w);
    RedrawWindow(w);
    EXPECT_TRUE(picture == *plat::detail::BackingImage(w)) << "window " << w;
  }
};

TEST_F(ProjectPictures, EveryWindowShowsItsPictureWhenItComesToSight) {
  SaveManyWindows();
  struct Case {
    const char* what;
    std::function<void()> action;
    std::vector<int> inSight;  // windows no other window covers afterwards
  };
  const auto all = [] {
    std::vector<int> windows;
    for (int w = 1; w <= kWindows; ++w) windows.push_back(w);
    return windows;
  };
  const Case cases[] = {
      {"as loaded", [] {}, {31, 32, 33, 34}},
      {"the windows above closed",
       [] {
         for (int w = kWindows; w >= 5; --w) ASSERT_TRUE(driver::CloseWindow(w));
       },
       {1, 2, 3, 4}},
      {"window 1 brought to the front", [] { driver::FocusWindow(1); }, {1}},
      {"Tile", [] { driver::ChooseMenu(CmdArrangeWindowsB); }, all()},
      {"Cascade", [] { driver::ChooseMenu(CmdArrangeWindowsA); }, {kWindows}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAgain();
    c.action();
    driver::Finish();
    EXPECT_EQ(driver::MainWindowPixelsStale(), 0);
    for (int w : c.inSight) EXPECT_EQ(driver::PixelsNotShown(w), 0) << "window " << w;
    for (int w = 1; w <= kWindows; ++w)
      if (Win[w].WindowOpen) ExpectFreshPicture(w);
  }
}

TEST_F(ProjectPictures, AWindowNeverShownExportsItsPicture) {
  SaveManyWindows();
  OpenAgain();
  // Window 1 lies under window 31 and was never on the screen.
  const auto exportWindow = [this](const std::string& relative) {
    script::AnswerFile(Program(relative));
    driver::ChooseMenu(CmdExportBitmap);
    return testsupport::ReadFile(folder_->Path(relative));
  };
  G.CurrentWindow = 1;
  const std::string unseen = exportWindow("unseen.bmp");
  driver::FocusWindow(1);
  EXPECT_EQ(driver::PixelsNotShown(1), 0);
  const std::string shown = exportWindow("shown.bmp");
  EXPECT_FALSE(unseen.empty());
  EXPECT_TRUE(unseen == shown);
  ExpectFreshPicture(1);
}

}  // namespace
}  // namespace projecttest
