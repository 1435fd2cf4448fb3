// Programs that share a project's copy folder. Other programs are this test
// program started again (children): one or two open the project, close a
// window, save, Save as over it, are killed at each file step of their
// save, or save many times at once with this program. Whatever they do, no
// save removes a copy that a window of a running program reads, a copy
// nothing names or reads any longer goes at a later save, and the project
// opens afterwards with every window it holds. The copy folder's lock is
// taken on the folder itself: one swapped for a real link as the lock is
// taken refuses the save, and an Open keeps no lock while a box it shows
// stands open.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/reference_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "two_programs_fixture.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;
using testsupport::Variable;

constexpr const char* kChildTest = "ProjectSharedFolder.DISABLED_OtherProgram";
using Variables = std::vector<std::pair<std::string, std::string>>;

class ProjectSharedFolder : public ProjectTest {
 protected:
  // The project of two windows (C1s, O1s), saved with their sources, which
  // then went away (the copies are all that is left of them), and opened
  // again here. The other programs' own spectra lie beside it.
  void MakeProjectAndOpenIt() {
    for (const char* species : {"C", "O", "N", "S"})
      WriteSpectrumFile(std::string("data/") + species + ".vms", species);
    Import("data/C.vms");
    Import("data/O.vms");
    Save("projects/run.svr");
    fs::remove(folder_->Path("data/C.vms"));
    fs::remove(folder_->Path("data/O.vms"));
    CloseAllWindows();
    Open("projects/run.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    ASSERT_EQ(WindowsWithoutTheirSource(), "");
  }

  // Another program doing `scenario`, not waited for.
  pid_t Start(const std::string& scenario, const std::string& name, Variables more = {}) {
    more.insert(more.end(), {{"SORVAN_TEST_ROOT", folder_->Root()},
                             {"SORVAN_TEST_SCENARIO", scenario},
                             {"SORVAN_TEST_NAME", name}});
    return testsupport::StartTestInChild(kChildTest, more, Output(name));
  }
  void Ends(pid_t other, const std::string& name) {
    const testsupport::ChildResult child = testsupport::WaitForChild(other, Output(name));
    EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  }

  std::string Output(const std::string& name) const { return folder_->Path(name + "-output.txt"); }
  std::string Marker(const std::string& name) const { return folder_->Path(name); }

  // The project opened afresh: the species of its windows, each window
  // reading its copy, and nothing said.
  std::set<std::string> OpenedAfresh(const std::string& relative = "projects/run.svr") {
    driver::SetScriptRefill(nullptr);
    OpenAfreshWithoutAMessage(relative);
    std::set<std::string> names;
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) names.insert(Win[w].SpectrumHeader.Name);
    EXPECT_EQ(WindowsWithoutTheirSource(), "");
    return names;
  }

  // What the copy folder holds of a save's temporary files: nothing, once
  // no other program runs and this one saved. (Every copy stays, used or
  // not.)
  std::set<std::string> LeftBesideTheCopies(const std::string& copyFolder = "projects/run") {
    std::set<std::string> left;
    for (const std::string& name : FolderEntries(folder_->Path(copyFolder)))
      if (plat::HasTemporaryForm(name)) left.insert(name);
    return left;
  }

  // The other program does `scenario` once; then this one saves: it keeps
  // reading its copies and says only that the other changed the project.
  // Once the other program ended, the project opens whole, and the next
  // save leaves nothing the other program's save left.
  void SaveAfterTheOther(const std::string& scenario) {
    MakeProjectAndOpenIt();
    if (HasFatalFailure()) return;
    const pid_t other = Start(scenario, "other");
    ASSERT_GT(other, 0);
    ASSERT_TRUE(AwaitFile(Marker("other-saved"))) << testsupport::WaitForChild(other, Output("other")).output;
    EXPECT_TRUE(SaidOnly(SaveSaying(), kChangedElsewhere));
    EXPECT_EQ(WindowsWithoutTheirSource(), "");
    Mark(Marker("this-saved"));
    Ends(other, "other");
    EXPECT_EQ(OpenedAfresh(), (std::set<std::string>{"C1s", "O1s"}));
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_EQ(LeftBesideTheCopies(), std::set<std::string>{});
  }
};

// The other program closes the window of C1s and saves: the copy that this
// program's C1s window reads stays.
TEST_F(ProjectSharedFolder, APlainSaveAfterTheOtherClosedAWindowKeepsItsCopy) {
  SaveAfterTheOther("close and save");
}

