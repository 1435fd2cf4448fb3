// A numbered set of more than a thousand files through the File menu: the
// project's check of the files a window reads walks the set as far as the
// reader reads it, so a link far down a received set refuses the project
// before anything is read, and a save copies every file the reader reads.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/menu_commands.h"
#include "platform/dialogs.h"
#include "project_fixture.h"
#include "support/named_pipe.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;

class ProjectNumberedSet : public ProjectTest {
 protected:
  // Files from..to of the set `stem`.n that hold their identification line
  // and no region (written directly: a thousand of them are no seed of the
  // fuzz corpora).
  void WriteEmptyMembers(const std::string& stem, int from, int to) const {
    for (int n = from; n <= to; ++n) std::ofstream(folder_->Path(stem + "." + std::to_string(n))) << "XPS\r\n";
  }
};

// A received copy folder whose numbered set runs on past a thousand files,
// the one after the thousandth being a link to a private file: Open project
// refuses it naming the place as a link, reads nothing and makes no window. (The check
// used to stop at the thousandth file while the reader read on, so the
// private file was read when the project opened.) A named pipe there ends
// the set as a missing file does, for the check and the reader alike: the
// project opens and the pipe is never opened.
TEST_F(ProjectNumberedSet, ALinkFarDownASetRefusesTheProject) {
  folder_->Write("private/run.2", NumberedFile("secret", 7, 8, 9));
  folder_->Write("data/run.1", NumberedFile("C 1s", 1, 2, 3));
  folder_->Write("data/run.2", NumberedFile("O 1s", 4, 5, 6));
  ImportNumbered("data/run.1");
  ASSERT_EQ(OpenWindowCount(), 2);
  Save("received/p.svr");
  ASSERT_EQ(FolderEntries(folder_->Path("received/p")), (std::set<std::string>{"run.1", "run.2"}));
  CloseAllWindows();
  WriteEmptyMembers("received/p/run", 3, 1000);
  const std::string far = folder_->Path("received/p/run.1001");
  fs::create_symlink("../../private/run.2", far);
  script::AnswerFile(Program("received/p.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdOpenProject);
  ASSERT_EQ(plat::MessagesShown().size(), 1u);
  EXPECT_EQ(plat::MessagesShown().back().text,
            kLinkRefusedWords + "\r" + plat::ShownPath(Program("received/p/run.1001")));
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(G.ProjectPath.empty());
  for (int h = 1; h <= 20; ++h) EXPECT_NE(ImportedHeader[h].Name, "secret_1001") << "the private file was read";
  fs::remove(far);
  driver::ClearRecords();
  {
    testsupport::NamedPipe pipe(far, NumberedFile("N 1s", 1, 1, 1));
    Open("received/p.svr");
    EXPECT_TRUE(plat::MessagesShown().empty());
    EXPECT_EQ(OpenWindowCount(), 2);
    driver::ChooseMenu(CmdRevertSpectrum);
    EXPECT_TRUE(plat::MessagesShown().empty());
    EXPECT_FALSE(pipe.Opened());
  }
  // With a plain file there, Revert reads the window's region again from
  // the whole set, that file too.
  CloseAllWindows();
  fs::remove(far);
  std::ofstream(far) << NumberedFile("N 1s", 1, 1, 1);
  Open("received/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 2);
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(ImportedHeader[HeaderIndexOfSpectrum(3)].Name, "N 1s_1001");
}

// A save copies every file of a set the reader reads, however many: a set
// of 1002 files goes into the copy folder whole. (It used to stop at the
// thousandth file, and the project then read fewer regions than the
// import.)
TEST_F(ProjectNumberedSet, ASaveCopiesTheWholeSet) {
  folder_->Write("data/run.1", NumberedFile("C 1s", 1, 2, 3));
  WriteEmptyMembers("data/run", 2, 1001);
  folder_->Write("data/run.1002", NumberedFile("O 1s", 4, 5, 6));
  ImportNumbered("data/run.1");
  ASSERT_EQ(OpenWindowCount(), 2);
  Save("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")).size(), 1002u);
  EXPECT_TRUE(folder_->Exists("projects/p/run.1002"));
  CloseAllWindows();
  Open("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "O 1s_1002");
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(SlotData[2](3, 1), 4);
}

}  // namespace
}  // namespace projecttest
