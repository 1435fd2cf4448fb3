// Where a window's errors came from, kept by a project: errors taken from
// the fit's normal matrix (the curvature of chi-square not positive
// definite) come back from Save project as, Close all and Open project with
// the note that says so, on the error page, readable whole, and in the error
// report; a project saved before the note was kept opens as it always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"
#include "project_fixture.h"
#include "report/fit_report.h"
#include "three_singlets_pages.h"

namespace projecttest {
namespace {

// What the peak error page shows: its error cells and the note, if any.
struct ErrorPage {
  std::vector<std::string> cells;
  bool hasNote = false;
  std::string note;
  bool noteCut = false;  // the label cannot show its whole text
};

// Reads the peak error page that waits now (dialog window 1).
ErrorPage ReadPeakErrorPage() {
  ErrorPage page;
  script::Run([&page] {
    ASSERT_TRUE(plat::DialogWindowOpen(1)) << "no peak error page";
    for (const plat::ControlInfo& c : plat::Controls(1)) {
      if (c.name == "lb3210") page.cells.push_back(c.text);
      if (c.name != "lb3214") continue;
      page.hasNote = true;
      page.note = c.text;
      page.noteCut = plat::TextCut(1, "lb3214");
    }
  }, "the peak error page");
  return page;
}

class ProjectErrorSource : public ProjectSampleTest {
 protected:
  // Fit > Errors again: the page shows the kept table (no new run); its
  // contents as it showed them.
  static ErrorPage ErrorPageShown() {
    ErrorPage page = ReadPeakErrorPage();
    script::Click("cmdOk321");
    driver::ChooseMenu(CmdEstimateErrors);
    return page;
  }
  // Writes the project again with each row's second field ",1" dropped, as
  // a program that kept no mark wrote it; the count of rows that held one.
  int RowsWithoutTheirMarks(const std::string& project) {
    std::vector<std::string> lines = Lines(project);
    int marked = 0;
    for (std::string& line : lines) {
      if (line.size() > 2 && line.compare(line.size() - 2, 2, ",1") == 0) {
        line.resize(line.size() - 2);
        ++marked;
      }
    }
    WriteLines(project, lines, lines.size());
    return marked;
  }
  void SaveCloseAndOpen(const std::string& project) {
    Save(project, CmdSaveProjectAs);
    driver::ChooseMenu(CmdCloseAllWindows);
    ASSERT_EQ(OpenWindowCount(), 0);
    Open(project);
    ASSERT_EQ(OpenWindowCount(), 1);
  }
};

TEST_F(ProjectErrorSource, ErrorsFromTheNormalMatrixKeepTheirNoteThroughAProject) {
  ASSERT_EQ(ImportRegion(3), 1);  // C 1s
  shelltest::FitThreePeaksWithErrors();
  WindowRecord& win = Win[1];
  ASSERT_EQ(win.ErrorTableValid, 1);
  ASSERT_EQ(win.ErrorsFromNormalMatrix, 0);
  // Peak 1 moved 2 eV off its fitted position: there chi-square bends down
  // along the position, and the errors come from the fit's normal matrix.
  win.ParameterValue[1][5] += 2.0;
  win.ErrorTableValid = 0;
  const ErrorPage before = ErrorPageShown();
  ASSERT_EQ(win.ErrorsFromNormalMatrix, 1) << "the curvature stayed positive definite";
  ASSERT_TRUE(before.hasNote);
  EXPECT_EQ(before.note, G.LabelTexts[135]);
  EXPECT_FALSE(before.noteCut) << "the note is cut off on the page";
  const std::string report = ReportStatisticsLine(1, true);
  ASSERT_NE(report.find(G.LabelTexts[135]), std::string::npos);

  SaveCloseAndOpen("projects/notes.svr");
  ASSERT_EQ(win.ErrorTableValid, 1);
  EXPECT_EQ(win.ErrorsFromNormalMatrix, 1);
  const ErrorPage reopened = ErrorPageShown();
  EXPECT_EQ(reopened.cells, before.cells);
  EXPECT_TRUE(reopened.hasNote) << "the reopened window no longer says where its errors come from";
  EXPECT_EQ(reopened.note, G.LabelTexts[135]);
  EXPECT_FALSE(reopened.noteCut);
  // The table was moved by hand, past the fit that wrote its statistics; the
  // error run keeps those, while the opened window's are those of the table
  // it reads. The note stands behind them either way.
  const std::string reopenedReport = ReportStatisticsLine(1, true);
  EXPECT_EQ(reopenedReport.substr(reopenedReport.find(G.LabelTexts[135])),
            report.substr(report.find(G.LabelTexts[135])));

  // The same project as a save that kept no note wrote it: the method's row
  // without its second field. It opens as before, its errors without the
  // note; older programs read the row's first field alone, the method.
  ASSERT_EQ(RowsWithoutTheirMarks("projects/notes.svr"), 1) << "one row holds the note's mark";
  driver::ChooseMenu(CmdCloseAllWindows);
  Open("projects/notes.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  ASSERT_EQ(win.ErrorTableValid, 1);
  EXPECT_EQ(win.ErrorsFromNormalMatrix, 0);
  const ErrorPage older = ErrorPageShown();
  EXPECT_EQ(older.cells, before.cells);
  EXPECT_FALSE(older.hasNote);
  EXPECT_EQ(ReportStatisticsLine(1, true).find(G.LabelTexts[135]), std::string::npos);
}

// Errors from the curvature itself write the method's row as every save
// did, and come back without the note.
TEST_F(ProjectErrorSource, ErrorsFromTheCurvatureComeBackWithoutANote) {
  ASSERT_EQ(ImportRegion(3), 1);
  shelltest::FitThreePeaksWithErrors();
  ASSERT_EQ(Win[1].ErrorsFromNormalMatrix, 0);
  const ErrorPage before = ErrorPageShown();
  SaveCloseAndOpen("projects/plain.svr");
  for (const std::string& line : Lines("projects/plain.svr"))
    EXPECT_FALSE(line.size() > 2 && line.compare(line.size() - 2, 2, ",1") == 0) << "a row marked: " << line;
  const ErrorPage reopened = ErrorPageShown();
  EXPECT_EQ(reopened.cells, before.cells);
  EXPECT_FALSE(reopened.hasNote);
}

// Errors that a profile walk's limit or cut ended are lower bounds, marked
// "at least" on the page: a project keeps the marks, each as a second field
// of its entry's error row, and a row without it reads unmarked.
TEST_F(ProjectErrorSource, ErrorsAProfileWalkEndedAtALimitKeepTheirMarkThroughAProject) {
  ASSERT_EQ(ImportRegion(3), 1);
  shelltest::FitThreePeaksWithErrors();
  WindowRecord& win = Win[1];
  ASSERT_EQ(win.ErrorTableValid, 1);
  // Peak 1's position and peak 3's width, as a profile run that met their
  // limits leaves them.
  win.ErrorAtLimit.assign(31, 0);
  win.ErrorAtLimit[5] = 1;
  win.ErrorAtLimit[27] = 1;
  const ErrorPage before = ErrorPageShown();
  int markedCells = 0;
  for (const std::string& cell : before.cells) markedCells += cell.rfind("\u2265", 0) == 0 ? 1 : 0;
  ASSERT_EQ(markedCells, 2);

  SaveCloseAndOpen("projects/limits.svr");
  ASSERT_EQ(win.ErrorTableValid, 1);
  const ErrorPage reopened = ErrorPageShown();
  EXPECT_EQ(reopened.cells, before.cells) << "the reopened window lost its at-least marks";
  ASSERT_GE(win.ErrorAtLimit.size(), 28u);
  for (int k = 1; k < static_cast<int>(win.ErrorAtLimit.size()); ++k)
    EXPECT_EQ(win.ErrorAtLimit[k], k == 5 || k == 27 ? 1 : 0) << "entry " << k;

  // Rows written without their marks, as older programs wrote them: the
  // errors come back, unmarked.
  ASSERT_EQ(RowsWithoutTheirMarks("projects/limits.svr"), 2) << "one row a mark";
  driver::ChooseMenu(CmdCloseAllWindows);
  Open("projects/limits.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  const ErrorPage older = ErrorPageShown();
  ASSERT_EQ(older.cells.size(), before.cells.size());
  const std::string mark = "\u2265";
  for (std::size_t i = 0; i < older.cells.size(); ++i) {
    std::string unmarked = before.cells[i];
    if (unmarked.rfind(mark, 0) == 0) unmarked.erase(0, mark.size());
    EXPECT_EQ(older.cells[i], unmarked) << i;
  }
  EXPECT_TRUE(win.ErrorAtLimit.empty());
}

}  // namespace
}  // namespace projecttest
