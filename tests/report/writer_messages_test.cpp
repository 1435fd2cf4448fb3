// What the writing commands say when the disk refuses a file: the commands
// of Writers() (the spectrum and all-spectra tables, the window picture, a
// printout into a PDF file and the snapshot of the copy command) each show
// message 2 naming the file in the words of what failed (a write-protected
// disk or folder, a full disk, anything else), on a disk the file layer's
// step hook makes refuse and on a folder that really is read-only; and what
// an export killed in the middle leaves is gone after the next export of
// the same file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "report_fixture.h"
#include "support/child_process.h"

namespace {

using namespace sorvan;
using namespace reporttest;
namespace script = plat::script;
namespace fs = std::filesystem;
using testsupport::Variable;

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class WriterMessages : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    GiveFit(1, 2);
    UpdateMenuState(1);
  }
  // Runs `w` onto the file of that name in `folder` (native), its old
  // contents given; returns the text of the one message it shows.
  std::string RunRefused(const Writer& w, const std::string& folder) {
    const std::size_t shown = plat::MessagesShown().size();
    w.answers(plat::ProgramPath(folder + "/" + w.file));
    script::AnswerMessage(1);
    plat::driver::ChooseMenu(w.command);
    plat::SetPrintToPdf("");
    EXPECT_EQ(plat::MessagesShown().size(), shown + 1);
    return plat::MessagesShown().size() == shown + 1 ? plat::MessagesShown().back().text : std::string();
  }
};

// Each writer of Writers(), on a disk that refuses the file with each kind
// of failure, shows message 2 in the words of that failure, naming the
// file, and leaves the old file and nothing else. (The picture and the
// printouts used to say that the disk was full whatever had failed.)
TEST_F(WriterMessages, ListedWritersSayWhatFailed) {
  const struct {
    const char* what;
    int error;
    std::string words;
  } causes[] = {
      {"read-only disk", EROFS, G.MenuTexts[7]},
      {"no permission", EACCES, G.MenuTexts[7]},
      {"disk full", ENOSPC, G.CaptionTexts[11]},
      {"disk failure", EIO, G.LabelTexts[69]},
  };
  const std::string folder = fs::path(TempNative("x")).parent_path().string();
  for (const Writer& w : Writers()) {
    for (const auto& cause : causes) {
      SCOPED_TRACE(std::string(w.file) + ", " + cause.what);
      const std::string native = folder + "/" + w.file;
      testsupport::WriteFile(native, "the old file\r\n");
      const std::set<std::string> entries = Entries(folder);
      plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
        return step == plat::FileStep::Create && path.rfind(folder, 0) == 0 ? cause.error : 0;
      });
      const std::string text = RunRefused(w, folder);
      plat::SetFileStepHook({});
      EXPECT_EQ(text, cause.words + "\r" + plat::ShownPath(plat::ProgramPath(native)));
      EXPECT_EQ(G.CommandId, MessageNotWritten);
      EXPECT_EQ(testsupport::ReadFile(native), "the old file\r\n");
      EXPECT_EQ(Entries(folder), entries) << "nothing else is left";
    }
  }
}

// Without the language file's words for a failed write, the message still
// says what failed (it showed the file's name alone).
TEST_F(WriterMessages, AFailedWriteIsSaidWithoutTheLanguageFile) {
  G.LabelTexts[69] = "";
  const std::string folder = fs::path(TempNative("x")).parent_path().string();
  const std::vector<Writer> writers = Writers();
  const Writer& w = writers.front();
  const std::string native = folder + "/" + w.file;
  testsupport::WriteFile(native, "the old file\r\n");
  plat::SetFileStepHook([&](plat::FileStep step, const std::string& path) {
    return step == plat::FileStep::Create && path.rfind(folder, 0) == 0 ? EIO : 0;
  });
  const std::string text = RunRefused(w, folder);
  plat::SetFileStepHook({});
  EXPECT_EQ(text, "The file could not be written.\r" + plat::ShownPath(plat::ProgramPath(native)));
}

// A full disk stops a table export before it writes (too little free room
// for the table's estimate) or at any step of its writing: message 2 says
// so in the words of a full disk and names the table. (The check of the
// free room named no file.)
TEST_F(WriterMessages, AFullDiskNamesTheTable) {
  const std::string folder = fs::path(TempNative("x")).parent_path().string();
  const plat::FileStep steps[] = {plat::FileStep::Create, plat::FileStep::SyncFile, plat::FileStep::Rename};
  for (const Writer& w : Writers()) {
    if (w.command != CmdExportSpectrumTable && w.command != CmdExportAllSpectra) continue;
    const std::string native = folder + "/" + w.file;
    testsupport::WriteFile(native, "the old file\r\n");
    const std::string said = G.CaptionTexts[11] + "\r" + plat::ShownPath(plat::ProgramPath(native));
    {
      SCOPED_TRACE(std::string(w.file) + ", too little free room");
      plat::SetFreeDiskSpaceOverride(10);
      EXPECT_EQ(RunRefused(w, folder), said);
      plat::SetFreeDiskSpaceOverride(-1);
      EXPECT_EQ(testsupport::ReadFile(native), "the old file\r\n");
    }
    for (const plat::FileStep failing : steps) {
      SCOPED_TRACE(std::string(w.file) + ", disk full at " + plat::FileStepName(failing));
      plat::SetFileStepHook([&](plat::FileStep step, const std::string&) { return step == failing ? ENOSPC : 0; });
      const std::string text = RunRefused(w, folder);
      plat::SetFileStepHook({});
      EXPECT_EQ(text, said);
      EXPECT_EQ(testsupport::ReadFile(native), "the old file\r\n");
    }
  }
}

