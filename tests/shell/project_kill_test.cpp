// A save over a project that is killed at any step leaves the old project or
// the new one, whole. A child process (this test program started again)
// opens or builds a project through the menus and saves it over the old one;
// the file layer's step hook kills it at one step of the save after the
// other: every temporary file made and synced, every rename and removal,
// every folder synced. After each kill the project is opened through the
// menu: it must be one of the two versions, its windows reading that
// version's sources. The next save then removes whatever the killed one left.
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/reference_files.h"
#include "platform/dialogs.h"
#include "project_fixture.h"
#include "support/child_process.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;
using testsupport::Variable;

constexpr const char* kChildTest = "ProjectKill.DISABLED_ChildSavesOverTheProject";

// What a loaded project shows, window by window: enough to tell two
// versions apart and to see one that mixes them.
struct LoadedWindow {
  std::string name;
  int points = 0;
  double columnSum = 0;  // the spectrum as the project file holds it
  std::string source;    // the bytes of the source the window reads again
  bool operator==(const LoadedWindow&) const = default;
};
using Version = std::vector<LoadedWindow>;

std::string Describe(const Version& v) {
  std::string s;
  for (const LoadedWindow& w : v)
    s += w.name + " (" + std::to_string(w.points) + " points, source of " + std::to_string(w.source.size()) +
         " bytes) ";
  return s;
}

class ProjectKill : public ProjectTest {
 protected:
  // File > Import > VAMAS of a file given by its program path.
  static void ImportFile(const std::string& programPath) { ImportVamasBlock(programPath, 0); }

  // Opens projects/run.svr through the menu and reads what it shows.
  Version OpenedVersion() {
    OpenAfreshWithoutAMessage("projects/run.svr");
    Version v;
    for (int w = 1; w <= kMaxWindows; ++w) {
      if (!Win[w].WindowOpen) continue;
      LoadedWindow l;
      l.name = Win[w].SpectrumHeader.Name;
      l.points = Win[w].SpectrumHeader.PointCount;
      for (int i = 1; i <= l.points; ++i) l.columnSum += SlotData[w](i, 1);
      l.source = testsupport::ReadFile(plat::NativePath(Win[w].SourcePath));
      v.push_back(l);
    }
    return v;
  }

  // Runs the child's save of `scenario`, killed at step `killAt` (0: never);
  // the steps it went through are logged in `log`.
  testsupport::ChildResult RunChild(const std::string& scenario, int killAt, const std::string& log) {
    std::remove(log.c_str());
    return testsupport::RunTestInChild(kChildTest,
                                       {{"SORVAN_TEST_ROOT", folder_->Root()},
                                        {"SORVAN_TEST_SCENARIO", scenario},
                                        {"SORVAN_TEST_KILL_AT", std::to_string(killAt)},
                                        {"SORVAN_TEST_STEP_LOG", log}},
                                       folder_->Path("child-output.txt"));
  }

  static std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  void RestoreOldProject() {
    CloseAllWindows();
    PutProjectFolderBack(folder_->Path("pristine"), folder_->Path("projects"));
  }

  // The old project (two spectra) and the new one the child's full save of
  // `scenario` makes; the steps that save goes through are left in `steps_`.
  void MakeBothVersions(const std::string& scenario) {
    WriteSpectrumFile("data/old/c1s.vms", "C", 41);
    WriteSpectrumFile("data/old/o1s.vms", "O", 41);
    WriteSpectrumFile("data/new/c1s.vms", "C", 45);
    WriteSpectrumFile("data/new/n1s.vms", "N", 41);
    Import("data/old/c1s.vms");
    Import("data/old/o1s.vms");
    Save("projects/run.svr");
    CloseAllWindows();
    PutProjectFolderBack(folder_->Path("projects"), folder_->Path("pristine"));
    oldVersion_ = OpenedVersion();
    ASSERT_EQ(oldVersion_.size(), 2u);

    RestoreOldProject();
    const testsupport::ChildResult full = RunChild(scenario, 0, LogPath());
    ASSERT_TRUE(testsupport::ChildTestPassed(full)) << full.output;
    steps_ = LogLines(LogPath());
    ASSERT_GT(steps_.size(), 3u);
    newVersion_ = OpenedVersion();
    ASSERT_EQ(newVersion_.size(), 2u);
    ASSERT_NE(newVersion_, oldVersion_);
  }

  // The child's save of `scenario` killed at step k (counted from 1) over the
  // old project; returns whether the project then opens as the old version
  // (else it must be the new one), and checks what the next save leaves.
  bool KillAt(const std::string& scenario, std::size_t k) {
    const std::string& step = steps_[k - 1];
    SCOPED_TRACE("killed at " + step);
    RestoreOldProject();
    const testsupport::ChildResult killed = RunChild(scenario, static_cast<int>(k), LogPath());
    EXPECT_EQ(killed.signal, SIGKILL) << killed.output;
    const Version v = OpenedVersion();
    const bool isOld = v == oldVersion_, isNew = v == newVersion_;
    EXPECT_TRUE(isOld || isNew) << "the folder mixes the versions: " << Describe(v);
    std::cout << "  " << step << ": " << (isOld ? "old" : isNew ? "new" : "MIXED") << "\n";
    // The next save leaves the project with the copies it names and the
    // old project's copies, and no temporary file of the killed save.
    driver::ChooseMenu(CmdSaveProject);
    const std::set<std::string> entries = FolderEntries(folder_->Path("projects/run"));
    for (int w = 1; w <= kMaxWindows; ++w) {
      if (Win[w].WindowOpen) {
        EXPECT_EQ(entries.count(FileNameOfPath(Win[w].SourcePath)), 1u) << Win[w].SourcePath;
      }
    }
    for (const char* old : {"c1s.vms", "o1s.vms"}) EXPECT_EQ(entries.count(old), 1u) << old << " is kept";
    for (const std::string& name : entries) EXPECT_FALSE(plat::HasTemporaryForm(name)) << name << " is left";
    EXPECT_EQ(FolderEntries(folder_->Path("projects")), (std::set<std::string>{"run", "run.svr"}))
        << "left beside the project file";
    return isOld;
  }