// The other program, which never had the project, saves its own window
// over it with Save project as.
TEST_F(ProjectSharedFolder, SaveAsOverAProjectThatAnotherProgramHasOpenKeepsItsCopies) {
  SaveAfterTheOther("save as over it");
}

// The other program closes the window of C1s and saves, killed at one step
// of its save after the other; after each kill this program saves: its
// windows keep their copies, the save says at most that the project was
// changed, the project opens whole, and nothing the killed save left stays.
// The steps are shared out among kKillShares cases, run side by side.
constexpr int kKillShares = 3;
class ProjectSharedFolderKilled : public ProjectSharedFolder, public ::testing::WithParamInterface<int> {};

TEST_P(ProjectSharedFolderKilled, AKilledSaveOfTheOtherProgramTakesNoCopyThisOneReads) {
  MakeProjectAndOpenIt();
  if (HasFatalFailure()) return;
  CloseAllWindows();
  PutProjectFolderBack(folder_->Path("projects"), folder_->Path("pristine"));
  const std::string log = folder_->Path("steps.txt");
  auto killedAt = [&](int k) {
    PutProjectFolderBack(folder_->Path("pristine"), folder_->Path("projects"));
    std::remove(log.c_str());
    CloseAllWindows();
    Open("projects/run.svr");
    return testsupport::RunTestInChild(
        kChildTest,
        {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "close and save, killed"},
         {"SORVAN_TEST_KILL_AT", std::to_string(k)}, {"SORVAN_TEST_STEP_LOG", log}},
        Output("other"));
  };
  const testsupport::ChildResult whole = killedAt(0);
  ASSERT_TRUE(testsupport::ChildTestPassed(whole)) << whole.output;
  std::vector<std::string> steps;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) steps.push_back(line);
  ASSERT_GT(steps.size(), 3u);
  for (std::size_t k = GetParam() + 1; k <= steps.size(); k += kKillShares) {
    SCOPED_TRACE("the other program killed at " + steps[k - 1]);
    const testsupport::ChildResult killed = killedAt(static_cast<int>(k));
    EXPECT_EQ(killed.signal, SIGKILL) << killed.output;
    const std::vector<std::string> said = SaveSaying();
    EXPECT_TRUE(said.empty() || SaidOnly(said, kChangedElsewhere));
    EXPECT_EQ(WindowsWithoutTheirSource(), "");
    EXPECT_EQ(OpenedAfresh(), (std::set<std::string>{"C1s", "O1s"}));
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_EQ(LeftBesideTheCopies(), std::set<std::string>{});
    EXPECT_EQ(FolderEntries(folder_->Path("projects")), (std::set<std::string>{"run", "run.svr"}));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ProjectSharedFolderKilled, ::testing::Range(0, kKillShares),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Share" + std::to_string(info.param + 1);
                         });

