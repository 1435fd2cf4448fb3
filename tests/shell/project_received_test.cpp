// Files nobody here wrote, through the File menu: a received copy folder
// whose companion or numbered-set files are links to private files
// elsewhere, a companion beside a format that has none, a file name holding
// a backslash, and source names that a project file or a save's own
// clean-up could take for something else (a line break, the form of a
// save's temporary file, a folder where a save keeps its list); project
// names that leave no copy folder of their own, a link swapped in after
// Open, a received list of a save's leftovers, and names in Windows-1252
// bytes.
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/messages.h"
#include "import/project.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "project_fixture.h"
#include "support/named_pipe.h"
#include "tests/import/text_reader_fixture.h"

namespace projecttest {
namespace {

namespace fs = std::filesystem;

// The value file of importtest::OneRegionInfHeader, the three counts given.
std::string InfValues(int a, int b, int c) {
  return "1118.6 " + std::to_string(a) + "\r\n1119.1 " + std::to_string(b) + "\r\n1119.6 " +
         std::to_string(c) + "\r\n";
}

class ProjectReceived : public ProjectTest {
 protected:
  // File > Import > INF of `relative`, its one region into a window.
  int ImportInf(const std::string& relative) {
    script::AnswerFile(Program(relative));
    script::Click("cmd23");
    driver::ChooseMenu(CmdImportInfAsc);
    return G.CurrentWindow;
  }
  // Open project expecting a message that starts with `saying` and names
  // `named` (program form); nothing is read and no window changes.
  void ExpectOpenRefused(const std::string& relative, const std::string& saying, const std::string& named) {
    const int open = OpenWindowCount();
    const std::string project = G.ProjectPath;
    const std::string store = G.SourceFilePath;
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program(relative));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdOpenProject);
    ASSERT_EQ(plat::MessagesShown().size(), shown + 1);
    const std::string& text = plat::MessagesShown().back().text;
    EXPECT_EQ(text.rfind(saying, 0), 0u) << text;
    EXPECT_EQ(text.substr(text.rfind('\r') + 1), plat::ShownPath(named)) << text;
    EXPECT_EQ(OpenWindowCount(), open);
    EXPECT_EQ(G.ProjectPath, project);
    EXPECT_EQ(G.SourceFilePath, store) << "no source was read";
  }
};

// ---- Reads and copies outside the project ----

