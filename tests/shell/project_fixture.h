// The started program with small VAMAS spectra imported through the menu,
// and the project commands driven through the menu.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "import/project_copy_folder.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "core/menu_commands.h"
#include "support/test_support.h"
#include "shell_fixture.h"
#include "tests/import/text_reader_fixture.h"
#include "tests/import/vamas_fixture.h"

namespace projecttest {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

// Every entry directly in a native folder (none when it does not exist),
// but a list older programs kept in a copy folder
// (project_records::kSavedCopies), which a save leaves as it is.
inline std::set<std::string> FolderEntries(const std::string& native) {
  std::set<std::string> names;
  if (!std::filesystem::exists(native)) return names;
  for (const auto& e : std::filesystem::directory_iterator(native)) names.insert(e.path().filename().string());
  names.erase(project_records::kSavedCopies);
  return names;
}

// Whether a relative path is a list older programs kept in a copy folder
// (project_records::kSavedCopies); what a command changes is told without
// it.
inline bool IsCopyList(const std::string& relative) {
  return std::filesystem::path(relative).filename() == project_records::kSavedCopies;
}

// Everything below a native folder as it stands: each entry with what it
// holds (a file's bytes, a link's target, "folder" or "other"), links not
// followed, leaving out the entries below `except` (relative paths) and
// the lists of copies (IsCopyList).
inline std::map<std::string, std::string> Contents(const std::string& native,
                                                   const std::set<std::string>& except = {}) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> contents;
  for (auto it = fs::recursive_directory_iterator(native); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(native).string();
    bool skipped = false;
    for (const std::string& e : except) skipped = skipped || relative == e || relative.rfind(e + "/", 0) == 0;
    if (skipped || IsCopyList(relative)) continue;
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status))
      contents[relative] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(status))
      contents[relative] = testsupport::ReadFile(it->path().string());
    else
      contents[relative] = fs::is_directory(status) ? "folder" : "other";
  }
  return contents;
}

// Puts a copy of the native folder `from` at `to`: its files are hard
// links (they keep their numbers), links are copied as links.
inline void PutProjectFolderBack(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links |
                         fs::copy_options::copy_symlinks);
}

// What changed between two readings of Contents, one line per entry.
inline std::string Changes(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [name, held] : before) {
    const auto now = after.find(name);
    if (now == after.end()) changes += "removed " + name + "\n";
    else if (now->second != held) changes += "changed " + name + "\n";
  }
  for (const auto& [name, held] : after)
    if (before.count(name) == 0) changes += "added " + name + "\n";
  return changes;
}

// The first line of the message that refuses a link where the project keeps
// a file (in the language of the tests).
inline const std::string kLinkRefusedWords =
    "This place of the project holds a link (a symbolic link), which the program does not follow.";

// A file of a numbered set: one region of three points with these counts.
inline std::string NumberedFile(const std::string& region, int a, int b, int c) {
  using importtest::Field;
  return "XPS\r\n" + Field(280, 12) + Field(0, 12) + Field(0.5, 12) + Field(10, 12, 0) + Field(0.2, 12) +
         "     3" + Field(20, 8, 2) + "\r\n" + region + "\r\n" + Field(a, 10, 1) + "\r\n" + Field(b, 10, 1) +
         "\r\n" + Field(c, 10, 1) + "\r\n";
}

class ProjectTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.CpsMode = 0;
    G.EnergyAxisMode = 0;
  }

  // Program form of a path below the test's folder ('/' separated).
  std::string Program(const std::string& relative) const {
    return plat::ProgramPath(folder_->Path(relative));
  }

  // Writes a one-block VAMAS file: a peak at point 20 on a flat 100.
  void WriteSpectrumFile(const std::string& relative, const std::string& species = "C",
                         int points = 41) const {
    importtest::FileSpec file;
    importtest::BlockSpec& block = file.blocks[0];
    block.species = species;
    block.start = 1190;
    block.increment = 0.25;
    block.values.clear();
    for (int i = 1; i <= points; ++i) {
      const double x = (i - 20) / 3.0;
      block.values.push_back(std::round(100 + 900 * std::exp(-0.5 * x * x)));
    }
    folder_->Write(relative, importtest::MakeVamas(file));
  }

  // File > Import > VAMAS of the file at `relative` into the lowest free
  // window; returns the window.
  int Import(const std::string& relative) { return ImportVamasBlock(Program(relative), 0); }

  // File > Import > numbered region files from `relative`, every region.
  void ImportNumbered(const std::string& relative) {
    script::AnswerFile(Program(relative));
    script::SetText("ed251", -1, "1486.6");
    script::Click("cmdOK251");
    script::Click("cmd23");
    driver::ChooseMenu(CmdImportNumberedFiles);
  }

  // The save command with its dialog answered by `relative` (1340 asks only
  // when no project is current).
  void Save(const std::string& relative, int command = CmdSaveProjectAs) {
    script::AnswerFile(Program(relative));
    driver::ChooseMenu(command);
  }
  void Open(const std::string& relative) {
    script::AnswerFile(Program(relative));
    driver::ChooseMenu(CmdOpenProject);
  }
  static void CloseAllWindows() {
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) driver::CloseWindow(w);
  }
  // Every window closed, then Open project of `relative`, which must open
  // without a message (one that failed in the driver is reported and the
  // driver reset).
  void OpenAfreshWithoutAMessage(const std::string& relative) {
    CloseAllWindows();
    const std::size_t shown = plat::MessagesShown().size();
    try {
      Open(relative);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the project does not open: " << e.what();
      driver::Reset();
    }
    for (std::size_t k = shown; k < plat::MessagesShown().size(); ++k)
      ADD_FAILURE() << "the project opens with a message: " << plat::MessagesShown()[k].text;
  }
  static int OpenWindowCount() {
    int n = 0;
    for (int w = 1; w <= kMaxWindows; ++w) n += Win[w].WindowOpen ? 1 : 0;
    return n;
  }

  // The lines of a text file below the folder.
  std::vector<std::string> Lines(const std::string& relative) const {
    const std::string text = folder_->Read(relative);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  void WriteLines(const std::string& relative, const std::vector<std::string>& lines,
                  std::size_t count) const {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\r\n";
    folder_->Write(relative, text);
  }
};

// The same with the real sample of five VAMAS regions at hand (wide, Ni 2p,
// O 1s, C 1s, W 4f); a test is skipped where the samples are not found.
class ProjectSampleTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    sample_ = testsupport::SamplesDir() + "/vamas/five-regions.vms";
    if (!plat::FileExists(plat::ProgramPath(sample_)))
      GTEST_SKIP() << "sample files not found below " << testsupport::SamplesDir();
  }

  // File > Import > VAMAS, region `block` (0 the first) of the sample into
  // a new window; returns the window.
  int ImportRegion(int block) { return ImportVamasBlock(plat::ProgramPath(sample_), block); }

  std::string sample_;  // native path
};

}  // namespace projecttest
