// A project file that cannot be read on while Open project makes its
// windows (the second reading, which takes each window's columns): the
// load makes nothing, the windows open before stay, the project that was
// current stays current, and one message names the file.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/line_reader.h"
#include "two_programs_fixture.h"

namespace projecttest {
namespace {

class ProjectLoadReadError : public ProjectTest {
 protected:
  void TearDown() override {
    plat::SetLineReadHook({});
    ProjectTest::TearDown();
  }

  // Open project of `relative` through the menu, every message answered:
  // what it said. A failure that escapes the command is reported (the
  // driver is not reset, which would close every window).
  std::vector<std::string> OpenSaying(const std::string& relative) {
    AnswerEveryMessage();
    const std::size_t shown = plat::MessagesShown().size();
    try {
      Open(relative);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "Open project let a failure escape: " << e.what();
    }
    return MessagesSince(shown);
  }
};

TEST_F(ProjectLoadReadError, AReadErrorWhileTheWindowsAreMadeLoadsNothing) {
  WriteSpectrumFile("data/C.vms", "C");
  WriteSpectrumFile("data/O.vms", "O");
  WriteSpectrumFile("data/N.vms", "N");
  // The project that fails: two windows, whose columns are read again as
  // each is made.
  Import("data/C.vms");
  Import("data/O.vms");
  Save("projects/full.svr");
  CloseAllWindows();
  // The project current when it is opened: one window.
  ASSERT_EQ(Import("data/N.vms"), 1);
  Save("projects/earlier.svr");
  ASSERT_EQ(G.ProjectPath, Program("projects/earlier.svr"));
  const std::string earlierSaved = folder_->Read("projects/earlier.svr");
  const std::string fullSaved = folder_->Read("projects/full.svr");
  const std::string earlierSource = Win[1].SourcePath;

  // The first reading reads the file through from its start; the second
  // goes back to each window's columns. Reading on beyond the first
  // window's columns (to the second window's, once the first window was
  // made) fails.
  const std::string fullNative = plat::NativePath(Program("projects/full.svr"));
  const std::uint64_t size = fullSaved.size();
  std::uint64_t firstColumns = 0;
  bool failed = false;
  plat::SetLineReadHook([&](const std::string& native, std::uint64_t offset) {
    if (native != fullNative || offset == 0 || offset >= size) return 0;
    if (firstColumns == 0) firstColumns = offset;
    if (offset <= firstColumns) return 0;
    failed = true;
    return EIO;
  });
  const std::vector<std::string> said = OpenSaying("projects/full.svr");
  plat::SetLineReadHook({});
  ASSERT_TRUE(failed) << "the second reading was not failed";

  // Only the earlier window is open, and nothing of the load is left.
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_TRUE(Win[1].WindowOpen);
  EXPECT_TRUE(plat::SpectrumWindowOpen(1));
  EXPECT_EQ(Win[1].SourcePath, earlierSource);
  for (int w = 2; w <= kMaxWindows; ++w) {
    EXPECT_FALSE(Win[w].WindowOpen) << "window " << w;
    EXPECT_FALSE(plat::SpectrumWindowOpen(w)) << "window " << w;
  }
  EXPECT_EQ(G.CurrentWindow, 1);
  EXPECT_EQ(G.ProjectPath, Program("projects/earlier.svr"));

  // One message, naming the file, the one a project file that cannot be
  // read at all gets.
  ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
  EXPECT_NE(said[0].find(plat::ShownPath(Program("projects/full.svr"))), std::string::npos) << said[0];
  plat::SetLineReadHook([&](const std::string& native, std::uint64_t) { return native == fullNative ? EIO : 0; });
  const std::vector<std::string> saidUnread = OpenSaying("projects/full.svr");
  plat::SetLineReadHook({});
  ASSERT_EQ(saidUnread.size(), 1u) << ::testing::PrintToString(saidUnread);
  EXPECT_EQ(said[0], saidUnread[0]);
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(G.ProjectPath, Program("projects/earlier.svr"));

  // Save project writes the earlier project again, its one window, and
  // leaves the file that failed as it was.
  const std::vector<std::string> savedSaid = SaveSaying(CmdSaveProject);
  EXPECT_TRUE(savedSaid.empty()) << ::testing::PrintToString(savedSaid);
  EXPECT_EQ(folder_->Read("projects/earlier.svr"), earlierSaved);
  EXPECT_EQ(folder_->Read("projects/full.svr"), fullSaved);

  // The failed file opens whole once it can be read.
  OpenAfreshWithoutAMessage("projects/full.svr");
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(G.ProjectPath, Program("projects/full.svr"));
}

}  // namespace
}  // namespace projecttest
