// What a project command says when a file or folder it needs is not what it
// should be: a link where a copy or the copy folder lies, a project folder
// gone while the project was open, a file that cannot be opened for want
// of descriptors. Each message names the place and says what is wrong with
// it, never that the data has an unexpected format.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "two_programs_fixture.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;

class ProjectMessages : public ProjectTest {
 protected:
  // Two windows (C1s, O1s) saved as projects/run.svr: they read the copies.
  void MakeProject() {
    WriteSpectrumFile("data/C.vms", "C");
    WriteSpectrumFile("data/O.vms", "O");
    Import("data/C.vms");
    Import("data/O.vms");
    Save("projects/run.svr");
    ASSERT_EQ(Win[1].SourcePath, Program("projects/run/C.vms"));
  }
  static bool Says(const std::vector<std::string>& said, const std::string& words, const std::string& shown) {
    return said.size() == 1 && said[0].find(words) != std::string::npos && said[0].find(shown) != std::string::npos;
  }
};

// A link put where a copy lies (to a file elsewhere), or where the copy
// folder of a new project will be: Save project (as) is refused with a
// message that names the place and says that it holds a link, and the
// project on the disk stays as it was.
TEST_F(ProjectMessages, ALinkWhereTheProjectKeepsACopyIsNamedAsALink) {
  struct Case {
    const char* name;
    const char* link;  // relative to the test's folder
    int command;
  };
  for (const Case& c : {Case{"a copy", "projects/run/C.vms", CmdSaveProject},
                        Case{"the copy folder", "other/run", CmdSaveProjectAs}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    fs::remove_all(folder_->Path("other"));
    MakeProject();
    folder_->Write("elsewhere/private.vms", folder_->Read("data/C.vms"));
    const std::string link = folder_->Path(c.link);
    fs::create_directories(fs::path(link).parent_path());
    fs::remove(link);
    fs::create_symlink(folder_->Path("elsewhere"), link);
    const std::string before = folder_->Read("projects/run.svr");
    const std::vector<std::string> said =
        SaveSaying(c.command, c.command == CmdSaveProjectAs ? Program("other/run.svr") : std::string());
    EXPECT_TRUE(Says(said, "holds a link", plat::ShownPath(Program(c.link)))) << ::testing::PrintToString(said);
    EXPECT_EQ(folder_->Read("projects/run.svr"), before);
    EXPECT_FALSE(folder_->Exists("other/run.svr"));
  }
}

// The project's copy folder, or the folder that holds the project, renamed
// while the project is open: Save project writes no project file (not at
// the old place, nor one naming copies it could not write) and says that
// the project's folder is gone, naming it. Save project as into a new place
// says the same: the copies cannot be had.
TEST_F(ProjectMessages, ASaveAfterTheProjectsFolderWentWritesNothing) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  for (const Case& c : {Case{"the copy folder renamed", "projects/run", "projects/run-old"},
                        Case{"the project's folder renamed", "projects", "moved"}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    fs::remove_all(folder_->Path("moved"));
    fs::remove_all(folder_->Path("new"));
    MakeProject();
    const std::string before = folder_->Read("projects/run.svr");
    fs::rename(folder_->Path(c.from), folder_->Path(c.to));
    const std::string gone = plat::ShownPath(Program("projects/run"));
    std::vector<std::string> said = SaveSaying();
    EXPECT_TRUE(Says(said, "folder of this project is gone", gone)) << ::testing::PrintToString(said);
    EXPECT_FALSE(folder_->Exists("projects/run"));
    if (std::string(c.from) == "projects")
      EXPECT_FALSE(folder_->Exists("projects"));
    else
      EXPECT_EQ(folder_->Read("projects/run.svr"), before);
    said = SaveSaying(CmdSaveProjectAs, Program("new/run.svr"));
    EXPECT_TRUE(Says(said, "folder of this project is gone", gone)) << ::testing::PrintToString(said);
    EXPECT_FALSE(folder_->Exists("new/run.svr"));
  }
}

// A project opened without its copy folder (received without it, or the
// folder removed before Open): the windows name their copies missing, and
// Save project and Save project as write the project with a new copy
// folder; the folder was never there, so it has not gone since.
TEST_F(ProjectMessages, AProjectOpenedWithoutItsCopyFolderIsSaved) {
  for (const int command : {CmdSaveProjectAs, CmdSaveProject}) {
    SCOPED_TRACE(command == CmdSaveProject ? "Save project" : "Save project as");
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    fs::remove_all(folder_->Path("new"));
    MakeProject();
    CloseAllWindows();
    fs::remove_all(folder_->Path("projects/run"));
    AnswerEveryMessage();
    Open("projects/run.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    const std::vector<std::string> said =
        SaveSaying(command, command == CmdSaveProjectAs ? Program("new/run.svr") : std::string());
    for (const std::string& m : said) EXPECT_EQ(m.find("gone"), std::string::npos) << m;
    EXPECT_TRUE(folder_->Exists(command == CmdSaveProjectAs ? "new/run.svr" : "projects/run.svr"));
    EXPECT_TRUE(folder_->Exists(command == CmdSaveProjectAs ? "new/run" : "projects/run"));
  }
}

// With no descriptor left to the program, File > Import of a good VAMAS
// file names the file and the system's reason; neither "unexpected data
// format" nor "does not exist". Once descriptors are free again, the same
// file imports. Every descriptor is taken for real where the build allows
// it; the sanitizers' own checks need descriptors (a pipe to probe memory),
// so there the file layer's open is failed as the system fails it.
TEST_F(ProjectMessages, AFileThatCannotBeOpenedForWantOfDescriptorsSaysSo) {
  WriteSpectrumFile("data/C.vms", "C");
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kTakeEveryDescriptor = false;
#else
  constexpr bool kTakeEveryDescriptor = true;
#endif
  for (const bool real : {false, true}) {
    if (real && !kTakeEveryDescriptor) continue;
    SCOPED_TRACE(real ? "every descriptor taken" : "the open failed as with no descriptor left");
    AnswerEveryMessage();
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program("data/C.vms"));
    if (real) {
      struct rlimit before {};
      ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
      struct rlimit low = before;
      low.rlim_cur = std::min<rlim_t>(before.rlim_cur, 1024);
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
      std::vector<int> taken;
      for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
      driver::ChooseMenu(CmdImportVamas);
      for (int fd : taken) ::close(fd);
      ::setrlimit(RLIMIT_NOFILE, &before);
    } else {
      plat::SetOpenForReadingHook([](const std::string&) { return EMFILE; });
      driver::ChooseMenu(CmdImportVamas);
      plat::SetOpenForReadingHook({});
    }
    const std::vector<std::string> said = MessagesSince(shown);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find(plat::ShownPath(Program("data/C.vms"))), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("could not be opened"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Too many open files"), std::string::npos) << said[0];
    EXPECT_EQ(OpenWindowCount(), 0);
  }
  driver::SetScriptRefill({});
  EXPECT_EQ(Import("data/C.vms"), 1);
  EXPECT_EQ(OpenWindowCount(), 1);
}

}  // namespace
}  // namespace projecttest
