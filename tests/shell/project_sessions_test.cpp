// A project saved and opened after what earlier work leaves behind, through
// the File menu: a source file that went away (deleted, on a share gone
// offline) before the save, a copy gone from the copy folder before the
// open, and a window table too full to take the whole project. No window of
// the project may be lost, and no save may cut the project down.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/reference_files.h"
#include "platform/dialogs.h"
#include "project_fixture.h"
#include "support/test_support.h"
#include "three_singlets_pages.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;

// What a window holds of its spectrum: enough to tell it from another.
struct Spectrum {
  std::string name;
  int points = 0;
  std::vector<double> counts;
  bool operator==(const Spectrum&) const = default;
};

Spectrum SpectrumOf(int w) {
  Spectrum s;
  s.name = Win[w].SpectrumHeader.Name;
  s.points = Win[w].SpectrumHeader.PointCount;
  for (int i = 1; i <= s.points; ++i) s.counts.push_back(SlotData[w](i, 1));
  return s;
}

class ProjectSessions : public ProjectTest {
 protected:
  // Message 8 naming `path` (program form).
  static std::string FileMissingText(const std::string& path) {
    return G.LabelTexts[72] + "\r" + plat::ShownPath(path);
  }

  // Open project through the menu, answering the messages it shows; returns
  // their texts.
  std::vector<std::string> OpenAnswering(const std::string& relative, int messages) {
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program(relative));
    for (int k = 0; k < messages; ++k) script::AnswerMessage(1);
    driver::ChooseMenu(CmdOpenProject);
    std::vector<std::string> texts;
    for (std::size_t k = shown; k < plat::MessagesShown().size(); ++k) texts.push_back(plat::MessagesShown()[k].text);
    return texts;
  }

  static std::vector<int> OpenWindows() {
    std::vector<int> open;
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) open.push_back(w);
    return open;
  }
};

// ---- A source that went away ----

// A project of two windows is opened, a spectrum imported from a data folder
// beside it, and that file deleted before the save. The save names the
// file with message 8 and writes a project that opens again: all three
// windows, the third naming the copy it lacks. Revert of that window says
// the file is missing and keeps the window; saved and opened once more, the
// project still holds all three.
TEST_F(ProjectSessions, ASourceDeletedBeforeTheSaveLosesNoWindow) {
  WriteSpectrumFile("data/c1s.vms", "C");
  WriteSpectrumFile("data/o1s.vms", "O");
  Import("data/c1s.vms");
  Import("data/o1s.vms");
  Save("projects/run.svr");
  CloseAllWindows();
  fs::copy(folder_->Path("projects"), folder_->Path("pristine"), fs::copy_options::recursive);

  struct Case {
    const char* what;
    int command;
    const char* project;  // the project the save writes
  } cases[] = {
      {"Save project", CmdSaveProject, "projects/run"},
      {"Save project as, over the project", CmdSaveProjectAs, "projects/run"},
      {"Save project as, a new project", CmdSaveProjectAs, "projects/other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAllWindows();
    driver::ClearRecords();
    fs::remove_all(folder_->Path("projects"));
    fs::copy(folder_->Path("pristine"), folder_->Path("projects"), fs::copy_options::recursive);
    Open("projects/run.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    WriteSpectrumFile("inbox/n1s.vms", "N", 45);
    const int w = Import("inbox/n1s.vms");
    ASSERT_EQ(w, 3);
    const Spectrum imported = SpectrumOf(w);
    fs::remove(folder_->Path("inbox/n1s.vms"));

    const std::string project = std::string(c.project) + ".svr";
    if (c.command == CmdSaveProjectAs) script::AnswerFile(Program(project));
    script::AnswerMessage(1);
    driver::ChooseMenu(c.command);
    ASSERT_EQ(plat::MessagesShown().size(), 1u);
    EXPECT_EQ(plat::MessagesShown()[0].text, FileMissingText(Program("inbox/n1s.vms")));
    EXPECT_EQ(G.ProjectPath, Program(project));

    const std::string lacking = Program(std::string(c.project) + "/n1s.vms");
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round == 1 ? "opened after the save" : "saved and opened again");
      CloseAllWindows();
      driver::ClearRecords();
      EXPECT_EQ(OpenAnswering(project, 1), std::vector<std::string>{FileMissingText(lacking)});
      ASSERT_EQ(OpenWindowCount(), 3);
      EXPECT_EQ(Win[1].SpectrumHeader.Name, "C1s");
      EXPECT_EQ(Win[2].SpectrumHeader.Name, "O1s");
      EXPECT_EQ(SpectrumOf(3), imported);
      EXPECT_EQ(Win[3].SourcePath, lacking);
      EXPECT_TRUE(plat::FileExists(Win[1].SourcePath));
      EXPECT_TRUE(plat::FileExists(Win[2].SourcePath));
      EXPECT_EQ(G.ProjectPath, Program(project));
      // Revert needs the measured values again: it says they are missing
      // and keeps what the window holds.
      driver::FocusWindow(3);
      script::AnswerMessage(1, G.LabelTexts[72]);
      driver::ChooseMenu(CmdRevertSpectrum);
      EXPECT_EQ(SpectrumOf(3), imported);
      // The next save names the copy it still lacks, and writes the project.
      script::AnswerMessage(1);
      driver::ChooseMenu(CmdSaveProject);
      ASSERT_FALSE(plat::MessagesShown().empty());
      EXPECT_EQ(plat::MessagesShown().back().text, FileMissingText(lacking));
    }
  }
}

