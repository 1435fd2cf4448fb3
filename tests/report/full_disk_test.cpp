// A disk that fills up while a command rewrites a file: the commands of
// Writers() (the spectrum and all-spectra tables, the window picture, the
// printouts into a PDF file and the snapshot of the copy command). Each
// shows message 2 saying that the disk is full, naming the file, and the
// old file stays byte for byte, with no temporary file left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/menu_commands.h"
#include "platform/dialogs.h"
#include "report_fixture.h"
#include "support/full_disk.h"

namespace {

using namespace sorvan;
using namespace reporttest;
namespace script = plat::script;
namespace fs = std::filesystem;

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class FullDiskWriters : public ReportTest {};

TEST_F(FullDiskWriters, ListedWritersKeepTheOldFileOnAFullDisk) {
  GiveFit(1, 2);
  UpdateMenuState(1);
  for (const Writer& c : Writers()) {
    SCOPED_TRACE(c.file);
    const std::string native = TempNative(c.file);
    const std::string old = std::string("the old ") + c.file + "\r\n";
    testsupport::WriteFile(native, old);
    const std::set<std::string> entries = Entries(fs::path(native).parent_path().string());
    const std::size_t shown = plat::MessagesShown().size();
    c.answers(plat::ProgramPath(native));
    script::AnswerMessage(1, G.CaptionTexts[11]);
    {
      testsupport::FullDisk full(old.size() + 10);
      plat::driver::ChooseMenu(c.command);
    }
    plat::SetPrintToPdf("");
    ASSERT_EQ(plat::MessagesShown().size(), shown + 1);
    EXPECT_EQ(plat::MessagesShown().back().text,
              G.CaptionTexts[11] + "\r" + plat::ShownPath(plat::ProgramPath(native)))
        << "the message says that the disk is full and names the file";
    EXPECT_EQ(testsupport::ReadFile(native), old);
    EXPECT_EQ(Entries(fs::path(native).parent_path().string()), entries) << "no temporary file left";

    // With room on the disk the same command replaces the file.
    c.answers(plat::ProgramPath(native));
    plat::driver::ChooseMenu(c.command);
    plat::SetPrintToPdf("");
    EXPECT_EQ(plat::MessagesShown().size(), shown + 1);
    EXPECT_NE(testsupport::ReadFile(native), old);
    EXPECT_EQ(Entries(fs::path(native).parent_path().string()), entries);
  }
}

}  // namespace