// Three programs save one project many times at once, each of the other
// two after closing one window of it and importing a spectrum of its own;
// or two programs Save as one new name at once. No save says more than
// that the other changed the project or was saving, every window of every
// program keeps reading its copy, the project opens whole, and once the
// others ended a save leaves only the copies it names.
TEST_F(ProjectSharedFolder, ProgramsSavingAtOnceKeepEveryCopyTheirWindowsRead) {
  struct Case {
    const char* scenario;
    std::vector<Variables> others;
    const char* project;
  };
  const std::vector<Case> cases = {
      {"many saves", {{{"SORVAN_TEST_CLOSE", "1"}, {"SORVAN_TEST_IMPORT", "N"}},
                      {{"SORVAN_TEST_CLOSE", "2"}, {"SORVAN_TEST_IMPORT", "S"}}}, "projects/run.svr"},
      {"save as at once", {{{"SORVAN_TEST_IMPORT", "N"}}}, "projects/new.svr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    CloseAllWindows();
    fs::remove_all(folder_->Path("projects"));
    fs::remove(Marker("go"));
    MakeProjectAndOpenIt();
    if (HasFatalFailure()) return;
    std::vector<pid_t> others;
    for (std::size_t k = 0; k < c.others.size(); ++k) {
      const std::string name = "other" + std::to_string(k + 1);
      fs::remove(Marker(name + "-ready"));
      others.push_back(Start(c.scenario, name, c.others[k]));
      ASSERT_TRUE(AwaitFile(Marker(name + "-ready"))) << testsupport::WaitForChild(others.back(), Output(name)).output;
    }
    Mark(Marker("go"));
    AnswerEveryMessage();
    const bool saveAs = std::string(c.scenario) == "save as at once";
    for (int k = 0; k < SavesOfEachSide(10); ++k) {
      if (saveAs) script::AnswerFile(Program(c.project));
      driver::ChooseMenu(saveAs ? CmdSaveProjectAs : CmdSaveProject);
      ASSERT_EQ(UnexpectedWhileBothSave(), "") << "save " << k;
      ASSERT_EQ(WindowsWithoutTheirSource(), "") << "save " << k;
      driver::ClearRecords();
    }
    for (std::size_t k = 0; k < others.size(); ++k) Ends(others[k], "other" + std::to_string(k + 1));
    EXPECT_FALSE(OpenedAfresh(c.project).empty());
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    const std::string project = c.project;
    EXPECT_EQ(LeftBesideTheCopies(project.substr(0, project.size() - 4)), std::set<std::string>{});
  }
}

// The copy folder made by Save project as is swapped for a link to a
// folder of the user's just as the save takes its lock: the save refuses,
// naming the folder, and writes nothing anywhere.
TEST_F(ProjectSharedFolder, ACopyFolderSwappedForALinkAsTheLockIsTakenRefusesTheSave) {
  WriteSpectrumFile("data/C.vms", "C");
  Import("data/C.vms");
  fs::create_directories(folder_->Path("projects"));
  folder_->Write("elsewhere/C.vms", "the user's own file");
  const auto before = Contents(folder_->Root(), {"elsewhere"});
  const std::string copyFolder = folder_->Path("projects/new");
  plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
    if (step == plat::FileStep::Create && path == copyFolder)
      fs::create_directory_symlink(folder_->Path("elsewhere"), copyFolder);
    return 0;
  });
  const std::vector<std::string> said = SaveSaying(CmdSaveProjectAs, Program("projects/new.svr"));
  plat::SetFileStepHook({});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(plat::ShownPath(Program("projects/new"))), std::string::npos) << said[0];
  EXPECT_EQ(folder_->Read("elsewhere/C.vms"), "the user's own file");
  EXPECT_EQ(FolderEntries(folder_->Path("elsewhere")), std::set<std::string>{"C.vms"});
  EXPECT_FALSE(fs::exists(folder_->Path("projects/new.svr")));
  EXPECT_TRUE(G.ProjectPath.empty());
}

// The copy folder of a saved project is swapped for a link while the save
// waits for the lock (another program held it): the save refuses, naming
// the folder; neither the folder locked nor the link's target changes.
TEST_F(ProjectSharedFolder, ACopyFolderSwappedWhileTheSaveWaitsRefusesTheSave) {
  WriteSpectrumFile("data/C.vms", "C");
  Import("data/C.vms");
  Save("projects/run.svr");
  folder_->Write("elsewhere/C.vms", "the user's own file");
  WriteSpectrumFile("data/O.vms", "O");
  Import("data/O.vms");
  const std::string copyFolder = folder_->Path("projects/run");
  const int holder = ::open(copyFolder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  plat::SetLockWaitHook([&](const std::string&) {
    fs::rename(copyFolder, folder_->Path("projects/moved"));
    fs::create_directory_symlink(folder_->Path("elsewhere"), copyFolder);
    ::close(holder);
    return true;
  });
  const auto before = Contents(folder_->Root(), {"projects/run"});
  const auto locked = Contents(copyFolder);
  const std::vector<std::string> said = SaveSaying();
  plat::SetLockWaitHook({});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(plat::ShownPath(Program("projects/run"))), std::string::npos) << said[0];
  EXPECT_EQ(Changes(before, Contents(folder_->Root(), {"projects/run", "projects/moved"})), "");
  EXPECT_EQ(Changes(locked, Contents(folder_->Path("projects/moved"))), "");
}

