// A window reopened from a project shows what it showed when it was saved,
// all through the menus: File > Save project as, Windows > Close all,
// File > Open project. A view takes the caption of the source copy read
// before it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/store.h"
#include "display/redraw.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt_internal.h"
#include "platform/text.h"
#include "project_fixture.h"
#include "support/test_support.h"
#include "tests/import/vamas_fixture.h"

namespace projecttest {
namespace {

class ProjectReopen : public ProjectSampleTest {
 protected:
  static void CloseAll() {
    driver::ChooseMenu(CmdCloseAllWindows);
    ASSERT_EQ(OpenWindowCount(), 0);
  }

  // Window w's picture as the screen shows it, drawn afresh.
  static QImage Picture(int w) {
    RedrawWindow(w);
    return plat::detail::BackingImage(w)->copy();
  }
};

// ---- The caption of a view ----

TEST_F(ProjectReopen, AViewTakesTheCaptionOfTheCopyReadBeforeIt) {
  // Region 2 twice, in windows 1 and 2, their stacked view in window 3; a
  // second project whose view lies in window 1, before its members.
  ASSERT_EQ(ImportRegion(1), 1);
  ASSERT_EQ(ImportRegion(1), 2);
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 3);
  const std::string builtCaption = plat::Caption(3);
  EXPECT_EQ(builtCaption, plat::ShownPath(plat::ProgramPath(sample_)));
  Save("projects/after.svr");
  const std::string copy = plat::ShownPath(Program("projects/after/five-regions.vms"));
  CloseAll();
  for (int w = 1; w <= 3; ++w) ASSERT_EQ(ImportRegion(1), w);
  ASSERT_TRUE(driver::CloseWindow(1));
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 1);  // the page lists windows 2 and 3
  Save("projects/before.svr");
  CloseAll();

  WriteSpectrumFile("elsewhere/unrelated.vms");
  struct Case {
    const char* what;
    bool fresh;          // nothing picked since the program started
    bool otherOpen;      // the unrelated file's window stays open
    const char* project;
    int view;            // the view's window after the open
    std::string caption;
  };
  const Case cases[] = {
      {"a fresh program", true, false, "projects/after.svr", 3, copy},
      {"an unrelated file imported and closed before", false, false, "projects/after.svr", 3, copy},
      {"an unrelated file still open", false, true, "projects/after.svr", 4, copy},
      // No copy is read before it: the view names the file its members
      // were read from, as when it was built.
      {"the view before its members", false, false, "projects/before.svr", 1,
       plat::ShownPath(plat::ProgramPath(sample_))},
      {"the view before its members, an unrelated file open", false, true, "projects/before.svr", 2,
       plat::ShownPath(plat::ProgramPath(sample_))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (OpenWindowCount() > 0) CloseAll();
    G.FileDialogResult.clear();
    if (!c.fresh) {
      ASSERT_EQ(Import("elsewhere/unrelated.vms"), 1);
      ASSERT_EQ(G.FileDialogResult, Program("elsewhere/unrelated.vms"));
      if (!c.otherOpen) CloseAll();
    }
    const std::string otherCaption = plat::Caption(1);
    Open(c.project);
    ASSERT_EQ(OpenWindowCount(), c.otherOpen ? 4 : 3);
    ASSERT_EQ(Win[c.view].WindowKind, StackedCurves);
    EXPECT_EQ(plat::Caption(c.view), c.caption);
    if (c.otherOpen) {
      EXPECT_EQ(plat::Caption(1), otherCaption);
    }
  }
  // A received project whose view names its file with control bytes: the
  // caption shows it without them.
  CloseAll();
  std::vector<std::string> lines = Lines("projects/before.svr");
  ASSERT_EQ(lines[1], " 3 2006");
  lines[2] = "C:\\data\x1B[2J\x07" "five-regions.vms";
  WriteLines("projects/before.svr", lines, lines.size());
  Open("projects/before.svr");
  ASSERT_EQ(Win[1].WindowKind, StackedCurves);
  EXPECT_EQ(Win[1].SourcePath, lines[2]);
  EXPECT_EQ(plat::Caption(1), plat::ShownPath("C:\\data[2Jfive-regions.vms"));
}

}  // namespace
}  // namespace projecttest