// A received project whose INF value file or a further file of a numbered
// set is a link to a private file elsewhere is refused when it is opened,
// with the message that names the place as a link (not as a file of an
// unexpected format): the private file is not read. A save refuses to copy
// such a link along with a source too, so that nothing private goes into a
// project that may be sent on.
TEST_F(ProjectReceived, LinksAmongTheFilesAWindowReadsRefuseTheProject) {
  folder_->Write("private/x.ASC", InfValues(7, 8, 9));
  folder_->Write("private/run.2", NumberedFile("secret", 7, 8, 9));
  folder_->Write("data/x.INF", importtest::OneRegionInfHeader());
  folder_->Write("data/x.ASC", InfValues(10, 20, 30));
  folder_->Write("data/run.1", NumberedFile("C 1s", 1, 2, 3));
  folder_->Write("data/run.2", NumberedFile("O 1s", 4, 5, 6));
  struct Case {
    const char* what;
    const char* link;    // in the copy folder
    const char* target;  // what it names, from the copy folder
  } cases[] = {
      {"an INF value file", "x.ASC", "../../private/x.ASC"},
      {"a further file of a numbered set", "run.2", "../../private/run.2"},
      {"the first file of a numbered set", "run.1", "../../private/run.2"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string project = "received" + std::to_string(++k);
    if (std::string(c.link).find("run") == 0)
      ImportNumbered("data/run.1");
    else
      ImportInf("data/x.INF");
    Save(project + "/p.svr");
    CloseAllWindows();
    folder_->Remove(project + "/p/" + c.link);
    fs::create_symlink(c.target, folder_->Path(project + "/p/" + c.link));
    ExpectOpenRefused(project + "/p.svr", kLinkRefusedWords, Program(project + "/p/" + c.link));
    EXPECT_EQ(OpenWindowCount(), 0);
  }

  // Files received outside a project: the user chooses the header, whose
  // value file is a link. The import reads it; a save does not copy it.
  folder_->Write("inbox/y.INF", importtest::OneRegionInfHeader());
  fs::create_symlink("../private/x.ASC", folder_->Path("inbox/y.ASC"));
  ImportInf("inbox/y.INF");
  ASSERT_EQ(OpenWindowCount(), 1);
  script::AnswerFile(Program("out/q.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdSaveProjectAs);
  ASSERT_FALSE(plat::MessagesShown().empty());
  const std::string& text = plat::MessagesShown().back().text;
  EXPECT_EQ(text, std::string("This place of the project holds a link (a symbolic link), which the program does not follow.") + "\r" + plat::ShownPath(Program("inbox/y.ASC")));
  EXPECT_FALSE(folder_->Exists("out/q.svr"));
  EXPECT_EQ(FolderEntries(folder_->Path("out/q")), std::set<std::string>{});
  EXPECT_TRUE(G.ProjectPath.empty());
  EXPECT_EQ(Win[1].SourcePath, Program("inbox/y.INF"));
}

// A named pipe or a device where a received folder should hold a file,
// named like a spectrum or a project. Chosen in the file dialog, it is
// refused naming it, with words that say it is no plain file (not that it
// does not exist, as message 8 said); in the copy folder of a received
// project (the value file of an INF header), the project is refused with
// message 3 naming it. Nothing is read from it, and the
// program does not wait for a writer that never comes.
TEST_F(ProjectReceived, PipesAndDevicesAreRefusedNamingThem) {
  WriteSpectrumFile("data/c1s.vms");
  fs::create_directories(folder_->Path("inbox"));
  testsupport::NamedPipe spectrumPipe(folder_->Path("inbox/pipe.vms"), folder_->Read("data/c1s.vms"));
  testsupport::NamedPipe projectPipe(folder_->Path("inbox/pipe.svr"), " 0\r\n");
  fs::create_symlink("/dev/null", folder_->Path("inbox/device.vms"));
  const struct {
    const char* name;
    int command;
  } chosen[] = {{"inbox/pipe.vms", CmdImportVamas}, {"inbox/device.vms", CmdImportVamas},
                {"inbox/pipe.svr", CmdOpenProject}};
  for (const auto& c : chosen) {
    SCOPED_TRACE(c.name);
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program(c.name));
    script::AnswerMessage(1);
    driver::ChooseMenu(c.command);
    ASSERT_EQ(plat::MessagesShown().size(), shown + 1);
    EXPECT_EQ(plat::MessagesShown().back().text,
              UnusableFileText(plat::UnusableName::NoPlainFile) + "\r" + folder_->Path(c.name));
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_TRUE(G.SourceFilePath.empty()) << "nothing was read";
    EXPECT_TRUE(G.ProjectPath.empty());
  }

  // The value file of an INF header in the copy folder of a received
  // project.
  folder_->Write("data/x.INF", importtest::OneRegionInfHeader());
  folder_->Write("data/x.ASC", InfValues(10, 20, 30));
  ImportInf("data/x.INF");
  Save("received/p.svr");
  CloseAllWindows();
  folder_->Remove("received/p/x.ASC");
  testsupport::NamedPipe copyPipe(folder_->Path("received/p/x.ASC"), InfValues(10, 20, 30));
  ExpectOpenRefused("received/p.svr", G.CaptionTexts[12], Program("received/p/x.ASC"));
  for (const testsupport::NamedPipe* pipe : {&spectrumPipe, &projectPipe, &copyPipe})
    EXPECT_FALSE(pipe->Opened()) << "a pipe was opened for reading";
}

// Only an INF header has a value file beside it: an "ASC" file beside a
// VAMAS file is neither copied with it nor looked at when the project is
// opened, not even a link.
TEST_F(ProjectReceived, OnlyAnInfHeaderTakesAValueFileAlong) {
  WriteSpectrumFile("data/c1s.vms");
  folder_->Write("data/c1s.ASC", "private values");
  Import("data/c1s.vms");
  Save("projects/p.svr");
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")), std::set<std::string>{"c1s.vms"});
  // A received copy folder holding such a link opens, and Save as copies
  // the spectrum alone.
  CloseAllWindows();
  fs::create_symlink("../../data/c1s.ASC", folder_->Path("projects/p/c1s.ASC"));
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  Save("shared/q.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(FolderEntries(folder_->Path("shared/q")), std::set<std::string>{"c1s.vms"});
  // An INF header takes its value file along, in whatever letter case.
  CloseAllWindows();
  folder_->Write("data/x.INF", importtest::OneRegionInfHeader());
  folder_->Write("data/x.asc", InfValues(10, 20, 30));
  ImportInf("data/x.INF");
  Save("projects/inf.svr");
  EXPECT_EQ(FolderEntries(folder_->Path("projects/inf")), (std::set<std::string>{"x.INF", "x.asc"}));
  CloseAllWindows();
  Open("projects/inf.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(SlotData[1](3, 1), 30);
}

// A file whose name on this system holds a backslash (an archive made on
// Windows gives such names) is refused by the file dialog naming it as this
// system writes it, with words that say why: the program's paths take "\"
// for a folder separator, so the name would lead to another file. (Message
// 8 said that the file did not exist.)
TEST_F(ProjectReceived, AFileNameHoldingABackslashIsRefused) {
  WriteSpectrumFile("victim/secret.vms", "Au");
  WriteSpectrumFile("inbox/..\\victim\\secret.vms", "C");
  const std::string named = folder_->Path("inbox/..\\victim\\secret.vms");
  ASSERT_TRUE(fs::is_regular_file(named));
  const std::string victim = folder_->Read("victim/secret.vms");
  // The words name the backslash in every language, and are not those of
  // a file that does not exist.
  const int language = G.LanguageIndex;
  for (int l : {0, 1, 2}) {
    G.LanguageIndex = static_cast<decltype(G.LanguageIndex)>(l);
    const std::string words = UnusableFileText(plat::UnusableName::BackslashInName);
    EXPECT_NE(words.find("\"\\\""), std::string::npos) << words;
    EXPECT_NE(words, UnusableFileText(plat::UnusableName::NoPlainFile));
    EXPECT_EQ(words.find(G.LabelTexts[72]), std::string::npos);
  }
  G.LanguageIndex = language;
  auto expectRefused = [&](const std::string& name) {
    ASSERT_FALSE(plat::MessagesShown().empty());
    EXPECT_EQ(plat::MessagesShown().back().text, UnusableFileText(plat::UnusableName::BackslashInName) + "\r" + name);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_TRUE(G.SourceFilePath.empty()) << "nothing was read";
  };
  // File > Import.
  script::AnswerNativeFile(named);
  script::AnswerMessage(1);
  driver::ChooseMenu(1160);
  expectRefused(named);
  // Open project.
  folder_->Write("inbox/a\\b.svr", " 0\r\n");
  script::AnswerNativeFile(folder_->Path("inbox/a\\b.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdOpenProject);
  expectRefused(folder_->Path("inbox/a\\b.svr"));
  // Save project as: nothing is written where the name would lead.
  WriteSpectrumFile("data/c1s.vms");
  Import("data/c1s.vms");
  const std::size_t shown = plat::MessagesShown().size();
  script::AnswerNativeFile(folder_->Path("out/..\\share\\p.svr"));
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdSaveProjectAs);
  ASSERT_EQ(plat::MessagesShown().size(), shown + 1);
  EXPECT_EQ(plat::MessagesShown().back().text,
            UnusableFileText(plat::UnusableName::BackslashInName) + "\r" + folder_->Path("out/..\\share\\p.svr"));
  EXPECT_FALSE(folder_->Exists("share"));
  EXPECT_FALSE(folder_->Exists("out"));
  EXPECT_TRUE(G.ProjectPath.empty());
  EXPECT_EQ(folder_->Read("victim/secret.vms"), victim);
}

// ---- Texts shown from a project ----

// Whether a shown text holds a control character (a C0 byte other than a
// line break, DEL, a C1 control).
bool HoldsControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
  }
  return false;
}

// A received project whose texts hold control bytes (escape sequences, a
// bell, a C1 control): the window's title, its label, the message that
// describes it and the list of windows a view is chosen from show them
// without those bytes. The project keeps its texts as they are, so that a
// save writes the same bytes again.
TEST_F(ProjectReceived, ControlBytesOfAReceivedProjectAreNotShown) {
  WriteSpectrumFile("data/c1s.vms", "C");
  Import("data/c1s.vms");
  Win[1].AnnotationCount = 1;
  Labels[LabelIndex(1, 1)].AnnotationText = "label of C 1s";
  const std::string name = Win[1].SpectrumHeader.Name;
  Save("projects/p.svr");
  const std::string evilName = "C\x1B[2J\x1B]0;owned\x07 1s\xC2\x85";
  const std::string evilLabel = "label\x1B[31m of\x08\x08 C 1s\x7F";
  std::vector<std::string> lines = Lines("projects/p.svr");
  int replaced = 0;
  for (std::string& line : lines) {
    if (line == name) line = evilName, ++replaced;
    if (line == "label of C 1s") line = evilLabel, ++replaced;
  }
  ASSERT_GE(replaced, 2);
  WriteLines("projects/p.svr", lines, lines.size());
  CloseAllWindows();
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  ASSERT_EQ(Win[1].SpectrumHeader.Name, evilName);
  EXPECT_EQ(Labels[LabelIndex(1, 1)].AnnotationText, evilLabel);

  // The window's title and label.
  EXPECT_EQ(plat::Caption(1).find("C[2J]0;owned 1s"), 0u) << plat::Caption(1);
  EXPECT_FALSE(HoldsControl(plat::Caption(1))) << plat::Caption(1);
  const std::string labels = driver::DescribeLabels(1);
  EXPECT_NE(labels.find("'label[31m of C 1s'"), std::string::npos) << labels;
  EXPECT_FALSE(HoldsControl(labels)) << labels;
  // The message describing the window names it, in its title too.
  script::AnswerMessage(1);
  driver::ChooseMenu(CmdShowDescription);
  ASSERT_FALSE(plat::MessagesShown().empty());
  EXPECT_NE(plat::MessagesShown().back().text.find("C[2J]0;owned 1s"), std::string::npos);
  EXPECT_FALSE(HoldsControl(plat::MessagesShown().back().text)) << plat::MessagesShown().back().text;
  EXPECT_FALSE(HoldsControl(plat::MessagesShown().back().title)) << plat::MessagesShown().back().title;
  // The list of windows a view is chosen from.
  bool listed = false;
  script::Expect([&] {
    for (int n : plat::OpenDialogWindows())
      for (const plat::ControlInfo& c : plat::Controls(n)) {
        if (c.text.find("[2J]0;owned") != std::string::npos) listed = true;
        if (HoldsControl(c.text)) return false;
      }
    return listed;
  }, "the window list shows no control bytes");
  script::Click("cmdCancel202");
  driver::ChooseMenu(CmdStackedView);

  // Saved again: the texts are written as they were read.
  driver::ChooseMenu(CmdSaveProject);
  const std::vector<std::string> saved = Lines("projects/p.svr");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), evilName), std::count(lines.begin(), lines.end(), evilName));
  EXPECT_EQ(std::count(saved.begin(), saved.end(), evilLabel), 1);
}

