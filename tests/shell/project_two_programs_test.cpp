// Two programs on one project: both open it, and each saves it through the
// File menu, one after the other and at the same moment. A child process
// (this test program started again) is the second program. Whatever the
// order, no save removes a copy that the other program's project file
// names, a save that finds the project changed by the other program says
// so, and the project opens afterwards with every window it holds.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "two_programs_fixture.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;
using testsupport::Variable;

constexpr const char* kChildTest = "ProjectTwoPrograms.DISABLED_ChildSavesTheProjectToo";

class ProjectTwoPrograms : public ProjectTest {
 protected:
  // The project both programs open (two spectra; the other program's
  // spectrum beside it), open here; then the other program started on
  // `scenario` and waited for until it leaves `marker`.
  void OpenProjectAndStartOther(const std::string& scenario, const std::string& marker) {
    WriteSpectrumFile("data/c1s.vms", "C");
    WriteSpectrumFile("data/o1s.vms", "O");
    WriteSpectrumFile("data/n1s.vms", "N");
    Import("data/c1s.vms");
    Import("data/o1s.vms");
    Save("projects/run.svr");
    CloseAllWindows();
    Open("projects/run.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    other_ = testsupport::StartTestInChild(
        kChildTest, {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", scenario}}, Output());
    ASSERT_GT(other_, 0);
    ASSERT_TRUE(AwaitFile(Marker(marker))) << testsupport::WaitForChild(other_, Output()).output;
  }

  // Lets the other program go on after this one saved, and waits for its end.
  void OtherProgramEnds() {
    Mark(Marker("this-saved"));
    const testsupport::ChildResult child = testsupport::WaitForChild(other_, Output());
    EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  }

  std::string Output() const { return folder_->Path("child-output.txt"); }
  std::string Marker(const std::string& name) const { return folder_->Path(name); }

  // The project opened by this program afresh: every window it holds, each
  // reading its copy, and nothing said.
  std::set<std::string> OpenedAfresh() {
    driver::SetScriptRefill(nullptr);
    OpenAfreshWithoutAMessage("projects/run.svr");
    std::set<std::string> names;
    for (int w = 1; w <= kMaxWindows; ++w) {
      if (!Win[w].WindowOpen) continue;
      names.insert(Win[w].SpectrumHeader.Name);
      EXPECT_TRUE(plat::FileExists(Win[w].SourcePath)) << Win[w].SourcePath;
    }
    return names;
  }

  pid_t other_ = 0;
};

// One after the other: the other program imports a spectrum and saves; this
// one saves what it opened; the other saves again. Neither save removes a
// copy the other's file named, both later saves say that the project was
// changed meanwhile, and the project opens with the other program's three
// windows, the last saved.
TEST_F(ProjectTwoPrograms, SavesOneAfterTheOtherKeepEveryCopy) {
  OpenProjectAndStartOther("one after the other", "other-saved");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(SaidOnly(SaveSaying(), kChangedElsewhere));
  EXPECT_TRUE(folder_->Exists("projects/run/n1s.vms")) << "the other program's copy is kept";
  OtherProgramEnds();
  EXPECT_EQ(OpenedAfresh(), (std::set<std::string>{"C1s", "O1s", "N1s"}));
}

// At the same moment: the other program's save stops just before it puts
// its project file in place, its new copy already there, while this
// program saves. This save waits for the other to end, then finds the
// project changed and keeps the other's copy; the project opens with this
// program's windows.
TEST_F(ProjectTwoPrograms, SavesAtTheSameMomentWaitForEachOther) {
  OpenProjectAndStartOther("at the same moment", "other-paused");
  if (HasFatalFailure()) return;
  // This save finds the folder locked: it lets the other go on, and waits
  // for it here as long as the other takes (a busy machine may take long).
  bool waited = false;
  plat::SetLockWaitHook([&](const std::string&) {
    waited = true;
    Mark(Marker("this-waits"));
    EXPECT_TRUE(AwaitFile(Marker("other-done")));
    return true;
  });
  const std::vector<std::string> said = SaveSaying();
  plat::SetLockWaitHook({});
  EXPECT_TRUE(waited) << "this save waited for the other";
  EXPECT_TRUE(SaidOnly(said, kChangedElsewhere));
  OtherProgramEnds();
  EXPECT_TRUE(folder_->Exists("projects/run/n1s.vms")) << "the other program's copy is kept";
  EXPECT_EQ(OpenedAfresh(), (std::set<std::string>{"C1s", "O1s"}));
}

// While the other program saves, a save or an open that cannot wait for it
// (the wait given up at once here, as after kFolderLockWaitSeconds) says
// that the project is being saved and changes nothing.
TEST_F(ProjectTwoPrograms, ASaveOrOpenThatCannotWaitChangesNothing) {
  OpenProjectAndStartOther("at the same moment", "other-paused");
  if (HasFatalFailure()) return;
  plat::SetLockWaitHook([](const std::string&) { return false; });
  const std::string busy = std::string(kBusy) + ". Try again when it has finished.\r" +
                           plat::ShownPath(Program("projects/run.svr"));
  const auto before = Contents(folder_->Root(), {"child-output.txt"});
  const std::string project = G.ProjectPath;
  const std::string source = Win[1].SourcePath;
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdSaveProject);
  script::AnswerFile(Program("projects/run.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdOpenProject);
  plat::SetLockWaitHook({});
  EXPECT_EQ(MessagesSince(0), (std::vector<std::string>{busy, busy}));
  EXPECT_EQ(Changes(before, Contents(folder_->Root(), {"child-output.txt"})), "");
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(G.ProjectPath, project);
  EXPECT_EQ(Win[1].SourcePath, source);
  OtherProgramEnds();
  EXPECT_EQ(OpenedAfresh(), (std::set<std::string>{"C1s", "O1s", "N1s"}));
}

// Many saves from both sides, unordered: the project opens after them.
TEST_F(ProjectTwoPrograms, ManySavesFromBothSidesLeaveAProjectThatOpens) {
  OpenProjectAndStartOther("many", "other-ready");
  if (HasFatalFailure()) return;
  AnswerEveryMessage();
  for (int k = 0; k < SavesOfEachSide(); ++k) {
    driver::ChooseMenu(CmdSaveProject);
    ASSERT_EQ(UnexpectedWhileBothSave(), "") << "save " << k;
    driver::ClearRecords();
  }
  OtherProgramEnds();
  const std::set<std::string> names = OpenedAfresh();
  EXPECT_TRUE(names == (std::set<std::string>{"C1s", "O1s"}) || names == (std::set<std::string>{"C1s", "O1s", "N1s"}));
}

// The other program: opens the project, imports its own spectrum and saves
// as the scenario says. The project lies in $SORVAN_TEST_ROOT/projects.
TEST_F(ProjectTwoPrograms, DISABLED_ChildSavesTheProjectToo) {
  const std::string root = Variable("SORVAN_TEST_ROOT");
  const std::string scenario = Variable("SORVAN_TEST_SCENARIO");
  ASSERT_FALSE(root.empty());
  auto at = [&](const std::string& relative) { return plat::ProgramPath(root + "/" + relative); };
  auto marker = [&](const std::string& name) { return root + "/" + name; };
  script::AnswerFile(at("projects/run.svr"));
  driver::ChooseMenu(CmdOpenProject);
  ASSERT_EQ(OpenWindowCount(), 2);
  ImportVamasBlock(at("data/n1s.vms"), 0);
  ASSERT_EQ(OpenWindowCount(), 3);

  if (scenario == "one after the other") {
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{}) << "nothing changed the project meanwhile";
    Mark(marker("other-saved"));
    ASSERT_TRUE(AwaitFile(marker("this-saved")));
    EXPECT_TRUE(SaidOnly(SaveSaying(), kChangedElsewhere));
  } else if (scenario == "at the same moment") {
    // Held just before the project file is renamed into place, until the
    // other program waits for this save (or, not waiting, has saved).
    plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
      if (step == plat::FileStep::Rename && path == root + "/projects/run.svr") {
        Mark(marker("other-paused"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        while (!fs::exists(marker("this-waits")) && !fs::exists(marker("this-saved")) &&
               std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return 0;
    });
    const std::vector<std::string> said = SaveSaying();
    plat::SetFileStepHook({});
    Mark(marker("other-done"));
    EXPECT_EQ(said, std::vector<std::string>{});
    ASSERT_TRUE(AwaitFile(marker("this-saved")));
  } else {
    Mark(marker("other-ready"));
    AnswerEveryMessage();
    for (int k = 0; k < SavesOfEachSide(); ++k) {
      driver::ChooseMenu(CmdSaveProject);
      ASSERT_EQ(UnexpectedWhileBothSave(), "") << "save " << k;
      driver::ClearRecords();
    }
  }
}

}  // namespace
}  // namespace projecttest