// The same on a folder that really is read-only: a child process mounts it
// read-only in a mount namespace of its own and runs every writer onto it.
TEST_F(WriterMessages, AReadOnlyFolderIsSaidToBeWriteProtected) {
  const std::string folder = fs::path(TempNative("x")).parent_path().string() + "/readonly";
  fs::create_directories(folder);
  testsupport::WriteFile(folder + "/table.dat", "the old table\r\n");
  const testsupport::ChildResult child = testsupport::RunTestInChild(
      "WriterMessages.DISABLED_ChildWritesOntoAReadOnlyFolder", {{"SORVAN_TEST_ROOT", folder}},
      TempNative("child-output.txt"), {"unshare", "--mount", "--map-root-user"});
  if (child.output.find("[ RUN      ]") == std::string::npos ||
      child.output.find("[  SKIPPED ]") != std::string::npos)
    GTEST_SKIP() << "no read-only mount can be made here: " << child.output.substr(0, 300);
  EXPECT_TRUE(testsupport::ChildTestPassed(child)) << child.output;
  EXPECT_EQ(Entries(folder), std::set<std::string>{"table.dat"});
  EXPECT_EQ(testsupport::ReadFile(folder + "/table.dat"), "the old table\r\n");
}

TEST_F(WriterMessages, DISABLED_ChildWritesOntoAReadOnlyFolder) {
  const std::string folder = Variable("SORVAN_TEST_ROOT");
  ASSERT_FALSE(folder.empty());
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    GTEST_SKIP() << "mount: " << std::strerror(errno);
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.file);
    const std::string text = RunRefused(w, folder);
    EXPECT_EQ(text, G.MenuTexts[7] + "\r" + plat::ShownPath(plat::ProgramPath(folder + "/" + w.file)));
  }
}

// An export killed after it wrote its temporary file, before that took the
// table's place, leaves the temporary beside the table; the next export of
// the same file removes it. A child process exports and is killed there.
TEST_F(WriterMessages, WhatAKilledExportLeftGoesWithTheNextExport) {
  for (const Writer& w : Writers()) {
    if (w.command == CmdPrintWindow || w.command == CmdPrintFitReport || w.command == CmdCopySpectrum) continue;
    SCOPED_TRACE(w.file);
    const std::string folder = fs::path(TempNative("x")).parent_path().string() + "/exports of " + w.file;
    fs::create_directories(folder);
    const std::string native = folder + "/" + w.file;
    testsupport::WriteFile(native, "the old file\r\n");
    const testsupport::ChildResult child = testsupport::RunTestInChild(
        "WriterMessages.DISABLED_ChildIsKilledWhileItExports",
        {{"SORVAN_TEST_ROOT", folder}, {"SORVAN_TEST_WRITER", w.file}}, TempNative("child-output.txt"));
    ASSERT_EQ(child.signal, SIGKILL) << child.output;
    EXPECT_EQ(testsupport::ReadFile(native), "the old file\r\n");
    ASSERT_EQ(Entries(folder).size(), 2u) << "the killed export left its temporary file";
    w.answers(plat::ProgramPath(native));
    plat::driver::ChooseMenu(w.command);
    EXPECT_TRUE(plat::MessagesShown().empty());
    EXPECT_NE(testsupport::ReadFile(native), "the old file\r\n");
    EXPECT_EQ(Entries(folder), std::set<std::string>{w.file});
  }
}

TEST_F(WriterMessages, DISABLED_ChildIsKilledWhileItExports) {
  const std::string folder = Variable("SORVAN_TEST_ROOT");
  const std::string file = Variable("SORVAN_TEST_WRITER");
  ASSERT_FALSE(folder.empty());
  for (const Writer& w : Writers()) {
    if (file != w.file) continue;
    plat::SetFileStepHook([&](plat::FileStep step, const std::string&) {
      if (step == plat::FileStep::Rename) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    w.answers(plat::ProgramPath(folder + "/" + w.file));
    plat::driver::ChooseMenu(w.command);
  }
  ADD_FAILURE() << "the export of " << file << " was not killed";
}

}  // namespace