// ---- Names that break a project ----

// A source whose name holds a line break: its copy takes a blank in its
// place, as the project file's line does, so the project opens again; a
// file that already has that name keeps its own copy.
TEST_F(ProjectReceived, ASourceNameWithALineBreakOpensAgain) {
  WriteSpectrumFile("data/c1\ns.vms", "C");
  WriteSpectrumFile("data/c1 s.vms", "O");
  WriteSpectrumFile("data/c1\rs.vms", "N");
  Import("data/c1\ns.vms");
  Import("data/c1 s.vms");
  Import("data/c1\rs.vms");
  const std::string names[] = {Win[1].SpectrumHeader.Name, Win[2].SpectrumHeader.Name,
                               Win[3].SpectrumHeader.Name};
  Save("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")), (std::set<std::string>{"c1 s.vms", "c1 s_2.vms", "c1 s_3.vms"}));
  // Saved again in place and opened: every window reads its own spectrum.
  driver::ChooseMenu(CmdSaveProject);
  CloseAllWindows();
  Open("projects/p.svr");
  ASSERT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 3);
  for (int w = 1; w <= 3; ++w) EXPECT_EQ(Win[w].SpectrumHeader.Name, names[w - 1]) << w;
  EXPECT_EQ(Win[1].SourcePath, Program("projects/p/c1 s.vms"));
}

