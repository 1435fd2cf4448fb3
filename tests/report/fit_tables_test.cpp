// The fit and error tables of chosen windows with the columns page, the
// table of all open spectra and the error matrix: the lines as they are
// laid out, and each command from the menu and the toolbar.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/channel_energy.h"
#include "dialogs/fit_table_columns_page.h"
#include "fit/fit_format.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/file_replacement.h"
#include "platform/text.h"
#include "report/fit_tables.h"
#include "report_fixture.h"
#include "shell/toolbar.h"
#include "support/full_disk.h"
#include "support/trial_number_text.h"

namespace {

using namespace sorvan;
using namespace reporttest;
namespace script = plat::script;

// The lines of a file written by the program (CRLF line ends).
std::vector<std::string> FileLines(const std::string& programPath) {
  const std::string bytes = plat::ReadWholeFile(programPath);
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Scans CRLF by CRLF, so a file ending in CRLF gives no empty last line and an empty file gives
  // no lines; bytes after the last CRLF fail the test and are dropped.
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CRLF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Each separator starts a new field, so "a;;b" gives three fields with an empty middle one, and a
// line without the separator is one field.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = line.find(sep, at);
    fields.push_back(line.substr(at, end - at));
    if (end == std::string::npos) return fields;
    at = end + 1;
  }
}

// Window w with a fit of `peaks` peaks of the given type: height 50 p,
// shape 0.3, position 284.5 + p, width 1.5, asymmetry 0; the partner entries
// 0.5, 0.25, 5.5, 1 and 0.
void GiveTable(int w, int peaks, bool doublet) {
  // Entries 1 to 10 of a peak alternate between main entry (odd j) and partner entry (even j);
  // slot 0 of values is never read. With p = 2, for example, the height is 100 and the position
  // 286.5.
  GiveFit(w, peaks);
  WindowRecord& win = Win[w];
  // The peak type is held as message text, so the fit and matrix code tell singlet from doublet by
  // comparing these texts.
  win.PeakType = G.MessageTexts[doublet ? 52 : 47];
  for (int p = 1; p <= peaks; ++p) {
    const double values[11] = {0, 50.0 * p, 0.5, 0.3, 0.25, 284.5 + p, 5.5, 1.5, 1, 0, 0};
    for (int j = 1; j <= 10; ++j) win.ParameterValue[p][j] = values[j];
  }
}

void SetFlags(const std::vector<int>& groups) {
  // All six groups are cleared first, so a group chosen in an earlier case does not carry into the
  // next one.
  for (int k = 1; k <= 6; ++k) G.FitTableColumns[k] = 0;
  for (int k : groups) G.FitTableColumns[k] = 1;
}

// Makes the toolbar action of `command` the toolbar's only button, and
// returns the action.
int OnlyToolbarButtonFor(int command) {
  // If no action carries the command, action stays 0 and every button is cleared, which the
  // callers catch with ASSERT_GT; if several carry it, the last one wins.
  int action = 0;
  for (int a = 1; a <= kToolbarActionCount; ++a)
    if (ToolbarActionAt(a).command == command) action = a;
  for (int a = 1; a <= kToolbarActionCount; ++a) G.ToolbarButtonOfAction[a] = a == action ? 1 : 0;
  // The toolbar is rebuilt after the flags change, so the clicks that follow find the single
  // button.
  BuildToolbar();
  return action;
}

// A file of one line "old content", which a refused export must leave.
class OldFileTest : public ReportTest {
 protected:
  void MakeOldFile(const std::string& name) {
    // path_ is the program path that the tests answer in the file dialog and then read back to see
    // whether the old line survived.
    path_ = TempProgram(name);
    plat::ReplaceFileWithLines(path_, {"old content"});
  }
  std::string path_;
};

class FitTables : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    MakeSpectrumWindow(2, 5, 1200.0, 100.0, "Si2p");
    // Expected lines show a blank before each positive number in place of a sign, as in "Si2p; 50"
    // next to "1.234568;-2".
    G.ColumnSeparator = ";";
    G.DecimalComma = 0;
    SetFlags({});
  }
};