// Two sources of one name from different folders, one of them deleted: the
// window whose file went away never reads the other window's copy, in the
// project saved or after it is opened again.
TEST_F(ProjectSessions, ASourceDeletedBesideOneOfTheSameNameNeverReadsTheOther) {
  WriteSpectrumFile("data/a/c1s.vms", "C", 41);
  WriteSpectrumFile("data/b/c1s.vms", "O", 45);
  Import("data/a/c1s.vms");
  Import("data/b/c1s.vms");
  const Spectrum second = SpectrumOf(2);
  fs::remove(folder_->Path("data/b/c1s.vms"));
  script::AnswerFile(Program("projects/p.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdSaveProjectAs);
  ASSERT_EQ(plat::MessagesShown().size(), 1u);
  EXPECT_EQ(plat::MessagesShown()[0].text, FileMissingText(Program("data/b/c1s.vms")));
  EXPECT_EQ(Win[1].SourcePath, Program("projects/p/c1s.vms"));
  EXPECT_EQ(Win[2].SourcePath, Program("data/b/c1s.vms")) << "the window keeps the path of its file";

  CloseAllWindows();
  const std::vector<std::string> said = OpenAnswering("projects/p.svr", 1);
  ASSERT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(said, std::vector<std::string>{FileMissingText(Win[2].SourcePath)});
  EXPECT_NE(Win[2].SourcePath, Win[1].SourcePath);
  EXPECT_FALSE(plat::FileExists(Win[2].SourcePath));
  EXPECT_EQ(FolderOfPath(Win[2].SourcePath), Program("projects/p"));
  // Revert does not give it the other window's spectrum.
  driver::FocusWindow(2);
  script::AnswerMessage(1, G.LabelTexts[72]);
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_EQ(SpectrumOf(2), second);
}

// A copy gone from the copy folder (removed by hand, a folder copied in
// part): Open makes every window, the one without its copy too, with its
// fit and errors, and names the copy that is missing. Saved again, the
// project file is what it was.
TEST_F(ProjectSessions, ACopyGoneFromTheCopyFolderLeavesEveryWindowOpen) {
  const std::string sample = testsupport::SamplesDir() + "/vamas/five-regions.vms";
  if (!plat::FileExists(plat::ProgramPath(sample))) GTEST_SKIP() << "sample files not found";
  folder_->Write("data/five-regions.vms", testsupport::ReadFile(sample));
  ASSERT_EQ(ImportVamasBlock(Program("data/five-regions.vms"), 3), 1);  // C 1s
  shelltest::FitThreePeaksWithErrors();
  ASSERT_EQ(Win[1].HasFit, 1);
  ASSERT_EQ(Win[1].ErrorTableValid, 1);
  WriteSpectrumFile("data/o1s.vms", "O");
  Import("data/o1s.vms");
  Save("projects/fit.svr");
  const std::vector<std::string> saved = Lines("projects/fit.svr");
  const WindowRecord fitted = Win[1];
  CloseAllWindows();
  driver::ClearRecords();

  folder_->Remove("projects/fit/five-regions.vms");
  const std::string lacking = Program("projects/fit/five-regions.vms");
  EXPECT_EQ(OpenAnswering("projects/fit.svr", 1), std::vector<std::string>{FileMissingText(lacking)});
  ASSERT_EQ(OpenWindows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Win[1].SourcePath, lacking);
  EXPECT_EQ(Win[1].HasFit, 1);
  EXPECT_EQ(Win[1].PeakCount, 3);
  EXPECT_EQ(Win[1].ParameterValue, fitted.ParameterValue);
  EXPECT_EQ(Win[1].ErrorTableValid, 1);
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "O1s");
  EXPECT_EQ(G.ProjectPath, Program("projects/fit.svr"));

  script::AnswerMessage(1);
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_EQ(plat::MessagesShown().back().text, FileMissingText(lacking));
  EXPECT_EQ(Lines("projects/fit.svr"), saved);
}

// ---- A window table too full for the project ----

// With 96 windows open (a project of their own), a project of five windows
// finds four free ones: the load stops with message 1. The current project
// stays the one of the 96 windows, so that Save project writes all 100 there
// and the project of five keeps its file and every copy; opened into free
// windows, it gives all five.
TEST_F(ProjectSessions, AProjectOpenedInPartIsNeverCutDown) {
  WriteSpectrumFile("data/c1s.vms");
  for (int k = 1; k <= 5; ++k) Import("data/c1s.vms");
  Save("projects/five.svr");
  CloseAllWindows();
  const std::string five = folder_->Read("projects/five.svr");
  const std::set<std::string> copies = FolderEntries(folder_->Path("projects/five"));

  // 96 windows from one file of 96 blocks.
  importtest::FileSpec file;
  file.blocks.clear();
  for (int b = 0; b < 96; ++b) {
    importtest::BlockSpec block;
    block.id = "b" + std::to_string(b + 1);
    block.values = {100.0 + b, 200, 300, 250, 120};
    file.blocks.push_back(block);
  }
  folder_->Write("data/many.vms", importtest::MakeVamas(file));
  auto importMany = [&] {
    std::vector<int> all(96);
    for (int b = 0; b < 96; ++b) all[static_cast<std::size_t>(b)] = b;
    script::AnswerFile(Program("data/many.vms"));
    script::SelectItems("lib21", -1, all);
    script::Click("cmdOk21");
    driver::ChooseMenu(CmdImportVamas);
    ASSERT_EQ(OpenWindowCount(), 96);
  };
  auto openFiveInPart = [&] {
    script::AnswerFile(Program("projects/five.svr"));
    script::AnswerMessage(1, "No free window");
    driver::ChooseMenu(CmdOpenProject);
    EXPECT_EQ(OpenWindowCount(), kMaxWindows);
  };

  // The 96 windows are a project of their own: Save project writes there.
  importMany();
  Save("projects/many.svr");
  openFiveInPart();
  EXPECT_EQ(G.ProjectPath, Program("projects/many.svr")) << "the project loaded in part is not current";
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(folder_->Read("projects/five.svr") == five) << "the project of five is not written";
  EXPECT_EQ(FolderEntries(folder_->Path("projects/five")), copies);
  EXPECT_EQ(Lines("projects/many.svr").front(), " 100");

  // No project was current: Save project asks where to save.
  CloseAllWindows();
  importMany();
  ASSERT_TRUE(G.ProjectPath.empty());
  openFiveInPart();
  EXPECT_TRUE(G.ProjectPath.empty());
  script::CancelFile();
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(folder_->Read("projects/five.svr") == five) << "the project of five is not written";
  EXPECT_EQ(FolderEntries(folder_->Path("projects/five")), copies);

  CloseAllWindows();
  Open("projects/five.svr");
  EXPECT_EQ(OpenWindowCount(), 5);
}

}  // namespace
}  // namespace projecttest