// An Open that shows a box (a copy that no longer reads as a spectrum)
// keeps no lock while the box stands: another program saves the project
// meanwhile without waiting.
TEST_F(ProjectSharedFolder, AnOpenKeepsNoLockWhileItsBoxStandsOpen) {
  WriteSpectrumFile("data/C.vms", "C");
  WriteSpectrumFile("data/N.vms", "N");
  Import("data/C.vms");
  Save("projects/run.svr");
  CloseAllWindows();
  folder_->Write("projects/run/C.vms", "no spectrum\r\n");
  int boxes = 0;
  testsupport::ChildResult other;
  driver::SetScriptRefill([&](const std::string& kind, int) {
    if (kind != "message") return;
    if (++boxes == 1)
      other = testsupport::RunTestInChild(
          kChildTest, {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "save while a box stands"}},
          Output("other"));
    script::AnswerMessage(1);
  });
  Open("projects/run.svr");
  driver::SetScriptRefill(nullptr);
  EXPECT_GE(boxes, 1) << "the open showed a box";
  EXPECT_TRUE(testsupport::ChildTestPassed(other)) << other.output;
}

// The other program, as $SORVAN_TEST_SCENARIO says. The project lies in
// $SORVAN_TEST_ROOT/projects, its spectra in data/.
TEST_F(ProjectSharedFolder, DISABLED_OtherProgram) {
  const std::string root = Variable("SORVAN_TEST_ROOT");
  const std::string scenario = Variable("SORVAN_TEST_SCENARIO");
  const std::string name = Variable("SORVAN_TEST_NAME");
  ASSERT_FALSE(root.empty());
  auto at = [&](const std::string& relative) { return plat::ProgramPath(root + "/" + relative); };
  auto marker = [&](const std::string& m) { return root + "/" + m; };
  auto openProject = [&] {
    script::AnswerFile(at("projects/run.svr"));
    driver::ChooseMenu(CmdOpenProject);
    ASSERT_EQ(OpenWindowCount(), 2);
  };
  if (scenario == "close and save") {
    openProject();
    driver::CloseWindow(1);
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    Mark(marker("other-saved"));
    ASSERT_TRUE(AwaitFile(marker("this-saved")));
  } else if (scenario == "save as over it") {
    ImportVamasBlock(at("data/N.vms"), 0);
    EXPECT_EQ(SaveSaying(CmdSaveProjectAs, at("projects/run.svr")), std::vector<std::string>{});
    Mark(marker("other-saved"));
    ASSERT_TRUE(AwaitFile(marker("this-saved")));
  } else if (scenario == "close and save, killed") {
    openProject();
    driver::CloseWindow(1);
    const int killAt = std::atoi(Variable("SORVAN_TEST_KILL_AT").c_str());
    const std::string log = Variable("SORVAN_TEST_STEP_LOG");
    int count = 0;
    plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
      std::string relative = path.rfind(root, 0) == 0 ? path.substr(root.size() + 1) : path;
      if (relative.find(".~") != std::string::npos) relative = relative.substr(0, relative.find(".~")) + ".~tmp";
      std::ofstream(log, std::ios::app) << ++count << " " << plat::FileStepName(step) << " " << relative << "\n";
      if (count == killAt) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    plat::SetFileStepHook({});
  } else if (scenario == "many saves" || scenario == "save as at once") {
    const bool saveAs = scenario == "save as at once";
    if (!saveAs) openProject();
    const std::string close = Variable("SORVAN_TEST_CLOSE");
    if (!close.empty()) driver::CloseWindow(std::atoi(close.c_str()));
    ImportVamasBlock(at("data/" + Variable("SORVAN_TEST_IMPORT") + ".vms"), 0);
    Mark(marker(name + "-ready"));
    ASSERT_TRUE(AwaitFile(marker("go")));
    AnswerEveryMessage();
    for (int k = 0; k < SavesOfEachSide(10); ++k) {
      if (saveAs) script::AnswerFile(at("projects/new.svr"));
      driver::ChooseMenu(saveAs ? CmdSaveProjectAs : CmdSaveProject);
      ASSERT_EQ(UnexpectedWhileBothSave(), "") << "save " << k;
      ASSERT_EQ(WindowsWithoutTheirSource(), "") << "save " << k;
      driver::ClearRecords();
    }
  } else if (scenario == "save while a box stands") {
    // Saving waits for no one: a lock held makes the save say so at once.
    plat::SetLockWaitHook([](const std::string&) { return false; });
    ImportVamasBlock(at("data/N.vms"), 0);
    EXPECT_EQ(SaveSaying(CmdSaveProjectAs, at("projects/run.svr")), std::vector<std::string>{});
    plat::SetLockWaitHook({});
  } else {
    FAIL() << "no scenario " << scenario;
  }
}

}  // namespace
}  // namespace projecttest