TEST_F(FitTables, LineFieldsFollowGroupsPeakTypeBackgroundAndDecimalSign) {
  struct Case {
    const char* what;
    bool doublet, errors, comma;
    std::vector<int> groups;
    int backgroundState;
    std::string shortName;
    std::string line;
  };
  // Group k picks entry 2k-1 of each peak, so group 1 is the height and group 3 the position, and
  // group 6 adds the six background terms. Fields run peak by peak: peak 1 gives 50 and 285.5,
  // then peak 2 gives 100 and 286.5. A doublet puts the partner entry after each main entry.
  const Case cases[] = {
      {"no group chosen: the name alone", false, false, false, {}, 4, "Si2p", "Si2p"},
      {"singlet: one field per group and peak", false, false, false, {1, 3}, 0, "Si2p",
       "Si2p; 50; 285.5; 100; 286.5"},
      {"doublet: the partner follows each main entry", true, false, false, {1, 3}, 0, "Si2p",
       "Si2p; 50; 0.5; 285.5; 5.5; 100; 0.5; 286.5; 5.5"},
      {"background terms only when fitted with the peaks", false, false, false, {6}, 2, "Si2p", "Si2p"},
      {"background terms rounded to 6 decimals", false, false, false, {6}, 4, "Si2p",
       "Si2p; 1.234568;-2; 0; 0; 0; 0.5"},
      {"errors: an empty cell and an empty background term", false, true, false, {1, 3, 6}, 4, "Si2p",
       "Si2p; 0.25; ----; 0.5; ----;------; 0.125; 0; 0; 0; 0"},
      {"decimal comma in numbers, never in the name", false, false, true, {3}, 0, "A.1",
       "A.1; 285,5; 286,5"},
      {"no short name: the window number", false, false, false, {}, 0, "", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is refilled in each case, so changes made for one case do not leak into the next.
    GiveTable(2, 2, c.doublet);
    WindowRecord& win = Win[2];
    win.SpectrumHeader.ShortName = c.shortName;
    win.BackgroundState = static_cast<Byte>(c.backgroundState);
    // Term 1 is rounded to six decimals (1.2345678 to 1.234568) and term 2 becomes -2; terms 3 to
    // 5 print as 0.
    win.BackgroundTermValue[1] = 1.2345678;
    win.BackgroundTermValue[2] = -2.0000004;
    win.BackgroundTermValue[6] = 0.5;
    for (int p = 1; p <= 2; ++p)
      for (int j = 1; j <= 10; ++j) win.ParamErrorTable[p][j] = j == 5 ? kEmptyResultCell : 0.25 * p;
    // An empty background error prints as "------" with no leading blank, unlike the " ----" of a
    // peak cell.
    win.BackgroundTermError[1] = kEmptyResultCell;
    win.BackgroundTermError[2] = 0.125;
    G.DecimalComma = c.comma ? 1 : 0;
    SetFlags(c.groups);
    EXPECT_EQ(FitTableLine(2, c.errors), c.line);
  }
}

TEST_F(FitTables, FitTableFromTheMenuThroughWindowChoiceAndColumnsPage) {
  GiveTable(1, 1, false);
  GiveTable(2, 2, true);
  G.CurrentWindow = 2;
  UpdateMenuState(2);
  const std::string path = TempProgram("fits.DAT");
  // The script steps are queued here and played in order while the menu command at 173 runs its
  // dialogs: window choice, then the columns page (dialog 29), then the file dialog.
  script::Click("cmd203");  // every listed window
  script::Click("cmdOk201");
  // After start-up every box is empty; shape and width follow the default
  // line shape (Gauss-Lorentz here).
  script::Expect([] {
    for (int k = 1; k <= 6; ++k)
      if (plat::Value(29, "chk29" + std::to_string(k)) != 0) return false;
    return true;
  }, "all boxes empty");
  script::Expect([] { return plat::Text(29, "chk292") == G.MessageTexts[38]; }, "Gauss-Lorentz shape");
  script::Expect([] { return plat::Text(29, "chk294") == G.MessageTexts[40]; }, "Gauss-Lorentz width");
  script::SetValue("chk291", -1, 1);
  script::SetValue("chk293", -1, 1);
  script::Click("cmdOk291");
  script::AnswerFile(path);
  plat::driver::ChooseMenu(31119);
  // The boxes ticked on the page are stored in the flags: group 1 and 3 set, group 2 left clear.
  EXPECT_EQ(G.FitTableColumns[1], 1);
  EXPECT_EQ(G.FitTableColumns[2], 0);
  // Windows come out in number order; window 1 is a singlet with one peak, window 2 a doublet with
  // two peaks.
  const std::vector<std::string> expected = {"C1s; 50; 285.5",
                                             "Si2p; 50; 0.5; 285.5; 5.5; 100; 0.5; 286.5; 5.5"};
  EXPECT_EQ(FileLines(path), expected);
}

TEST_F(FitTables, ErrorTableFromTheToolbarAndCancelOnTheColumnsPage) {
  GiveTable(2, 1, false);
  // Only window 2 has a valid error table, which is why the window choice lists it alone.
  Win[2].ErrorTableValid = 1;
  // Entry 7 is the width, the entry that group 4 selects, so the error file holds just this value.
  Win[2].ParamErrorTable[1][7] = 0.0625;
  G.CurrentWindow = 2;
  // With this default peak model the page labels its shape and width boxes with the Doniach-Sunjic
  // texts instead of the Gauss-Lorentz ones.
  G.DefaultPeakModel = 1;
  SetFlags({4});
  const int action = OnlyToolbarButtonFor(31120);
  ASSERT_GT(action, 0);
  UpdateMenuState(2);
  const std::string path = TempProgram("errors.DAT");
  // Cancel on the columns page: no file dialog, the flags kept.
  script::Expect([] { return plat::ControlExists(20, "chk201", 1) && !plat::ControlExists(20, "chk201", 2); },
                 "only the window with an error table");
  script::SetValue("chk201", 1, 1);
  script::Click("cmdOk201");
  script::Expect([] { return plat::Text(29, "chk292") == G.MessageTexts[42]; }, "Doniach-Sunjic shape");
  script::Expect([] { return plat::Text(29, "chk294") == G.MessageTexts[43]; }, "Doniach-Sunjic width");
  script::SetValue("chk291", -1, 1);
  script::Click("cmdCancel292");
  // This click consumes the queued steps up to the cancel, so no file dialog opens and the box
  // ticked at 199 never reaches the flags.
  plat::driver::ClickToolbar(G.ToolbarButtonOfAction[action]);
  EXPECT_FALSE(plat::FileExists(path));
  EXPECT_EQ(G.FitTableColumns[1], 0);
  EXPECT_EQ(G.FitTableColumns[4], 1);
  // Again with OK.
  script::SetValue("chk201", 1, 1);
  script::Click("cmdOk201");
  script::Click("cmdOk291");
  script::AnswerFile(path);
  plat::driver::ClickToolbar(G.ToolbarButtonOfAction[action]);
  EXPECT_EQ(FileLines(path), std::vector<std::string>{"Si2p; 0.0625"});
}

TEST_F(FitTables, AFailedWriteSaysSoAndKeepsTheOldFile) {
  GiveTable(2, 1, false);
  // The window list is filled directly because ExportFitTable is called here without the window
  // choice.
  G.ChosenWindowCount = 1;
  G.ChosenWindows[1] = 2;
  // A folder sits where the file should go, so the write fails and the answered message must be
  // message 2.
  const std::string folder = TempProgram("taken.DAT");
  plat::CreateFolder(folder);
  script::AnswerFile(folder);
  script::AnswerMessage(1);
  ExportFitTable();
  EXPECT_EQ(G.CommandId, 2);
  EXPECT_TRUE(plat::FolderExists(folder));
}

// ---- All open spectra ----

class AllSpectra : public OldFileTest {
 protected:
  void SetUp() override {
    OldFileTest::SetUp();
    // Three windows of 11 points from 1200 eV kinetic, 0.5 eV apart.
    MakeSpectrumWindow(2, 11, 1200.0, 200.0, "O1s");
    MakeSpectrumWindow(3, 11, 1200.0, 300.0, "N1s");
    // Only the first six characters of window 1's axis title head the energy column, giving
    // "Kineti".
    Win[1].XAxisTitle = "Kinetic energy / eV";
    Win[3].RegionStart = 2;
    Win[3].RegionEnd = 4;
    G.CurrentWindow = 1;
    G.ColumnSeparator = ";";
    G.DecimalComma = 0;
    // In this mode the global offset is added to each shown energy: channel 2 lies at 1200.5, plus
    // 34.5678 gives 1235.0678, written as 1235.068.
    G.EnergyAxisMode = 1;
    G.GlobalEnergyOffset = 34.5678;
    UpdateMenuState(1);
    MakeOldFile("all.dat");
  }
};

TEST_F(AllSpectra, HeaderNamesEveryWindowAndRowsCoverTheLastRegion) {
  // The cursor pair differs from window 3's region, so the rows can only come from the region, and
  // the pair must come back unchanged.
  G.CursorStart = 3;
  G.CursorEnd = 7;
  script::AnswerFile(path_);
  plat::driver::ChooseMenu(3118);
  // Energies rounded to 3 decimals (1234.5678 + 0.5 gives 1235.068).
  const std::vector<std::string> expected = {"Kineti;C1s;O1s;N1s", " 1235.068; 102; 202; 302",
                                             " 1235.568; 103; 203; 303", " 1236.068; 104; 204; 304"};
  EXPECT_EQ(FileLines(path_), expected);
  EXPECT_EQ(G.CursorStart, 3) << "the cursor pair is kept";
  EXPECT_EQ(G.CursorEnd, 7);
  // Binding energies and the decimal comma.
  G.EnergyAxisMode = 0;
  G.GlobalEnergyOffset = 0;
  G.DecimalComma = 1;
  Win[1].SpectrumHeader.ShortName = "C.1";
  script::AnswerFile(path_);
  plat::driver::ChooseMenu(3118);
  const std::vector<std::string> lines = FileLines(path_);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Kineti;C.1;O1s;N1s");
  EXPECT_EQ(lines[1], " 286,1; 102; 202; 302");
  // A window without a short name is named by its number, as in the fit table.
  Win[2].SpectrumHeader.ShortName = "";
  script::AnswerFile(path_);
  plat::driver::ChooseMenu(3118);
  EXPECT_EQ(FileLines(path_).at(0), "Kineti;C.1;2;N1s");
}

TEST_F(AllSpectra, WindowsOnAnotherGridAreRefusedBeforeTheFileIsTouched) {
  struct Case {
    const char* what;
    int points;
    double start, shift;
    int message;
  };
  // Each case sets all three grid values of window 2 again, so it differs from the others in one
  // value only and message 7 is checked for that value.
  const Case cases[] = {
      {"another point count", 9, 1200.0, 0, 7},
      {"another start energy", 11, 1201.0, 0, 7},
      {"another energy shift", 11, 1200.0, 0.25, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win[2].SpectrumHeader.PointCount = static_cast<Int16>(c.points);
    Win[2].SpectrumHeader.StartEnergy = c.start;
    Win[2].EnergyShift = c.shift;
    script::AnswerFile(path_);
    script::AnswerMessage(1);
    plat::driver::ChooseMenu(3118);
    EXPECT_EQ(G.CommandId, c.message);
    EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
  }
}

TEST_F(AllSpectra, TooLittleFreeSpaceOrCancelLeavesTheFile) {
  // One byte below 300 × 11 is refused with message 2; at exactly 300 × 11 the check passes and
  // the cancelled file dialog adds no second message.
  plat::SetFreeDiskSpaceOverride(300.0 * 11 - 1);
  script::AnswerFile(path_);
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(3118);
  EXPECT_EQ(G.CommandId, 2);
  EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
  plat::SetFreeDiskSpaceOverride(300.0 * 11);
  script::CancelFile();
  plat::driver::ChooseMenu(3118);
  EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
  EXPECT_EQ(plat::MessagesShown().size(), 1u);
}

TEST_F(AllSpectra, NumbersOfManyDigitsAreCutToTheFieldAsBefore) {
  // Counts per second of many digits, negatives, tiny and huge values,
  // ties and carries, each cut to ten characters as the former routine cut
  // them; with the decimal point and the decimal comma.
  const double values[3][11] = {
      {1234.5666666666667, -0.000123456789, 1.5e-7, 123456789012.0, -98765432109876.0, 99999.99999,
       9.9999999999999995, 0.125, -0.0, 4e-320, 3333.3333333333335},
      {1e-300, 2.5, 0.15, 999999999999999.5, -1.2300000000001, 12345678.9, 1e22, 7.0 / 3, -7.0 / 3,
       1e150, -1e-150},
      {0.0001, 0.000099999999999999999, 1e15, 999.99999995, 1.0 / 0.3, 2.0 / 0.3, -5.0 / 0.3, 41.47,
       1e-5, 6.02214076e23, 1.602176634e-19}};
  // Slot k + 1 holds the counts of window k + 1, so each row carries the three values of one
  // channel.
  for (int k = 0; k < 3; ++k)
    for (int i = 1; i <= 11; ++i) SlotData[k + 1](i, 1) = values[k][i - 1];
  // Region 1 to 11 makes all eleven channels rows of the table.
  Win[3].RegionStart = 1;
  Win[3].RegionEnd = 11;
  for (const int comma : {0, 1}) {
    SCOPED_TRACE(comma == 1 ? "decimal comma" : "decimal point");
    G.DecimalComma = static_cast<Byte>(comma);
    script::AnswerFile(path_);
    plat::driver::ChooseMenu(3118);
    auto field = [comma](double v) {
      std::string text = testsupport::TrialNumberTextInWidth(v, 10);
      const std::size_t at = text.find('.');
      if (comma == 1 && at != std::string::npos) text[at] = ',';
      return text;
    };
    std::vector<std::string> expected = {"Kineti;C1s;O1s;N1s"};
    for (int i = 1; i <= 11; ++i) {
      // The energy is rounded to three decimals here, half up, before it is formatted, as the
      // export rounds it.
      std::string line = field(std::floor(ShownEnergyOfChannel(Win[3], i) * 1000 + 0.5) / 1000);
      for (int k = 0; k < 3; ++k) line += ";" + field(values[k][i - 1]);
      expected.push_back(line);
    }
    EXPECT_EQ(FileLines(path_), expected);
  }
}

TEST_F(AllSpectra, AFailedWriteSaysSoAndKeepsTheOldFile) {
  // The disk refuses the sync of the file, or fills up at the end of a
  // short table, or on the way through a table of several blocks (three
  // spectra of 32767 points): message 2 in the words of what failed, the old
  // file whole and no temporary file beside it.
  const std::string native = plat::NativePath(path_);
  const std::string folder = std::filesystem::path(native).parent_path().string();
  // The folder's entries are counted before any case, so a temporary file left by a failed write
  // shows up as one entry more.
  const std::size_t entries = std::distance(std::filesystem::directory_iterator(folder), {});
  struct Case {
    const char* what;
    int points;
    int syncError;      // the sync fails with this error
    rlim_t room;        // bytes a file may take
    const char* words;  // of message 2
  };
  const Case cases[] = {{"the sync fails", 11, EIO, RLIM_INFINITY, G.LabelTexts[69].c_str()},
                        {"a short table fills the disk", 11, 0, 100, G.CaptionTexts[11].c_str()},
                        {"a long table fills the disk", 32767, 0, 200000, G.CaptionTexts[11].c_str()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int w = 1; w <= 3; ++w) {
      // Windows 1 to 3 are rebuilt for each case with its point count, and the values (1000 w + i)
      // / 0.3 have many digits, so every field is filled.
      MakeSpectrumWindow(w, c.points, 1200.0, 1000.0 * w, "W" + std::to_string(w));
      for (int i = 1; i <= c.points; ++i) SlotData[w](i, 1) = (1000.0 * w + i) / 0.3;
    }
    // The hook returns an error code only at the sync step; the 0 it gives every other step lets
    // that step run as normal.
    plat::SetFileStepHook([&c](plat::FileStep step, const std::string&) {
      return step == plat::FileStep::SyncFile ? c.syncError : 0;
    });
    script::AnswerFile(path_);
    script::AnswerMessage(1, c.words);
    {
      // The limit lives only inside this block, so it is gone before the file is read back and
      // before the next case.
      testsupport::FullDisk full(c.room);
      plat::driver::ChooseMenu(3118);
    }
    // The hook is cleared so that the next case and later tests write without it.
    plat::SetFileStepHook({});
    EXPECT_EQ(G.CommandId, 2);
    EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), entries) << "no temporary file left";
  }
}