// Sources of one long name from two folders: the second copy takes a
// numbering suffix, and its name is cut to the 255 bytes a file name may
// hold, on a character's boundary, its extension kept; an INF header and
// its value file are cut alike, so that the header finds its values. The
// project opens again with every window reading its own spectrum.
TEST_F(ProjectReceived, LongSourceNamesTakeTheirSuffixWithin255Bytes) {
  std::string stem;
  for (int i = 0; i < 125; ++i) stem += "\u00E4";
  stem += "x";  // 251 bytes: a cut to 249 falls inside an "ä"
  WriteSpectrumFile("a/" + stem + ".vms", "C");
  WriteSpectrumFile("b/" + stem + ".vms", "O");
  folder_->Write("a/" + stem + ".INF", importtest::OneRegionInfHeader());
  folder_->Write("a/" + stem + ".ASC", InfValues(1, 2, 3));
  folder_->Write("b/" + stem + ".INF", importtest::OneRegionInfHeader());
  folder_->Write("b/" + stem + ".ASC", InfValues(4, 5, 6));
  Import("a/" + stem + ".vms");
  Import("b/" + stem + ".vms");
  ImportInf("a/" + stem + ".INF");
  ImportInf("b/" + stem + ".INF");
  ASSERT_EQ(OpenWindowCount(), 4);
  std::vector<std::string> names;
  std::vector<double> counts;
  for (int w = 1; w <= 4; ++w) {
    names.push_back(Win[w].SpectrumHeader.Name);
    counts.push_back(SlotData[w](3, 1));
  }
  Save("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  const std::string cut = stem.substr(0, 248) + "_2";
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")),
            (std::set<std::string>{stem + ".vms", cut + ".vms", stem + ".INF", stem + ".ASC", cut + ".INF",
                                   cut + ".ASC"}));
  CloseAllWindows();
  Open("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 4);
  for (int w = 1; w <= 4; ++w) {
    EXPECT_EQ(Win[w].SpectrumHeader.Name, names[w - 1]) << w;
    EXPECT_EQ(SlotData[w](3, 1), counts[w - 1]) << w;
  }
}

// A source named as a save's temporary file of a process that has ended is
// copied under a name of another form, and the next save removes nothing
// the project file names, also of a project whose copy has that form.
TEST_F(ProjectReceived, ASourceNamedLikeALeftoverTemporaryIsKept) {
  int pid = 999999;
  while (::kill(pid, 0) == 0 || errno != ESRCH) ++pid;
  const std::string name = ".c1s.vms.~" + std::to_string(pid) + "-0.tmp";
  WriteSpectrumFile("data/" + name, "Au");
  Import("data/" + name);
  const std::string species = Win[1].SpectrumHeader.Name;
  Save("projects/p.svr");
  const std::set<std::string> copies = FolderEntries(folder_->Path("projects/p"));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(*copies.begin(), name);
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")), copies);
  CloseAllWindows();
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, species);

  // A project written elsewhere whose copy has that form: the save finds
  // its source, and its copy takes a name of another form.
  CloseAllWindows();
  fs::rename(folder_->Path("projects/p/" + *copies.begin()), folder_->Path("projects/p/" + name));
  std::vector<std::string> lines = Lines("projects/p.svr");
  for (std::string& line : lines)
    if (line == Program("projects/p/" + *copies.begin())) line = Program("projects/p/" + name);
  WriteLines("projects/p.svr", lines, lines.size());
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_EQ(FolderEntries(folder_->Path("projects/p")).count(name), 1u) << "a copy the old file named stays";
  CloseAllWindows();
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, species);
  EXPECT_TRUE(plat::MessagesShown().empty());
}

