// The captions of the windows that are named after a file: the views of the
// Series menu (the last file opened), the Auger-parameter list's plot, and
// both again when a project restores them. Each shows the path as this
// system writes it, never the program's own form with backslashes.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms.h"
#include "project_fixture.h"

namespace projecttest {
namespace {

class ViewCaptions : public ProjectTest {
 protected:
  // Builds a view of `command` over windows 1 and 2; returns its window.
  static int BuildView(int command) {
    driver::FocusWindow(1);
    return OpenView(command, {1, 2});
  }
};

TEST_F(ViewCaptions, ShowThePathAsTheSystemWritesIt) {
  WriteSpectrumFile("data/c1s.vms");
  ASSERT_EQ(Import("data/c1s.vms"), 1);
  ASSERT_EQ(Import("data/c1s.vms"), 2);
  const std::string spectra = folder_->Path("data/c1s.vms");
  ASSERT_NE(Program("data/c1s.vms"), spectra) << "the program's form differs from the system's";

  const int stacked = BuildView(CmdStackedView);
  ASSERT_EQ(Win[stacked].WindowKind, StackedCurves);

  folder_->Write("auger parameters/copper.aup", "1851.4=932.7+918.7 Cu\r\n1850.0=933.6+916.4 CuO\r\n");
  script::AnswerFile(Program("auger parameters/copper.aup"));
  driver::ChooseMenu(CmdOpenAugerList);
  const int plot = G.CurrentWindow;
  ASSERT_EQ(Win[plot].WindowKind, ChemicalStatePlot);
  const std::string list = folder_->Path("auger parameters/copper.aup");

  const int map = BuildView(CmdColourMapView);
  ASSERT_EQ(Win[map].WindowKind, ColourMap);

  struct Case {
    const char* what;
    int window;
    std::string caption;
  };
  const Case built[] = {
      {"stacked view", stacked, spectra},
      {"Auger-parameter list", plot, list},
      {"colour map after the list", map, list},
  };
  for (const Case& c : built) EXPECT_EQ(plat::Caption(c.window), c.caption) << c.what;

  Save("projects/session.svr");
  CloseAllWindows();
  Open("projects/session.svr");
  // A restored view is named after the file the load read last before it,
  // the source copy of the spectrum made before it (not the last file a
  // dialog gave); the plot after its list.
  const std::string copy = folder_->Path("projects/session/c1s.vms");
  const Case restored[] = {
      {"restored stacked view", stacked, copy},
      {"restored plot", plot, "copper"},
      {"restored colour map", map, copy},
  };
  for (const Case& c : restored) {
    ASSERT_TRUE(Win[c.window].WindowOpen) << c.what;
    EXPECT_EQ(plat::Caption(c.window), c.caption) << c.what;
  }
}

// A view made from the windows of one file, saved after a spectrum of
// another file: reopened once the copy of its members' file is gone, it is
// still named after that copy (the file its members were read from), not
// after the other spectrum's copy, which the load could read.
TEST_F(ViewCaptions, AViewWhoseMembersCopyIsMissingKeepsItsOwnCopysName) {
  WriteSpectrumFile("data/c1s.vms");
  WriteSpectrumFile("data/o1s.vms", "O");
  ASSERT_EQ(Import("data/o1s.vms"), 1);
  ASSERT_EQ(Import("data/c1s.vms"), 2);
  ASSERT_EQ(Import("data/c1s.vms"), 3);
  driver::FocusWindow(2);
  const int stacked = OpenView(CmdStackedView, {2, 3});
  ASSERT_EQ(Win[stacked].WindowKind, StackedCurves);
  Save("projects/session.svr");
  const std::string copy = folder_->Path("projects/session/c1s.vms");
  ASSERT_EQ(plat::Caption(stacked), folder_->Path("data/c1s.vms"));

  driver::ChooseMenu(CmdCloseAllWindows);
  folder_->Remove("projects/session/c1s.vms");
  script::AnswerFile(Program("projects/session.svr"));
  script::AnswerMessage(1);  // the copy that is missing
  driver::ChooseMenu(CmdOpenProject);
  ASSERT_TRUE(Win[stacked].WindowOpen);
  ASSERT_EQ(Win[stacked].WindowKind, StackedCurves);
  EXPECT_EQ(plat::Caption(stacked), copy);
  EXPECT_NE(plat::Caption(stacked), folder_->Path("projects/session/o1s.vms"));
}

}  // namespace
}  // namespace projecttest