// ---- The error matrix ----

class ErrorMatrix : public OldFileTest {
 protected:
  void SetUp() override {
    OldFileTest::SetUp();
    GiveTable(1, 2, false);
    WindowRecord& win = Win[1];
    win.HessianValid = 1;
    // Row r and column c hold r + c / 100, so a written value names its cell: row 3, column 1
    // gives 3.01. Size 26 is 2 peaks × 10 entries plus the 6 background terms.
    win.HessianMatrix.Resize(26, 26);
    for (int r = 1; r <= 26; ++r)
      for (int c = 1; c <= 26; ++c) win.HessianMatrix(r, c) = r + c / 100.0;
    G.ColumnSeparator = ";";
    G.DecimalComma = 0;
    UpdateMenuState(1);
    MakeOldFile("matrix.dat");
  }
};

TEST_F(ErrorMatrix, IndicesFollowPeakTypeAndFittedBackground) {
  struct Case {
    const char* what;
    bool doublet;
    int backgroundState;
    std::vector<int> indices;
  };
  // Singlet indices keep only the odd (main) entries of both peaks; a background state of 4
  // appends 21 to 26, while state 2 adds nothing, as in the fit table.
  const Case cases[] = {
      {"singlets leave out the partner entries", false, 0, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
      {"the fitted background adds its six terms", false, 4,
       {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 22, 23, 24, 25, 26}},
      {"doublets take every entry", true, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win[1].PeakType = G.MessageTexts[c.doublet ? 52 : 47];
    Win[1].BackgroundState = static_cast<Byte>(c.backgroundState);
    EXPECT_EQ(ErrorMatrixIndices(1), c.indices);
  }
}

TEST_F(ErrorMatrix, MenuWritesOneLinePerIndexWithTheDecimalComma) {
  Win[1].BackgroundState = 4;
  G.DecimalComma = 1;
  script::AnswerFile(path_);
  plat::driver::ChooseMenu(3121);
  const std::vector<std::string> lines = FileLines(path_);
  // Sixteen indices give sixteen lines of sixteen fields; lines[1] is index 3, so its fields are
  // row 3 at columns 1, 3 and 26.
  ASSERT_EQ(lines.size(), 16u);
  for (const std::string& line : lines) EXPECT_EQ(Split(line, ';').size(), 16u);
  const std::vector<std::string> third = Split(lines[1], ';');
  EXPECT_EQ(third[0], " 3,01");
  EXPECT_EQ(third[1], " 3,03");
  EXPECT_EQ(third[15], " 3,26");
  // The last line is index 26, and field 10 is the eleventh index, 21, so the value is 26.21.
  EXPECT_EQ(Split(lines[15], ';')[10], " 26,21");
}

TEST_F(ErrorMatrix, AMatrixThatDoesNotHoldTheIndicesIsRefusedBeforeTheFileIsTouched) {
  struct Case {
    const char* what;
    int peaks, backgroundState, size;
  };
  // A fitted background needs indices up to 26 but the matrix holds 20; three singlet peaks need
  // up to 29 against 26; size 0 holds none.
  const Case cases[] = {
      {"the background fitted after the run", 2, 4, 20},
      {"more peaks than the run had", 3, 0, 26},
      {"no matrix at all", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveTable(1, c.peaks, false);
    Win[1].BackgroundState = static_cast<Byte>(c.backgroundState);
    // HessianValid stays 1 from SetUp, so only the size of the matrix decides the refusal.
    Win[1].HessianMatrix.Resize(c.size, c.size);
    script::AnswerFile(path_);
    script::AnswerMessage(1);
    int w = 1;
    ExportErrorMatrix(w);
    EXPECT_EQ(G.CommandId, 9);
    EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
  }
}

TEST_F(ErrorMatrix, ToolbarActionAndItsRefusals) {
  const int action = OnlyToolbarButtonFor(3121);
  ASSERT_GT(action, 0);
  UpdateMenuState(1);
  // Cancel in the dialog; then too little room for 10 x 10 numbers.
  script::CancelFile();
  plat::driver::ClickToolbar(G.ToolbarButtonOfAction[action]);
  plat::SetFreeDiskSpaceOverride(100);
  script::AnswerFile(path_);
  script::AnswerMessage(1);
  plat::driver::ClickToolbar(G.ToolbarButtonOfAction[action]);
  EXPECT_EQ(G.CommandId, 2);
  EXPECT_EQ(FileLines(path_), std::vector<std::string>{"old content"});
  // With -1 in place of a limit the export goes through, and the singlet matrix without background
  // gives ten lines.
  plat::SetFreeDiskSpaceOverride(-1);
  script::AnswerFile(path_);
  plat::driver::ClickToolbar(G.ToolbarButtonOfAction[action]);
  EXPECT_EQ(FileLines(path_).size(), 10u);
}

}  // namespace