  std::string LogPath() { return folder_->Path("steps.txt"); }

  Version oldVersion_, newVersion_;
  std::vector<std::string> steps_;
};

// The kill points of one save are shared out among kKillShares cases, each
// killing the save at every kKillShares-th step from its own first one, so
// that every case is short and ctest runs them side by side.
constexpr int kKillShares = 6;

struct KillCase {
  const char* scenario;
  int share;  // 0 .. kKillShares - 1
};

class ProjectKillSteps : public ProjectKill, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ProjectKillSteps, KilledSaveLeavesTheOldOrTheNewProject) {
  const KillCase c = GetParam();
  MakeBothVersions(c.scenario);
  if (HasFatalFailure()) return;
  for (std::size_t k = c.share + 1; k <= steps_.size(); k += kKillShares) KillAt(c.scenario, k);
}

std::vector<KillCase> AllKillCases() {
  std::vector<KillCase> cases;
  for (const char* scenario : {"save as", "save"})
    for (int share = 0; share < kKillShares; ++share) cases.push_back({scenario, share});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ProjectKillSteps, ::testing::ValuesIn(AllKillCases()),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                           return std::string(info.param.scenario[4] == ' ' ? "SaveAs" : "Save") + "Share" +
                                  std::to_string(info.param.share + 1);
                         });

// The project changes from the old version to the new one at one step, the
// rename of the new project file over the old one: a kill just before it
// leaves the old project, a kill just after it the new one.
TEST_F(ProjectKill, TheProjectFileRenameIsTheStepFromOldToNew) {
  for (const char* scenario : {"save as", "save"}) {
    SCOPED_TRACE(scenario);
    CloseAllWindows();
    fs::remove_all(folder_->Path("projects"));
    fs::remove_all(folder_->Path("pristine"));
    MakeBothVersions(scenario);
    if (HasFatalFailure()) return;
    std::size_t rename = 0;
    for (std::size_t k = 1; k <= steps_.size(); ++k)
      if (steps_[k - 1].find(" rename projects/run.svr") != std::string::npos) rename = k;
    ASSERT_GT(rename, 0u) << "no rename of the project file among the steps";
    ASSERT_LT(rename, steps_.size());
    EXPECT_TRUE(KillAt(scenario, rename)) << "killed as the project file is renamed";
    EXPECT_FALSE(KillAt(scenario, rename + 1)) << "killed after the project file was renamed";
  }
}

// The child: the new version of the project, saved over the old one with the
// step hook armed. The old project lies in $SORVAN_TEST_ROOT/projects.
TEST_F(ProjectKill, DISABLED_ChildSavesOverTheProject) {
  const std::string root = Variable("SORVAN_TEST_ROOT");
  const std::string scenario = Variable("SORVAN_TEST_SCENARIO");
  ASSERT_FALSE(root.empty());
  auto at = [&](const std::string& relative) { return plat::ProgramPath(root + "/" + relative); };
  if (scenario == "save") {
    // The opened project loses one window and gains another.
    script::AnswerFile(at("projects/run.svr"));
    driver::ChooseMenu(CmdOpenProject);
    ASSERT_EQ(OpenWindowCount(), 2);
    driver::CloseWindow(2);
    ImportFile(at("data/new/n1s.vms"));
  } else {
    // Another session's spectra, one of them under a name the old project uses.
    ImportFile(at("data/new/c1s.vms"));
    ImportFile(at("data/new/n1s.vms"));
  }
  ASSERT_EQ(OpenWindowCount(), 2);

  const int killAt = std::atoi(Variable("SORVAN_TEST_KILL_AT").c_str());
  const std::string logPath = Variable("SORVAN_TEST_STEP_LOG");
  int count = 0;
  plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
    ++count;
    std::string relative = path.rfind(root, 0) == 0 ? path.substr(root.size() + 1) : path;
    // The temporary files' names hold the process number: not the same in two runs.
    if (relative.find(".~") != std::string::npos) relative = relative.substr(0, relative.find(".~")) + ".~tmp";
    std::ofstream(logPath, std::ios::app) << count << " " << plat::FileStepName(step) << " " << relative << "\n";
    if (count == killAt) ::kill(::getpid(), SIGKILL);
    return 0;
  });
  if (scenario == "save") {
    driver::ChooseMenu(CmdSaveProject);
  } else {
    script::AnswerFile(at("projects/run.svr"));
    driver::ChooseMenu(CmdSaveProjectAs);
  }
  plat::SetFileStepHook({});
  EXPECT_TRUE(plat::MessagesShown().empty());
}

}  // namespace
}  // namespace projecttest
