// Names and messages of a project through the File menu: a project and its
// sources named in Windows-1252 bytes (as unpacked from an archive made on
// Windows) saved, opened and reverted again; a copy or a source that is
// there but no longer reads, or is no plain file, named with what is wrong
// with it; and a project file merely touched, which is no other program's
// save.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "platform/dialogs.h"
#include "project_fixture.h"
#include "support/named_pipe.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;

class ProjectNames : public ProjectTest {
 protected:
  // Runs `command` answering every message box; returns the texts of the
  // boxes it showed.
  std::vector<std::string> MessagesOf(int command) {
    const std::size_t shown = plat::MessagesShown().size();
    driver::SetScriptRefill([](const std::string& kind, int) {
      if (kind == "message") script::AnswerMessage(1);
    });
    driver::ChooseMenu(command);
    driver::SetScriptRefill({});
    std::vector<std::string> texts;
    for (std::size_t k = shown; k < plat::MessagesShown().size(); ++k) texts.push_back(plat::MessagesShown()[k].text);
    return texts;
  }
  std::vector<std::string> OpenShowing(const std::string& relative) {
    CloseAllWindows();
    script::AnswerFile(Program(relative));
    return MessagesOf(CmdOpenProject);
  }
  std::vector<std::string> SaveAsShowing(const std::string& relative) {
    script::AnswerFile(Program(relative));
    return MessagesOf(CmdSaveProjectAs);
  }
  // Message 3 naming a file (program form) that is there but does not read.
  static std::string DoesNotRead(const std::string& program) {
    return G.CaptionTexts[12] + "\r" + G.CaptionTexts[13] + "\r" + plat::ShownPath(program);
  }
  // The words a chosen file that is no plain file gets, naming it.
  static std::string NoPlainFile(const std::string& program) {
    return UnusableFileText(plat::UnusableName::NoPlainFile) + "\r" + plat::NativePath(program);
  }
  static std::string Missing(const std::string& program) {
    return G.LabelTexts[72] + "\r" + plat::ShownPath(program);
  }
};

using Texts = std::vector<std::string>;

// ---- Names in Windows-1252 bytes ----

// A project and a source whose names hold "é" as the one byte E9 (a folder
// unpacked from an archive made on Windows), in every mix with a name in
// UTF-8 and a folder above so named: Save as gives the copy the name
// converted once, the project file's row names that copy, and the project
// opens whole, reverts, saves again and opens again, its window reading its
// copy each time.
TEST_F(ProjectNames, NamesInWindows1252BytesMakeAWholeRoundTrip) {
  const struct {
    const char* project;
    const char* source;
    const char* copy;  // in the copy folder
  } cases[] = {
      {"projects/p\xE9.svr", "data/m\xE9tal.vms", "projects/p\xE9/m\u00E9tal.vms"},
      {"projects/p\xE9.svr", "data/m\u00E9tal.vms", "projects/p\xE9/m\u00E9tal.vms"},
      {"projects/p\xE9.svr", "data/metal.vms", "projects/p\xE9/metal.vms"},
      {"projects/p.svr", "data/m\xE9tal.vms", "projects/p/m\u00E9tal.vms"},
      {"r\xE9sultats/p.svr", "data/m\xE9tal.vms", "r\xE9sultats/p/m\u00E9tal.vms"},
      // Bytes that form UTF-8 ("\xC2\xB5", "µ") stay that character.
      {"r\xE9sultats/p.svr", "data/\xC2\xB5-m\xE9tal.vms", "r\xE9sultats/p/\u00B5-m\u00E9tal.vms"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.project) + " of " + c.source);
    CloseAllWindows();
    const std::string root = "round" + std::to_string(++n) + "/";
    WriteSpectrumFile(root + c.source, "Cu");
    Import(root + c.source);
    const SpectrumHeaderRecord header = Win[1].SpectrumHeader;
    EXPECT_EQ(SaveAsShowing(root + c.project), Texts{});
    const std::string copy = Program(root + c.copy);
    EXPECT_TRUE(plat::FileExists(copy));
    EXPECT_EQ(Win[1].SourcePath, copy);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(OpenShowing(root + c.project), Texts{});
      ASSERT_EQ(OpenWindowCount(), 1);
      EXPECT_EQ(Win[1].SourcePath, copy) << "the window reads its copy";
      EXPECT_EQ(G.SourceFilePath, copy);
      EXPECT_EQ(Win[1].SpectrumHeader, header);
      EXPECT_EQ(MessagesOf(CmdRevertSpectrum), Texts{});
      EXPECT_EQ(Win[1].SpectrumHeader, header);
      EXPECT_EQ(MessagesOf(CmdSaveProject), Texts{});
      EXPECT_EQ(Win[1].SourcePath, copy);
    }
    const std::string copyFolder = fs::path(folder_->Path(root + c.copy)).parent_path().string();
    EXPECT_EQ(FolderEntries(copyFolder), std::set<std::string>{fs::path(folder_->Path(root + c.copy)).filename()})
        << "one copy, no other";
  }
}

// ---- What is wrong with a file a window reads ----