// Spectra the user keeps in the copy folder, or beside the project file,
// under a name of the form of a save's temporary file (or a set-aside old
// file) of a process that has ended, imported from there: no save removes
// a file an open window reads, neither the first Save as nor a later Save
// project, and the project opens again with every window. A leftover of
// that form that no window reads is still removed.
TEST_F(ProjectReceived, AFileAWindowReadsIsKeptWhateverItsName) {
  int pid = 999999;
  while (::kill(pid, 0) == 0 || errno != ESRCH) ++pid;
  const std::string tail = ".~" + std::to_string(pid) + "-3.tmp";
  const std::string inCopies = "projects/p/.o1s.vms" + tail;
  const std::string besideProject = "projects/.p.svr" + tail;
  const std::string setAside = "projects/p/.n1s.vms" + tail + ".old";
  const std::string leftover = "projects/p/.c1s.vms.~" + std::to_string(pid) + "-4.tmp";
  WriteSpectrumFile(inCopies, "O");
  WriteSpectrumFile(besideProject, "Au");
  folder_->Write(leftover, "left by a killed save");
  std::map<std::string, std::string> held;
  const auto hold = [&](const std::string& file) { held[file] = folder_->Read(file); };
  hold(inCopies);
  hold(besideProject);
  const auto expectKept = [&](const std::vector<std::string>& files) {
    for (const std::string& file : files) {
      EXPECT_TRUE(folder_->Exists(file)) << file;
      EXPECT_TRUE(folder_->Read(file) == held[file]) << file;
    }
  };

  std::vector<std::string> species;
  for (const std::string& file : {inCopies, besideProject}) species.push_back(Win[Import(file)].SpectrumHeader.Name);
  Save("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  expectKept({inCopies, besideProject});
  EXPECT_FALSE(folder_->Exists(leftover)) << "a leftover no window reads is removed";

  // The windows read their copies now; the same files imported again are
  // read from where they lie, and so is one of the form of a set-aside old
  // file.
  WriteSpectrumFile(setAside, "N");
  hold(setAside);
  for (const std::string& file : {inCopies, besideProject, setAside})
    species.push_back(Win[Import(file)].SpectrumHeader.Name);
  folder_->Write(leftover, "left by a killed save");
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(plat::MessagesShown().empty());
  expectKept({inCopies, besideProject, setAside});
  EXPECT_FALSE(folder_->Exists(leftover)) << "a leftover no window reads is removed";

  OpenAfreshWithoutAMessage("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 5);
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(Win[w].SpectrumHeader.Name, species[w - 1]) << w;
  expectKept({inCopies, besideProject, setAside});
}

// A received copy folder holding a folder where a save keeps its list of
// names: the save goes on without the list, and the folder stays.
TEST_F(ProjectReceived, AFolderWhereASaveKeepsItsListDoesNotStopTheSave) {
  WriteSpectrumFile("data/c1s.vms", "C");
  WriteSpectrumFile("data/o1s.vms", "O");
  Import("data/c1s.vms");
  Save("projects/p.svr");
  fs::remove(folder_->Path("projects/p/.saved-copies"));
  fs::create_directories(folder_->Path("projects/p/.saved-copies/inside"));
  Import("data/o1s.vms");
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_TRUE(fs::is_directory(folder_->Path("projects/p/.saved-copies/inside")));
  CloseAllWindows();
  Open("projects/p.svr");
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_TRUE(plat::MessagesShown().empty());
}

// ---- Names whose copy folder is no folder of its own ----

// A project's copy folder is named like the project up to its last point.
// A name whose part before that point is empty, "." or ".." ("...svr" would
// take the folder above its own, "..svr" and ".svr" its own folder) is
// refused by Save project as and by Open project, naming it: nothing beside
// the project is read, copied or removed.
TEST_F(ProjectReceived, NamesThatLeaveNoCopyFolderOfTheirOwnAreRefused) {
  folder_->Write("downloads/thesis.docx", "my thesis");
  WriteSpectrumFile("downloads/c1s.vms", "Au");
  folder_->Write("downloads/inbox/notes.txt", "my notes");
  WriteSpectrumFile("data/c1s.vms", "C");
  Import("data/c1s.vms");
  // A project as a sender would craft it: the row of its source names a
  // file that the folder above, or its own folder, holds.
  Save("sent/x.svr");
  const std::vector<std::string> lines = Lines("sent/x.svr");
  const std::string source = Program("sent/x/c1s.vms");
  const std::string refusal = "A project's name must hold more than points before its extension.";
  struct Case {
    const char* name;
    const char* row;  // the crafted source row
  } cases[] = {{"...svr", "thesis.docx"}, {"...svr", "c1s.vms"}, {"..svr", "notes.txt"}, {".svr", "notes.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " naming " + c.row);
    const std::string project = std::string("downloads/inbox/") + c.name;
    const auto before = Contents(folder_->Root());
    const std::string current = G.ProjectPath;
    // Save project as under that name.
    script::AnswerFile(Program(project));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdSaveProjectAs);
    ASSERT_FALSE(plat::MessagesShown().empty());
    EXPECT_EQ(plat::MessagesShown().back().text, refusal + "\r" + plat::ShownPath(Program(project)));
    EXPECT_EQ(Changes(before, Contents(folder_->Root())), "") << "nothing is written";
    EXPECT_EQ(G.ProjectPath, current);
    EXPECT_EQ(Win[1].SourcePath, source);

    // A received project of that name.
    std::vector<std::string> crafted = lines;
    for (std::string& line : crafted)
      if (line == source) line = c.row;
    WriteLines(project, crafted, crafted.size());
    const auto received = Contents(folder_->Root(), {"sent"});
    const std::string store = G.SourceFilePath;
    script::AnswerFile(Program(project));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdOpenProject);
    EXPECT_EQ(plat::MessagesShown().back().text, refusal + "\r" + plat::ShownPath(Program(project)));
    EXPECT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(G.SourceFilePath, store) << "nothing is read";
    EXPECT_EQ(G.ProjectPath, current);
    // Saved again, the project that is open copies and removes nothing there.
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_EQ(Changes(received, Contents(folder_->Root(), {"sent"})), "");
    folder_->Remove(project);
  }
  EXPECT_EQ(folder_->Read("downloads/thesis.docx"), "my thesis");
  EXPECT_EQ(folder_->Read("downloads/inbox/notes.txt"), "my notes");
}

// ---- A link swapped in after Open ----

// The copy a window reads, or its whole copy folder, is swapped for a link
// to a private file or folder after the project was opened (by a folder
// synchronised from elsewhere, or by someone who may write into the
// folder): Revert refuses it naming the copy and keeps the window, and Save
// project as refuses it with message 3 naming the link; nothing private is
// read or copied.
TEST_F(ProjectReceived, ALinkSwappedInAfterOpenIsNeitherReadNorCopied) {
  WriteSpectrumFile("data/c1s.vms", "C");
  WriteSpectrumFile("data/o1s.vms", "O");
  // A private spectrum of the same form, with other counts.
  importtest::FileSpec secret;
  secret.blocks[0].species = "C";
  secret.blocks[0].start = 1190;
  secret.blocks[0].increment = 0.25;
  secret.blocks[0].values.assign(41, 5000);
  folder_->Write("private/c1s.vms", importtest::MakeVamas(secret));
  Import("data/c1s.vms");
  Import("data/o1s.vms");
  Save("projects/p.svr");
  CloseAllWindows();
  // Opened, the store holds the second window's source: Revert of the
  // first reads its copy again.
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 2);
  const SpectrumHeaderRecord header = Win[1].SpectrumHeader;
  const double count = SlotData[1](20, 1);
  struct Case {
    const char* what;
    const char* link;    // what is swapped for a link
    const char* target;  // what it names, from its folder
  } cases[] = {
      {"the copy", "projects/p/c1s.vms", "../../private/c1s.vms"},
      {"the copy folder", "projects/p", "../private"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::rename(folder_->Path(c.link), folder_->Path(std::string(c.link) + ".kept"));
    fs::create_symlink(c.target, folder_->Path(c.link));
    const auto before = Contents(folder_->Root());
    // The reader refuses the copy, naming it (message 3), and that is all
    // Revert says: the copy is there, it does not read.
    driver::FocusWindow(1);
    driver::ClearRecords();
    script::AnswerMessage(1, G.CaptionTexts[12]);
    driver::ChooseMenu(CmdRevertSpectrum);
    ASSERT_EQ(plat::MessagesShown().size(), 1u);
    const std::string& refused = plat::MessagesShown()[0].text;
    EXPECT_EQ(refused.substr(refused.rfind('\r') + 1), plat::ShownPath(Program("projects/p/c1s.vms")));
    EXPECT_EQ(Win[1].SpectrumHeader, header);
    EXPECT_EQ(SlotData[1](20, 1), count);

    script::AnswerFile(Program("shared/out.svr"));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdSaveProjectAs);
    EXPECT_EQ(plat::MessagesShown().back().text, std::string("This place of the project holds a link (a symbolic link), which the program does not follow.") + "\r" + plat::ShownPath(Program(c.link)));
    EXPECT_EQ(Changes(before, Contents(folder_->Root())), "") << "nothing is copied";
    EXPECT_EQ(G.ProjectPath, Program("projects/p.svr"));
    fs::remove(folder_->Path(c.link));
    fs::rename(folder_->Path(std::string(c.link) + ".kept"), folder_->Path(c.link));
  }
  // The copy back in its place: read and copied as before.
  driver::ClearRecords();
  driver::FocusWindow(1);
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_EQ(SlotData[1](20, 1), count);
  Save("shared/out.svr");
  EXPECT_EQ(folder_->Read("shared/out/c1s.vms"), folder_->Read("data/c1s.vms"));
  EXPECT_TRUE(plat::MessagesShown().empty());
}

