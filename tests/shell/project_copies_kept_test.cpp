// A save removes no file of a project's copy folder: a copy no project
// file names any longer stays, whoever reads it, however its window came to
// read it, whatever a list that older programs kept there says, and
// whatever the user put at its name. The program holds no lock on the files
// its windows read. The other programs are this test program started again
// (children), some of them as other users or on disks that are full,
// read-only or out of inodes (small file systems mounted for the test).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

constexpr const char* kChildTest = "ProjectCopiesKept.DISABLED_OtherProgram";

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

class ProjectCopiesKept : public ProjectTest {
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
TEST_F(ProjectCopiesKept, TheUsersOwnFilesInTheCopyFolderStay) {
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
TEST_F(ProjectCopiesKept, ACopyAnotherProgramReadsStaysHoweverItsWindowCameToReadIt) {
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
TEST_F(ProjectCopiesKept, AProgramThatOpenedTheProjectOnAnUnwritableDiskKeepsItsCopies) {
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
TEST_F(ProjectCopiesKept, AnotherUsersWindowKeepsItsCopy) {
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
// that window keeps the copy too.
TEST_F(ProjectCopiesKept, ACopyAnotherProjectFileOfTheFolderNamesStays) {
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

// The lists and registers older programs kept, grown far larger than they
// ever were, one of them held locked: a save reads none of them, leaves
// them as they are and removes nothing they list.
TEST_F(ProjectCopiesKept, AHugeListIsNotReadAndKeepsEveryCopy) {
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
  EXPECT_EQ(fs::file_size(copies + "/.readers/1-1"), static_cast<std::uintmax_t>(kHuge));
}

// A save again of a project of long spectra takes the digest that tells
// its file from another program's from the bytes it writes: it reads far
// less than the file holds.
TEST_F(ProjectCopiesKept, ASaveDoesNotReadTheProjectFileAgain) {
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
TEST_F(ProjectCopiesKept, ADamagedCopyIsNamedInOneBox) {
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

// ---- Lists that older programs kept ----

// The device and number of a native path, in the form of the first line of
// the list older programs kept in a copy folder.
std::string FolderMarkOf(const std::string& native) {
  struct stat folder {};
  ::stat(native.c_str(), &folder);
  return "@copies " + std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino);
}
std::string NumberOf(const std::string& native) {
  struct stat file {};
  ::stat(native.c_str(), &file);
  return std::to_string(file.st_ino);
}

// A list of copies in the form older programs kept, crafted to name files
// outside the copy folder ("..", "/" and "\" in the names) by their file
// numbers, in a copy folder of a saved project or in one prepared before
// the first Save project as into it: the save removes none of them, and
// leaves the list as it was.
TEST_F(ProjectCopiesKept, ACraftedListRemovesNothingItNames) {
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared before Save project as" : "after a save");
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    folder_->Write("projects/private1.txt", "mine 1");
    folder_->Write("projects/private2.txt", "mine 2");
    folder_->Write("projects/run/sub/inner1.txt", "inner 1");
    folder_->Write("projects/run/sub/inner2.txt", "inner 2");
    if (!prepared) {
      MakeProject("projects/run.svr");
      Open("projects/run.svr");
    }
    const std::string list = folder_->Path("projects/run/.saved-copies");
    const std::string crafted =
        FolderMarkOf(folder_->Path("projects/run")) + "\r\n" +
        NumberOf(folder_->Path("projects/private1.txt")) + " ../private1.txt\r\n" +
        NumberOf(folder_->Path("projects/private2.txt")) + " ..\\private2.txt\r\n" +
        NumberOf(folder_->Path("projects/run/sub/inner1.txt")) + " sub/inner1.txt\r\n" +
        NumberOf(folder_->Path("projects/run/sub/inner2.txt")) + " sub\\inner2.txt\r\n";
    std::ofstream(list, std::ios::binary | std::ios::trunc) << crafted;
    if (prepared) {
      WriteSpectrumFile("data/C.vms", "C");
      Import("data/C.vms");
      EXPECT_EQ(SaveSaying(CmdSaveProjectAs, Program("projects/run.svr")), std::vector<std::string>{});
    } else {
      CloseWindowOf("C1s");
    }
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_EQ(folder_->Read("projects/private1.txt"), "mine 1");
    EXPECT_EQ(folder_->Read("projects/private2.txt"), "mine 2");
    EXPECT_EQ(folder_->Read("projects/run/sub/inner1.txt"), "inner 1");
    EXPECT_EQ(folder_->Read("projects/run/sub/inner2.txt"), "inner 2");
    EXPECT_EQ(testsupport::ReadFile(list), crafted);
  }
}

// Two users share the project folder; the second appends a line to the
// list older programs kept there, naming by its number a private file of
// the first (mode 0600, in a folder the second cannot read); the first
// user opens the project, closes a window and saves: the private file
// stays.
TEST_F(ProjectCopiesKept, AnotherUsersLineInTheListRemovesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can run programs as other users";
  const std::vector<std::string> owner = {"setpriv", "--reuid=1000", "--regid=1000", "--clear-groups"};
  const std::vector<std::string> other = {"setpriv", "--reuid=1001", "--regid=1001", "--clear-groups"};
  MakeProject("shared/run.svr");
  for (const std::string& f : {std::string(), std::string("shared"), std::string("shared/run")})
    fs::permissions(folder_->Path(f), fs::perms::all);
  for (const char* f : {"shared/run.svr", "shared/run/C.vms", "shared/run/O.vms"})
    fs::permissions(folder_->Path(f), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  folder_->Write("home/private.txt", "the first user's");
  const std::string home = folder_->Path("home"), secret = folder_->Path("home/private.txt");
  ASSERT_EQ(::chown(home.c_str(), 1000, 1000), 0);
  ASSERT_EQ(::chown(secret.c_str(), 1000, 1000), 0);
  fs::permissions(home, fs::perms::owner_all);
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  const std::string line = NumberOf(secret) + " ../../home/private.txt";
  const testsupport::ChildResult appended = testsupport::RunTestInChild(
      kChildTest,
      {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "append to the list"},
       {"SORVAN_TEST_PROJECT", "shared/run.svr"}, {"SORVAN_TEST_LINE", line}},
      Output("appender"), other);
  ASSERT_TRUE(testsupport::ChildTestPassed(appended)) << appended.output;
  const testsupport::ChildResult saved = testsupport::RunTestInChild(
      kChildTest,
      {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "close and save"},
       {"SORVAN_TEST_PROJECT", "shared/run.svr"}},
      Output("saver"), owner);
  EXPECT_TRUE(testsupport::ChildTestPassed(saved)) << saved.output;
  EXPECT_EQ(folder_->Read("home/private.txt"), "the first user's");
  EXPECT_TRUE(folder_->Exists("shared/run/C.vms"));
}

// ---- What the user put at a copy's name ----

// A new measurement at the name of a copy, after the project was opened:
// copied over the copy in place (as cp does, keeping its file number), or
// a new file made there after the copy was deleted (which the disk often
// gives the old number again). The window of that copy closed and the
// project saved: the new measurement stays as it is.
TEST_F(ProjectCopiesKept, AMeasurementAtACopysNameStays) {
  WriteSpectrumFile("data/new.vms", "N");
  const std::string measurement = folder_->Read("data/new.vms");
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "copied over the copy" : "made after the copy was deleted");
    CloseAllWindows();
    G.ProjectPath.clear();
    fs::remove_all(folder_->Path("projects"));
    MakeProject("projects/run.svr");
    Open("projects/run.svr");
    const std::string copy = folder_->Path("projects/run/C.vms");
    const std::string number = NumberOf(copy);
    if (inPlace) {
      std::ofstream(copy, std::ios::binary | std::ios::trunc) << measurement;
      CloseWindowOf("C1s");
    } else {
      CloseWindowOf("C1s");
      fs::remove(copy);
      std::ofstream(copy, std::ios::binary) << measurement;
      // Where the disk gave the new file another number, a list of an
      // older program is told the new one, as the disk so often does.
      const std::string list = folder_->Path("projects/run/.saved-copies");
      if (fs::exists(list) && NumberOf(copy) != number) {
        std::string text = testsupport::ReadFile(list);
        const std::size_t at = text.find(number + " C.vms");
        if (at != std::string::npos) text.replace(at, number.size(), NumberOf(copy));
        std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
      }
    }
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    EXPECT_EQ(SaveSaying(), std::vector<std::string>{});
    ASSERT_TRUE(folder_->Exists("projects/run/C.vms"));
    EXPECT_TRUE(folder_->Read("projects/run/C.vms") == measurement);
  }
}

// ---- Commands whose page waits while another program saves ----

// File > Load of a copy of the project: while its block page waits for the
// user, another program opens the project, closes the window of that copy
// and saves. The block chosen then, the window reads the copy, which is
// still there; so does a later Open file blocks.
TEST_F(ProjectCopiesKept, ACopyLoadedWhileAnotherProgramSavesStays) {
  MakeProject("projects/run.svr");
  script::AnswerFile(Program("projects/run/C.vms"));
  script::Run([&] {
    const testsupport::ChildResult saved =
        testsupport::RunTestInChild(kChildTest,
                                    {{"SORVAN_TEST_ROOT", folder_->Root()}, {"SORVAN_TEST_SCENARIO", "close and save"}},
                                    Output("saver"));
    EXPECT_TRUE(testsupport::ChildTestPassed(saved)) << saved.output;
  }, "another program saves");
  script::SelectItems("lib21", -1, {0});
  script::Click("cmdOk21");
  AnswerEveryMessage();
  const std::size_t shown = plat::MessagesShown().size();
  driver::ChooseMenu(CmdImportVamas);
  EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{});
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_TRUE(folder_->Exists("projects/run/C.vms"));
  EXPECT_EQ(WindowsWithoutTheirSource(), "");
  script::SelectItems("lib21", -1, {0});
  script::Click("cmdOk21");
  driver::ChooseMenu(CmdOpenFileBlocks);
  EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{});
  EXPECT_EQ(OpenWindowCount(), 2);
}

// ---- What the files the windows read cost ----

// Under a limit of 256 open files, a numbered set of 400 files imported,
// then a good VAMAS file, then Save project as: each succeeds without a
// word, and the project opens whole. (No descriptor is held per file a
// window reads.)
TEST_F(ProjectCopiesKept, ALargeSetUnderALowLimitOfOpenFiles) {
  folder_->Write("data/run.1", NumberedFile("C 1s", 1, 2, 3));
  for (int n = 2; n <= 400; ++n) std::ofstream(folder_->Path("data/run." + std::to_string(n))) << "XPS\r\n";
  WriteSpectrumFile("data/O.vms", "O");
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  struct rlimit low = before;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  AnswerEveryMessage();
  const std::size_t shown = plat::MessagesShown().size();
  ImportNumbered("data/run.1");
  const int set = OpenWindowCount();
  Import("data/O.vms");
  const int windows = OpenWindowCount();
  script::AnswerFile(Program("projects/run.svr"));
  driver::ChooseMenu(CmdSaveProjectAs);
  const std::vector<std::string> said = MessagesSince(shown);
  const std::size_t copies = FolderEntries(folder_->Path("projects/run")).size();
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(set, 1);
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(copies, 401u);
  OpenAfreshWithoutAMessage("projects/run.svr");
  EXPECT_EQ(OpenWindowCount(), 2);
}

// Another process holds each of 50 copies with an exclusive lock (any user
// who can read a file can take one): Open project makes its window without
// a word, and later commands (a window closed, an import, Save project)
// run as on any files.
TEST_F(ProjectCopiesKept, CopiesLockedByAnotherProcessCostNothing) {
  folder_->Write("data/run.1", NumberedFile("C 1s", 1, 2, 3));
  for (int n = 2; n <= 50; ++n) std::ofstream(folder_->Path("data/run." + std::to_string(n))) << "XPS\r\n";
  ImportNumbered("data/run.1");
  Save("projects/run.svr");
  CloseAllWindows();
  std::vector<std::string> paths;
  for (int n = 1; n <= 50; ++n) paths.push_back(folder_->Path("projects/run/run." + std::to_string(n)));
  const std::string ready = Marker("locker-ready");
  const pid_t locker = ::fork();
  ASSERT_GE(locker, 0);
  if (locker == 0) {
    for (const std::string& path : paths) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    }
    ::close(::open(ready.c_str(), O_WRONLY | O_CREAT, 0644));
    for (;;) ::pause();
  }
  ASSERT_TRUE(AwaitMark(locker, "locker-ready"));
  AnswerEveryMessage();
  const std::size_t shown = plat::MessagesShown().size();
  Open("projects/run.svr");
  EXPECT_EQ(OpenWindowCount(), 1);
  WriteSpectrumFile("data/O.vms", "O");
  Import("data/O.vms");
  CloseWindowOf("O1s");
  driver::ChooseMenu(CmdSaveProject);
  ::kill(locker, SIGKILL);
  ::waitpid(locker, nullptr, 0);
  EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{});
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(WindowsWithoutTheirSource(), "");
}

// The other program, as $SORVAN_TEST_SCENARIO says. The project lies at
// $SORVAN_TEST_ROOT/$SORVAN_TEST_PROJECT (projects/run.svr when unset).
TEST_F(ProjectCopiesKept, DISABLED_OtherProgram) {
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
  } else if (scenario == "append to the list") {
    // A line added to the list an older program kept (made with its first
    // line when there is none).
    const std::string copies = root + "/" + project.substr(0, project.size() - 4);
    const std::string list = copies + "/.saved-copies";
    std::string text;
    if (fs::exists(list)) {
      text = testsupport::ReadFile(list);
    } else {
      struct stat folder {};
      ASSERT_EQ(::stat(copies.c_str(), &folder), 0);
      text = "@copies " + std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino) + "\r\n";
    }
    // Written beside it and renamed over it, as anyone who may write the
    // folder can.
    std::ofstream out(list + ".new", std::ios::binary | std::ios::trunc);
    out << text << Variable("SORVAN_TEST_LINE") << "\r\n";
    out.close();
    ASSERT_TRUE(out.good());
    fs::rename(list + ".new", list);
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
