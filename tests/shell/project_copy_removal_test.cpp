// What a save removes from a project's copy folder: only copies that saves
// of the project wrote, that no project file of that copy folder names, and
// that no running program reads, however its window came to read it. The
// other programs are this test program started again (children), some of
// them as other users or on disks that are full, read-only or out of
// inodes (small file systems mounted for the test).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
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
using Variables = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChildTest = "ProjectCopyRemoval.DISABLED_OtherProgram";

// The bytes this process has read so far (its count of bytes asked of
// read calls), which tells how much of a file a command read.
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  for (std::string word; io >> word;)
    if (word == "rchar:") {
      long long n = 0;
      io >> n;
      return n;
    }
  return -1;
}

class ProjectCopyRemoval : public ProjectTest {
 protected:
  // The project at `project` of two windows (C1s, O1s) whose sources went
  // away after the save: the copies are all that is left of them.
  void MakeProject(const std::string& project) {
    WriteSpectrumFile("data/C.vms", "C");
    WriteSpectrumFile("data/O.vms", "O");
    Import("data/C.vms");
    Import("data/O.vms");
    Save(project);
    fs::remove(folder_->Path("data/C.vms"));
    fs::remove(folder_->Path("data/O.vms"));
    CloseAllWindows();
  }

  // The window of species `species` ("C1s") closed.
  static void CloseWindowOf(const std::string& species) {
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen && Win[w].SpectrumHeader.Name == species) driver::CloseWindow(w);
  }

  // Another program doing `scenario`, not waited for.
  pid_t Start(const std::string& scenario, const std::string& name, Variables more = {},
              const std::vector<std::string>& prefix = {}) {
    more.insert(more.end(), {{"SORVAN_TEST_ROOT", folder_->Root()},
                             {"SORVAN_TEST_SCENARIO", scenario},
                             {"SORVAN_TEST_NAME", name}});
    return testsupport::StartTestInChild(kChildTest, more, Output(name), prefix);
  }
  testsupport::ChildResult Ends(pid_t other, const std::string& name) {
    return testsupport::WaitForChild(other, Output(name));
  }
  // Waits until the other program marks `marker`; false when it ended
  // before (it failed).
  bool AwaitMark(pid_t other, const std::string& marker) const {
    while (!fs::exists(Marker(marker))) {
      if (::waitpid(other, nullptr, WNOHANG) != 0) return fs::exists(Marker(marker));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::string Output(const std::string& name) const { return folder_->Path(name + "-output.txt"); }
  std::string Marker(const std::string& name) const { return folder_->Path(name); }
};

// ---- Files the user put into the copy folder's place ----

// The folder run4 holds the user's own x.vms and y.vms; a block of each is
// loaded and the project saved as run4.svr beside it (its copy folder is
// run4 itself), directly or after a save elsewhere; the x window is closed
// and the project saved again, twice. The user's files stay, read-only or
// not.
TEST_F(ProjectCopyRemoval, TheUsersOwnFilesInTheCopyFolderStay) {
  struct Case {
    const char* name;
    bool savedElsewhereFirst;
    bool readOnly;
  };
  for (const Case& c : {Case{"saved there at once", false, false}, Case{"read-only originals", false, true},
                        Case{"saved elsewhere first", true, false}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    fs::remove_all(folder_->Path("run4"));
    fs::remove_all(folder_->Path("elsewhere"));
    fs::remove(folder_->Path("run4.svr"));
    G.ProjectPath.clear();
    WriteSpectrumFile("run4/x.vms", "C");
    WriteSpectrumFile("run4/y.vms", "O");
    const std::string x = folder_->Read("run4/x.vms");
    const std::string y = folder_->Read("run4/y.vms");
    if (c.readOnly)
      for (const char* f : {"run4/x.vms", "run4/y.vms"}) fs::permissions(folder_->Path(f), fs::perms::owner_read);
    Import("run4/x.vms");
    Import("run4/y.vms");
    if (c.savedElsewhereFirst) Save("elsewhere/p.svr");
    Save("run4.svr");
    CloseWindowOf("C1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    ASSERT_TRUE(folder_->Exists("run4/x.vms"));
    ASSERT_TRUE(folder_->Exists("run4/y.vms"));
    EXPECT_EQ(folder_->Read("run4/x.vms"), x);
    EXPECT_EQ(folder_->Read("run4/y.vms"), y);
  }
}

// ---- Another program reads a copy ----

// This program opened the project; another program comes to read the copy
// of C1s (or O1s) by `scenario` and keeps only that window on it; this
// program closes its window of that species and saves: the copy stays, and
// the other program's window still reads it.
TEST_F(ProjectCopyRemoval, ACopyAnotherProgramReadsStaysHoweverItsWindowCameToReadIt) {
  struct Case {
    const char* scenario;
    const char* closed;  // the species whose copy only the other program reads then
  };
  for (const Case& c : {Case{"load the copy", "C1s"}, Case{"paste after a save", "C1s"},
                        Case{"open file blocks after a save", "O1s"}}) {
    SCOPED_TRACE(c.scenario);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    fs::remove(Marker("other-ready"));
    fs::remove(Marker("saved"));
    MakeProject("projects/run.svr");
    Open("projects/run.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    const pid_t other = Start(c.scenario, "other");
    ASSERT_GT(other, 0);
    ASSERT_TRUE(AwaitMark(other, "other-ready")) << testsupport::ReadFile(Output("other"));
    CloseWindowOf(c.closed);
    const std::vector<std::string> said = SaveSaying();
    EXPECT_TRUE(said.empty() || SaidOnly(said, kChangedElsewhere));
    const std::string copy = std::string("projects/run/") + c.closed[0] + ".vms";
    EXPECT_TRUE(folder_->Exists(copy));
    Mark(Marker("saved"));
    const testsupport::ChildResult child = Ends(other, "other");
    EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  }
}

// A small file system of the test's own at `native`, mounted for as long
// as it lives (false Mounted() where this system lets no test mount one).
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& native) : path_(native) {
    fs::create_directories(native);
    mounted_ = ::mount("tmpfs", native.c_str(), "tmpfs", 0, "size=2m,nr_inodes=200,mode=0777") == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  bool ReadOnly(bool on) {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
  }
  // Fills the disk up with files of `bytes` each under filler/ until it
  // takes no more: large ones leave it without room, empty ones without
  // inodes.
  void Fill(std::size_t bytes) {
    fs::create_directories(path_ + "/filler");
    const std::string block(bytes, 'x');
    for (int k = 0;; ++k) {
      const std::string file = path_ + "/filler/" + std::to_string(k);
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) break;
      std::size_t written = 0;
      while (written < block.size()) {
        const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
      }
      ::close(fd);
      if (written < block.size()) break;
    }
  }
  void Empty() { fs::remove_all(path_ + "/filler"); }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_;
};

// Another program opened the project while its disk was full, read-only or
// out of inodes (it could write nothing there); once the disk is usable
// again, this program closes the window of C1s and saves: the copy that
// the other program's window reads stays.
TEST_F(ProjectCopyRemoval, AProgramThatOpenedTheProjectOnAnUnwritableDiskKeepsItsCopies) {
  SmallDisk disk(folder_->Path("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here: " << disk.Why();
  enum class State { Full, ReadOnly, NoInode };
  struct Case {
    const char* name;
    State state;
  };
  for (const Case& c : {Case{"full disk", State::Full}, Case{"read-only disk", State::ReadOnly},
                        Case{"no inode left", State::NoInode}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("disk/projects"));
    fs::remove(Marker("other-ready"));
    fs::remove(Marker("saved"));
    MakeProject("disk/projects/run.svr");
    if (c.state == State::ReadOnly)
      ASSERT_TRUE(disk.ReadOnly(true)) << std::strerror(errno);
    else
      disk.Fill(c.state == State::Full ? 1 << 20 : 0);
    const pid_t other = Start("open and read", "other", {{"SORVAN_TEST_PROJECT", "disk/projects/run.svr"}});
    ASSERT_GT(other, 0);
    const bool ready = AwaitMark(other, "other-ready");
    if (c.state == State::ReadOnly)
      ASSERT_TRUE(disk.ReadOnly(false)) << std::strerror(errno);
    else
      disk.Empty();
    ASSERT_TRUE(ready) << testsupport::ReadFile(Output("other"));
    Open("disk/projects/run.svr");
    CloseWindowOf("C1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_TRUE(folder_->Exists("disk/projects/run/C.vms"));
    Mark(Marker("saved"));
    const testsupport::ChildResult child = Ends(other, "other");
    EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  }
}

// Two users share the project folder: one opens the project with umask 077
// (or finds a folder of the other's, mode 0755, where an older program kept
// its registers of the copies it read), the other user closes the window
// of C1s and saves: the copy that the first user's window reads stays.
TEST_F(ProjectCopyRemoval, AnotherUsersWindowKeepsItsCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can run programs as other users";
  struct Case {
    const char* name;
    bool registerFolderOfTheSaver;
  };
  const std::vector<std::string> reader = {"setpriv", "--reuid=1000", "--regid=1000", "--clear-groups"};
  const std::vector<std::string> saver = {"setpriv", "--reuid=1001", "--regid=1001", "--clear-groups"};
  for (const Case& c : {Case{"umask 077", false}, Case{"a register folder the reader may not write", true}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("shared"));
    for (const char* m : {"other-ready", "saver-ready", "saved"}) fs::remove(Marker(m));
    MakeProject("shared/run.svr");
    // This program reads nothing of the project from now on: a project of
    // its own elsewhere.
    WriteSpectrumFile("data/N.vms", "N");
    Import("data/N.vms");
    Save("elsewhere/mine.svr");
    CloseAllWindows();
    // A folder the two users share, with a project file both may write.
    for (const std::string& f : {std::string(), std::string("shared"), std::string("shared/run")})
      fs::permissions(folder_->Path(f), fs::perms::all);
    fs::permissions(folder_->Path("shared/run.svr"), fs::perms::owner_read | fs::perms::owner_write |
                                                         fs::perms::group_read | fs::perms::group_write |
                                                         fs::perms::others_read | fs::perms::others_write);
    const std::string registers = folder_->Path("shared/run/.readers");
    fs::create_directory(registers);
    if (c.registerFolderOfTheSaver) {
      ASSERT_EQ(::chown(registers.c_str(), 1001, 1001), 0);
      fs::permissions(registers, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    } else {
      fs::permissions(registers, fs::perms::all);
    }
    const pid_t other = Start("open and read", "other",
                              {{"SORVAN_TEST_PROJECT", "shared/run.svr"}, {"SORVAN_TEST_UMASK", "077"}}, reader);
    ASSERT_GT(other, 0);
    ASSERT_TRUE(AwaitMark(other, "other-ready")) << testsupport::ReadFile(Output("other"));
    const testsupport::ChildResult saved =
        testsupport::RunTestInChild(kChildTest,
                                    {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "close and save"},
                                     {"SORVAN_TEST_PROJECT", "shared/run.svr"}},
                                    Output("saver"), saver);
    EXPECT_TRUE(testsupport::ChildTestPassed(saved)) << saved.output;
    EXPECT_TRUE(folder_->Exists("shared/run/C.vms"));
    Mark(Marker("saved"));
    const testsupport::ChildResult child = Ends(other, "other");
    EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  }
}

// ---- Project files that share a copy folder ----

// p.svr and p.bak (or p.SVR) have the copy folder p. Opened from the other
// file, the window of C1s closed and saved: the copy p.svr names stays, and
// p.svr opens whole. Once the other file is gone, a save of p.svr without
// that window clears the copy.
TEST_F(ProjectCopyRemoval, ACopyAnotherProjectFileOfTheFolderNamesStays) {
  for (const char* other : {"p.bak", "p.SVR"}) {
    SCOPED_TRACE(other);
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    MakeProject("projects/p.svr");
    fs::copy_file(folder_->Path("projects/p.svr"), folder_->Path(std::string("projects/") + other));
    Open(std::string("projects/") + other);
    CloseWindowOf("C1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_TRUE(folder_->Exists("projects/p/C.vms"));
    OpenAfreshWithoutAMessage("projects/p.svr");
    EXPECT_EQ(OpenWindowCount(), 2);
    EXPECT_EQ(WindowsWithoutTheirSource(), "");
    fs::remove(folder_->Path(std::string("projects/") + other));
    CloseWindowOf("C1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_TRUE(folder_->Exists("projects/p/C.vms"));
    EXPECT_TRUE(folder_->Exists("projects/p/O.vms"));
  }
}

// ---- What a save reads ----

// A list of the copies saves wrote (and the lists and registers older
// programs kept) grown far larger than a save writes, one of them held
// locked: a save reads none of it whole and removes nothing it lists.
TEST_F(ProjectCopyRemoval, AHugeListIsNotReadAndKeepsEveryCopy) {
  MakeProject("projects/run.svr");
  Open("projects/run.svr");
  const std::string copies = folder_->Path("projects/run");
  struct stat folder {};
  ASSERT_EQ(::stat(copies.c_str(), &folder), 0);
  constexpr off_t kHuge = 96 << 20;
  fs::create_directories(copies + "/.readers");
  const std::string older = "@folder " + std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino) +
                            "\r\nC.vms\r\n";
  if (!fs::exists(copies + "/.saved-copies")) std::ofstream(copies + "/.saved-copies") << older;
  std::ofstream(copies + "/.unfinished-save") << older;
  std::ofstream(copies + "/.readers/1-1") << "C.vms\n";
  for (const char* f : {"/.saved-copies", "/.unfinished-save", "/.readers/1-1"})
    ASSERT_EQ(::truncate((copies + f).c_str(), kHuge), 0);
  const int held = ::open((copies + "/.readers/1-1").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_SH), 0);
  CloseWindowOf("C1s");
  const long long before = BytesReadSoFar();
  EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
  const long long read = BytesReadSoFar() - before;
  ::close(held);
  EXPECT_LT(read, kHuge / 8) << "bytes read by the save";
  EXPECT_TRUE(folder_->Exists("projects/run/C.vms"));
  EXPECT_EQ(fs::file_size(copies + "/.saved-copies"), static_cast<std::uintmax_t>(kHuge));
}

// A save again of a project of long spectra takes the digest that tells
// its file from another program's from the bytes it writes: it reads far
// less than the file holds.
TEST_F(ProjectCopyRemoval, ASaveDoesNotReadTheProjectFileAgain) {
  for (const char* species : {"C", "O", "N"}) {
    WriteSpectrumFile(std::string("data/") + species + ".vms", species, 4000);
    Import(std::string("data/") + species + ".vms");
  }
  Save("projects/run.svr");
  const auto size = static_cast<long long>(fs::file_size(folder_->Path("projects/run.svr")));
  const long long before = BytesReadSoFar();
  EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
  EXPECT_LT(BytesReadSoFar() - before, size / 4) << "of a project file of " << size << " bytes";
  // A file merely touched holds what it held: no message.
  fs::last_write_time(folder_->Path("projects/run.svr"),
                      fs::last_write_time(folder_->Path("projects/run.svr")) + std::chrono::seconds(5));
  EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
}

// ---- A damaged copy ----

// A copy that no longer reads as a spectrum (text of another kind, cut
// short, empty): Open shows one box, naming the copy with what is wrong,
// and makes every window.
TEST_F(ProjectCopyRemoval, ADamagedCopyIsNamedInOneBox) {
  MakeProject("projects/run.svr");
  const std::string whole = folder_->Read("projects/run/O.vms");
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"no spectrum", "no spectrum\r\n"}, Case{"cut short", whole.substr(0, whole.size() / 2)},
                        Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    CloseAllWindows();
    folder_->Write("projects/run/O.vms", c.bytes);
    AnswerEveryMessage();
    const std::size_t shown = plat::MessagesShown().size();
    Open("projects/run.svr");
    const std::vector<std::string> said = MessagesSince(shown);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find(plat::ShownPath(Program("projects/run/O.vms"))), std::string::npos) << said[0];
    EXPECT_EQ(OpenWindowCount(), 2);
  }
}

// The other program, as $SORVAN_TEST_SCENARIO says. The project lies at
// $SORVAN_TEST_ROOT/$SORVAN_TEST_PROJECT (projects/run.svr when unset).
TEST_F(ProjectCopyRemoval, DISABLED_OtherProgram) {
  const std::string root = Variable("SORVAN_TEST_ROOT");
  const std::string scenario = Variable("SORVAN_TEST_SCENARIO");
  const std::string name = Variable("SORVAN_TEST_NAME");
  const std::string project = Variable("SORVAN_TEST_PROJECT").empty() ? "projects/run.svr"
                                                                       : Variable("SORVAN_TEST_PROJECT");
  ASSERT_FALSE(root.empty());
  if (!Variable("SORVAN_TEST_UMASK").empty()) ::umask(077);
  auto at = [&](const std::string& relative) { return plat::ProgramPath(root + "/" + relative); };
  auto marker = [&](const std::string& m) { return root + "/" + m; };
  auto openProject = [&] {
    AnswerEveryMessage();
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(at(project));
    driver::ChooseMenu(CmdOpenProject);
    ASSERT_EQ(MessagesSince(shown), std::vector<std::string>{});
    ASSERT_EQ(OpenWindowCount(), 2);
  };
  auto readyThenAwaitTheSave = [&] {
    ASSERT_EQ(WindowsWithoutTheirSource(), "");
    Mark(marker(name + "-ready"));
    ASSERT_TRUE(AwaitFile(marker("saved"), 120));
    EXPECT_EQ(WindowsWithoutTheirSource(), "");
  };
  if (scenario == "open and read") {
    openProject();
    readyThenAwaitTheSave();
  } else if (scenario == "close and save") {
    openProject();
    CloseWindowOf("C1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
  } else if (scenario == "load the copy") {
    ImportVamasBlock(at("projects/run/C.vms"), 0);
    ASSERT_EQ(OpenWindowCount(), 1);
    readyThenAwaitTheSave();
  } else if (scenario == "paste after a save") {
    // The window of C1s copied, closed, the project saved, then pasted:
    // only the pasted window reads the copy of C1s.
    openProject();
    int c = 0;
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen && Win[w].SpectrumHeader.Name == "C1s") c = w;
    ASSERT_GT(c, 0);
    G.SnapshotFilePath = at(name + "-snapshot.tmp");
    driver::FocusWindow(c);
    driver::ChooseMenu(CmdCopySpectrum);
    driver::CloseWindow(c);
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) driver::FocusWindow(w);
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    driver::ChooseMenu(CmdPasteSpectrum);
    ASSERT_EQ(OpenWindowCount(), 2);
    readyThenAwaitTheSave();
  } else if (scenario == "open file blocks after a save") {
    // The window of O1s (the file the store holds) closed, the project
    // saved, then its block opened again: only that window reads the copy.
    openProject();
    CloseWindowOf("O1s");
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    script::SelectItems("lib21", -1, {0});
    script::Click("cmdOk21");
    driver::ChooseMenu(CmdOpenFileBlocks);
    ASSERT_EQ(OpenWindowCount(), 2);
    readyThenAwaitTheSave();
  } else {
    FAIL() << "no scenario " << scenario;
  }
}

}  // namespace
}  // namespace projecttest