// ---- A received list of a save's leftovers ----

// A copy folder received with a list where a save notes the copies it
// wrote (the file numbers those files have here, the mark of the sender's
// folder): the first save removes none of the files it names, which are
// the sender's.
TEST_F(ProjectReceived, AReceivedListOfLeftoversRemovesNothing) {
  WriteSpectrumFile("data/c1s.vms", "C");
  Import("data/c1s.vms");
  Save("received/p.svr");
  CloseAllWindows();
  folder_->Write("received/p/readme.txt", "read me first");
  WriteSpectrumFile("received/p/c1s_2.vms", "O");
  auto number = [&](const char* relative) {
    struct stat status {};
    ::stat(folder_->Path(relative).c_str(), &status);
    return std::to_string(status.st_ino);
  };
  folder_->Write("received/p/.saved-copies", "@copies 1 2\r\n" + number("received/p/readme.txt") +
                                                 " readme.txt\r\n" + number("received/p/c1s_2.vms") +
                                                 " c1s_2.vms\r\n");
  const std::string spectrum = folder_->Read("received/p/c1s_2.vms");
  Open("received/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(folder_->Read("received/p/readme.txt"), "read me first");
  EXPECT_TRUE(folder_->Read("received/p/c1s_2.vms") == spectrum) << "c1s_2.vms is kept";
  CloseAllWindows();
  Open("received/p.svr");
  EXPECT_EQ(OpenWindowCount(), 1);
}

// ---- A name in Windows-1252 bytes ----

// A project unpacked from an archive made on Windows: its source row holds
// "métal.vms" in Windows-1252 bytes, as every save writes it, and so does
// the name of its copy on the disk. The project opens, its window reads
// the copy, and saved again it opens as before.
TEST_F(ProjectReceived, ACopyNamedInWindows1252BytesOpens) {
  WriteSpectrumFile("data/m\u00E9tal.vms", "Cu");
  Import("data/m\u00E9tal.vms");
  const SpectrumHeaderRecord header = Win[1].SpectrumHeader;
  Save("projects/p.svr");
  ASSERT_NE(folder_->Read("projects/p.svr").find("\\p\\m\xE9tal.vms\r\n"), std::string::npos)
      << "the row is written in Windows-1252";
  CloseAllWindows();
  fs::rename(folder_->Path("projects/p/m\u00E9tal.vms"), folder_->Path("projects/p/m\xE9tal.vms"));
  Open("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader, header);
  EXPECT_TRUE(plat::FileExists(Win[1].SourcePath));
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(Win[1].SpectrumHeader, header);
  driver::ChooseMenu(CmdSaveProject);
  CloseAllWindows();
  Open("projects/p.svr");
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader, header);
}

}  // namespace
}  // namespace projecttest