// A copy that is there but no longer reads (written over with text that is
// no spectrum): every Open, Revert all windows and a Save as after it name
// the copy and say that it does not read in the words of message 3, never
// that it does not exist.
TEST_F(ProjectNames, ACopyThatNoLongerReadsIsNamed) {
  WriteSpectrumFile("data/c1s.vms", "C");
  WriteSpectrumFile("data/o1s.vms", "O");
  Import("data/c1s.vms");
  Import("data/o1s.vms");
  Save("projects/p.svr");
  const std::string copy = Program("projects/p/o1s.vms");
  ASSERT_EQ(Win[2].SourcePath, copy);
  folder_->Write("projects/p/o1s.vms", "no longer a spectrum\r\n");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(OpenShowing("projects/p.svr"), Texts{DoesNotRead(copy)});
    ASSERT_EQ(OpenWindowCount(), 2);
  }
  const Texts reverted = MessagesOf(CmdRevertAllWindows);
  EXPECT_EQ(reverted, Texts{DoesNotRead(copy)});
  EXPECT_EQ(SaveAsShowing("projects/q.svr"), Texts{});
  EXPECT_EQ(Win[2].SourcePath, Program("projects/q/o1s.vms"));
  EXPECT_EQ(MessagesOf(CmdRevertAllWindows), Texts{DoesNotRead(Program("projects/q/o1s.vms"))});
  EXPECT_EQ(OpenShowing("projects/q.svr"), Texts{DoesNotRead(Program("projects/q/o1s.vms"))});
}

// A source replaced by a named pipe, a link to a device or a folder after
// it was read: Revert and a Save as name it and say that it is no plain
// file, as the file dialog says of such a chosen file; a source that is
// gone is said to be missing. A copy replaced by a folder says so at Open.
// Nothing is read from a pipe.
TEST_F(ProjectNames, ASourceThatIsNoPlainFileIsNamed) {
  const struct {
    const char* what;
    std::function<void(const std::string& native)> replace;
    bool plain;  // false: no plain file; true: gone
  } kinds[] = {
      {"a named pipe",
       [](const std::string& native) { ASSERT_EQ(::mkfifo(native.c_str(), 0600), 0); }, false},
      {"a device", [](const std::string& native) { fs::create_symlink("/dev/null", native); }, false},
      {"a folder", [](const std::string& native) { fs::create_directory(native); }, false},
      {"nothing", [](const std::string&) {}, true},
  };
  int n = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    CloseAllWindows();
    const std::string root = "kind" + std::to_string(++n) + "/";
    WriteSpectrumFile(root + "data/c1s.vms");
    WriteSpectrumFile(root + "data/o1s.vms", "O");
    Import(root + "data/c1s.vms");
    // The store holds another file: a Revert of window 1 reads its source.
    Import(root + "data/o1s.vms");
    driver::FocusWindow(1);
    ASSERT_EQ(G.CurrentWindow, 1);
    const std::string source = Program(root + "data/c1s.vms");
    fs::remove(folder_->Path(root + "data/c1s.vms"));
    k.replace(folder_->Path(root + "data/c1s.vms"));
    const std::string said = k.plain ? Missing(source) : NoPlainFile(source);
    EXPECT_EQ(MessagesOf(CmdRevertSpectrum), Texts{said});
    EXPECT_EQ(SaveAsShowing(root + "projects/p.svr"), Texts{said});
    EXPECT_EQ(Win[1].SourcePath, source) << "the window keeps its source";
  }

  // A copy replaced by a folder, at Open.
  CloseAllWindows();
  WriteSpectrumFile("data/c1s.vms");
  Import("data/c1s.vms");
  Save("projects/p.svr");
  fs::remove(folder_->Path("projects/p/c1s.vms"));
  fs::create_directory(folder_->Path("projects/p/c1s.vms"));
  EXPECT_EQ(OpenShowing("projects/p.svr"), Texts{NoPlainFile(Program("projects/p/c1s.vms"))});
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(MessagesOf(CmdRevertSpectrum), Texts{NoPlainFile(Program("projects/p/c1s.vms"))});
}

// ---- A project file touched ----

// A project file whose time alone changed (touch) holds what this program
// opened or saved: the next save says nothing of another program. A file
// changed in place, its size and time put back, is another's.
TEST_F(ProjectNames, ATouchedProjectFileIsNoOtherProgramsSave) {
  WriteSpectrumFile("data/c1s.vms");
  Import("data/c1s.vms");
  Save("projects/p.svr");
  const std::string native = folder_->Path("projects/p.svr");
  auto touch = [&native] { fs::last_write_time(native, fs::last_write_time(native) + std::chrono::seconds(7)); };
  touch();
  EXPECT_EQ(MessagesOf(CmdSaveProject), Texts{}) << "after this program's save";
  OpenShowing("projects/p.svr");
  touch();
  EXPECT_EQ(MessagesOf(CmdSaveProject), Texts{}) << "after this program's open";

  // The same size and time, another text: another program's file.
  std::string text = folder_->Read("projects/p.svr");
  const auto when = fs::last_write_time(native);
  const std::size_t count = text.find("\r\n 100\r\n");
  ASSERT_NE(count, std::string::npos);
  text[count + 5] = '1';
  {
    std::FILE* f = std::fopen(native.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  fs::last_write_time(native, when);
  const Texts said = MessagesOf(CmdSaveProject);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("Another program had changed this project", 0), 0u) << said[0];
}

}  // namespace
}  // namespace projecttest
