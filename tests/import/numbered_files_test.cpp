// The reader of numbered region files: the file set, the energy axis of both
// layouts, the header fields, and files it must refuse or cut short.
#include <gtest/gtest.h>

#include <algorithm>

#include "import/numbered_files.h"
#include "import/reader_support.h"
#include "processing/revert.h"
#include "tests/import/text_reader_fixture.h"

using namespace sorvan;
using importtest::Field;

namespace {

// One region as the tests write it. When points is not empty, it is written as the count instead
// of the number of values, so a header can claim a count the values don't match.
struct Region {
  std::string name = "C 1s";
  double e1 = 280, step = 0.5, scans = 10, dwell = 0.2, pass = 20;
  std::vector<double> values = {1, 2, 3};
  std::string points;  // "" = the number of values
};

// Writes fixed-width fields: start energy, a zero, step, scans, dwell, the count right-aligned in
// six columns, and pass energy. A count longer than six characters gets no padding; min keeps 6 -
// size from wrapping round as a size_t.
std::string HeaderLine(const Region& r) {
  const std::string n = r.points.empty() ? std::to_string(r.values.size()) : r.points;
  return Field(r.e1, 12) + Field(0, 12) + Field(r.step, 12) + Field(r.scans, 12, 0) +
         Field(r.dwell, 12) + std::string(6 - std::min<std::size_t>(6, n.size()), ' ') + n +
         Field(r.pass, 8, 2);
}

// A whole file is the identification line, then for each region its header line, its name padded
// by two spaces on each side, and one line per value.
std::vector<std::string> FileLines(const std::string& id, const std::vector<Region>& regions) {
  std::vector<std::string> lines = {id};
  for (const Region& r : regions) {
    lines.push_back(HeaderLine(r));
    lines.push_back("  " + r.name + "  ");
    for (double v : r.values) lines.push_back(Field(v, 10, 1));
  }
  return lines;
}

class NumberedFilesTest : public importtest::TextReaderTest {
 protected:
  // A new import of `path` as from the menu: the file dialog answered, the
  // excitation energy page confirmed with `hv`.
  // `message`: the reader is expected to show a message at the end.
  void Import(const std::string& path, double hv = 1486.6, bool message = false) {
    // The dialog answer, the energy text and its OK are queued before the reader runs, and a
    // message answer follows when one is expected. The count is zeroed so the checks see only this
    // import.
    plat::script::AnswerFile(path);
    plat::script::SetText("ed251", -1, plat::NumberToText(hv));
    plat::script::Click("cmdOK251");
    if (message) AnswerMessage();
    Win[0].ImportFormat = 8;
    G.SpectraReadCount = 0;
    ImportNumberedFiles(0);
  }
  std::string WriteSet(const std::string& name, const std::string& id,
                       const std::vector<Region>& regions) {
    return Write(name, FileLines(id, regions));
  }
};

// The number after the last dot of the file name is stepped up or down, keeping at least its
// width. A predecessor of 000, a non-numeric extension, or no extension gives an empty path.
TEST(NumberedFilePaths, SuccessorPredecessorAndShortName) {
  struct Case {
    const char* path;
    const char* successor;
    const char* shortName;
    const char* predecessor;
  } cases[] = {
      {"\\d\\x.1", "\\d\\x.2", "1", "\\d\\x.0"},
      {"\\d\\x.9", "\\d\\x.10", "9", "\\d\\x.8"},
      {"\\d\\x.19", "\\d\\x.20", "19", "\\d\\x.18"},  // the whole number counts, not its last digit
      {"\\d\\x.099", "\\d\\x.100", "099", "\\d\\x.098"},
      {"\\d\\x.100", "\\d\\x.101", "100", "\\d\\x.099"},  // leading zeros kept
      {"\\d\\x.002", "\\d\\x.003", "002", "\\d\\x.001"},
      {"\\d\\x.000", "\\d\\x.001", "000", ""},
      {"\\a.b\\x.2", "\\a.b\\x.3", "2", "\\a.b\\x.1"},  // a dot in a folder name is not the extension
      {"\\d\\x.abc", "", "abc", ""},
      {"\\d\\x", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NumberedFileSuccessor(c.path), c.successor);
    EXPECT_EQ(NumberedFileShortName(c.path), c.shortName);
    EXPECT_EQ(NumberedFilePredecessor(c.path), c.predecessor);
  }
}

// With hv 1486.6, binding 280 in 0.5 steps gives kinetic 1206.6, 1206.1 and 1205.6, a falling
// axis. It is stored from 1205.6 to 1206.6 with a positive step and the values reversed; rising
// files keep file order, and step 0 gives start equal to end.
TEST_F(NumberedFilesTest, EnergyAxisOfBothLayouts) {
  struct Case {
    const char* what;
    const char* id;
    double e1, step;
    int points;
    double start, end, storedStep;
    bool fileOrder;
  } cases[] = {
      {"falling, binding energies", "XPS survey", 280, 0.5, 3, 1205.6, 1206.6, 0.5, false},
      {"falling, kinetic energies", "xps", 1206.6, -0.5, 3, 1205.6, 1206.6, 0.5, false},
      {"rising, kinetic energies", "XPSREW", 100, 1, 5, 100, 104, 1, true},
      {"rising, binding energies", "aesrew", 300, -1, 5, 1186.6, 1190.6, 1, true},
      {"no step", "AES", 500, 0, 3, 500, 500, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r;
    r.e1 = c.e1;
    r.step = c.step;
    r.values.clear();
    // The values 10, 20, … make the first and last stored values show the order.
    for (int i = 1; i <= c.points; ++i) r.values.push_back(10 * i);
    Import(WriteSet("axis.1", c.id, {r}));
    ASSERT_EQ(G.SpectraReadCount, 1);
    const SpectrumHeaderRecord& h = ImportedHeader[1];
    EXPECT_NEAR(h.StartEnergy, c.start, 1e-9);
    EXPECT_NEAR(h.EndEnergy, c.end, 1e-9);
    EXPECT_NEAR(h.EnergyStep, c.storedStep, 1e-12);
    EXPECT_EQ(h.PointCount, c.points);
    ASSERT_EQ(ImportedValues[1].Upper(), c.points);
    // A falling file is stored last value first.
    EXPECT_EQ(ImportedValues[1][1], c.fileOrder ? 10 : 10 * c.points);
    EXPECT_EQ(ImportedValues[1][c.points], c.fileOrder ? 10 * c.points : 10);
    // Slot 0 is unused, because values start at index 1.
    EXPECT_EQ(ImportedValues[1][0], 0);
  }
}

// A negative pass energy is stored as its size with technique CRR, while zero and positive values
// keep CAE. Header slot 1 gets old text first, so the checks show that the reader overwrites it.
TEST_F(NumberedFilesTest, HeaderFieldsOfARegion) {
  struct Case {
    double pass;
    const char* technique;
    double storedPass;
  } cases[] = {{-4, "CRR", 4}, {0, "CAE", 0}, {23.5, "CAE", 23.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    ImportedHeader[1].SourceInfo = "left by another file";
    ImportedHeader[1].ShortName = "old";
    Region r;
    r.pass = c.pass;
    r.scans = 12;
    r.dwell = 0.05;
    const std::string path = WriteSet("fields.3", "XPS sample 7", {r});
    Import(path, 1253.6);
    ASSERT_EQ(G.SpectraReadCount, 1);
    const SpectrumHeaderRecord& h = ImportedHeader[1];
    EXPECT_EQ(h.Technique, c.technique);
    EXPECT_EQ(h.PassEnergy, c.storedPass);
    EXPECT_EQ(h.Name, "C 1s");  // trimmed, no suffix for a single file
    // The short name "3" comes from the file's extension.
    EXPECT_EQ(h.ShortName, "3");
    EXPECT_EQ(h.Comment, "XPS sample 7");
    EXPECT_EQ(h.ExcitationEnergy, 1253.6);
    EXPECT_EQ(h.ScanCount, 12);
    EXPECT_EQ(h.DwellTime, 0.05);
    EXPECT_EQ(h.Date, plat::FileDateText(path));
    EXPECT_EQ(h.SourceInfo, "");  // no text of an earlier file
    EXPECT_EQ(G.ImportMode, "NORM");
    EXPECT_EQ(G.NumberedFilePath, path);
    EXPECT_EQ(G.SourceFilePath, path);
  }
}

// Reading starts at the chosen x.2 and goes on through each next-numbered file. x.1 before it is
// not read, and the missing x.4 ends the set, so x.5 is never reached; each name is suffixed with
// its file's number.
TEST_F(NumberedFilesTest, SetRunsFromTheChosenFileOn) {
  Region c;
  c.values = {1, 2};
  Region o;
  o.name = "O 1s";
  o.values = {5, 6, 7};
  WriteSet("x.1", "XPS", {c});
  const std::string second = WriteSet("x.2", "XPS", {c, o});
  WriteSet("x.3", "XPS", {o});
  WriteSet("x.5", "XPS", {c});  // after the gap: not part of the set
  Import(second);
  ASSERT_EQ(G.SpectraReadCount, 3);
  EXPECT_EQ(ImportedHeader[1].Name, "C 1s_2");
  EXPECT_EQ(ImportedHeader[2].Name, "O 1s_2");
  EXPECT_EQ(ImportedHeader[3].Name, "O 1s_3");
  EXPECT_EQ(ImportedHeader[3].ShortName, "3");
  EXPECT_EQ(ImportedValues[3][1], 7);
  // The set is named by its first file, from which a re-read starts.
  EXPECT_EQ(G.NumberedFilePath, second);
  EXPECT_EQ(G.SourceFilePath, second);
  EXPECT_EQ(G.FileDialogResult, second);
}

// A set whose names hold non-ASCII characters must still find its second file on disk, so both
// files are read.
TEST_F(NumberedFilesTest, SetOfAnAccentedNameOnTheDisk) {
  Region c;
  c.values = {1, 2};
  const std::string first = WriteSet("Probe_\xC3\xA4\xC3\xB6\xC3\xBC_\xC2\xB5.1", "XPS", {c});
  WriteSet("Probe_\xC3\xA4\xC3\xB6\xC3\xBC_\xC2\xB5.2", "XPS", {c});
  EXPECT_NE(first.find("Probe_\u00E4\u00F6\u00FC_\u00B5.1"), std::string::npos);  // the program's form
  Import(first);
  ASSERT_EQ(G.SpectraReadCount, 2);
  EXPECT_EQ(ImportedHeader[2].Name, "C 1s_2");
}

// There are twelve regions with values k, k. The eleventh region's values sit in slot 11 (10, 10)
// but its header in slot 21, the twelfth header goes in 22, and header slot 11 stays empty.
TEST_F(NumberedFilesTest, EleventhRegionHasHeaderIndex21) {
  std::vector<Region> regions(12);
  for (int k = 0; k < 12; ++k) {
    regions[k].name = "R" + std::to_string(k + 1);
    regions[k].values = {double(k), double(k)};
  }
  Import(WriteSet("many.1", "XPS", regions));
  ASSERT_EQ(G.SpectraReadCount, 12);
  EXPECT_EQ(ImportedHeader[21].Name, "R11");
  EXPECT_EQ(ImportedValues[11][1], 10);
  EXPECT_EQ(ImportedHeader[22].Name, "R12");
  EXPECT_EQ(ImportedHeader[11].Name, "");
}

TEST_F(NumberedFilesTest, ForeignIdentificationRefusesTheWholeSet) {
  // A foreign first file is refused before the excitation energy is asked.
  struct Case {
    const char* what;
    const char* firstId;
    const char* secondId;
    bool asksEnergy;
  } cases[] = {
      {"other letter case", "Xps", nullptr, false},
      {"empty first line", "", nullptr, false},
      {"second file foreign", "XPS", "UPS data", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = WriteSet("set.1", c.firstId, {Region{}});
    // With no second file given, a set.2 left by an earlier case is removed by swapping the path's
    // final "1" for "2", so the first file stands alone.
    if (c.secondId != nullptr) WriteSet("set.2", c.secondId, {Region{}});
    else plat::RemoveFile(first.substr(0, first.size() - 1) + "2");
    // CommandId is cleared so that the 3 expected afterwards comes from this case.
    G.CommandId = 0;
    if (c.asksEnergy) {
      Import(first, 1486.6, true);
    } else {
      // The refusal comes before the energy page, so only the dialog and the message are answered.
      plat::script::AnswerFile(first);
      AnswerMessage();
      Win[0].ImportFormat = 8;
      ImportNumberedFiles(0);
    }
    plat::driver::Finish();
    EXPECT_EQ(G.CommandId, 3);
    EXPECT_EQ(G.SpectraReadCount, 0);
    EXPECT_TRUE(ImportedValues[1].empty());
  }
}

// A second region that is cut short, lacks its name line, or claims 0 or 40000 points ends the
// read. The first region stays (4, 5, 6 falling, so slot 1 holds 6), slot 2 stays empty, and
// short.2 is not read.
TEST_F(NumberedFilesTest, BadRegionKeepsTheCompleteOnesBeforeIt) {
  Region good;
  good.values = {4, 5, 6};
  struct Case {
    const char* what;
    std::vector<std::string> tail;  // the lines of the second region
  } cases[] = {
      {"values cut short", {HeaderLine(good), "O 1s", "1", "2"}},
      {"name line missing", {HeaderLine(good)}},
      {"no points", {HeaderLine([] { Region r; r.points = "0"; return r; }()), "O 1s"}},
      {"too many points",
       {HeaderLine([] { Region r; r.points = "40000"; return r; }()), "O 1s", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rewrites short.1 from the good region plus its bad tail.
    std::vector<std::string> lines = FileLines("XPS", {good});
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    const std::string path = Write("short.1", lines);
    WriteSet("short.2", "XPS", {good});  // not read after the bad region
    G.CommandId = 0;
    Import(path, 1486.6, true);
    EXPECT_EQ(G.CommandId, 3);
    ASSERT_EQ(G.SpectraReadCount, 1);
    EXPECT_EQ(ImportedValues[1][1], 6);
    EXPECT_TRUE(ImportedValues[2].empty());
  }
}

// 79 regions are read in full without a message; 81 regions show one and keep 80, the last with
// its three default values and slot 81 empty.
TEST_F(NumberedFilesTest, AtMostEightyRegionsAreKept) {
  std::vector<Region> regions(81);
  Import(WriteSet("lots.1", "XPS", std::vector<Region>(79)));
  EXPECT_EQ(G.SpectraReadCount, 79);
  G.CommandId = 0;
  Import(WriteSet("lots.1", "XPS", regions), 1486.6, true);
  EXPECT_EQ(G.CommandId, 3);
  EXPECT_EQ(G.SpectraReadCount, 80);
  EXPECT_EQ(ImportedValues[80].Upper(), 3);
  EXPECT_TRUE(ImportedValues[81].empty());
}

TEST_F(NumberedFilesTest, BlankLinesAfterTheLastRegionAreIgnored) {
  std::vector<std::string> lines = FileLines("XPS", {Region{}});
  lines.push_back("");
  lines.push_back("   ");
  Import(Write("blank.1", lines));
  EXPECT_EQ(G.SpectraReadCount, 1);
}

// A cancelled dialog leaves the earlier import in place: the store keeps its three values, the
// numbered-file path stays that import's file, and the global source path is not reset.
TEST_F(NumberedFilesTest, CancelledDialogReadsNothing) {
  Import(WriteSet("keep.1", "XPS", {Region{}}));
  const std::string before = G.SourceFilePath;
  G.SourceFilePath = "\\elsewhere\\other.vms";  // the store holds another file now
  plat::script::CancelFile();
  Win[0].ImportFormat = 8;
  G.SpectraReadCount = 0;
  ImportNumberedFiles(0);
  EXPECT_EQ(G.SpectraReadCount, 0);
  EXPECT_EQ(G.SourceFilePath, "\\elsewhere\\other.vms");
  EXPECT_EQ(G.NumberedFilePath, before);
  EXPECT_EQ(ImportedValues[1].Upper(), 3);
}

TEST_F(NumberedFilesTest, RereadTakesTheWindowsSetAndExcitationEnergy) {
  Region c;
  c.values = {1, 2};
  Region o;
  o.name = "O 1s";
  o.values = {7, 8, 9};
  const std::string first = WriteSet("re.1", "XPSREW", {c});
  WriteSet("re.2", "XPSREW", {o});
  // Window 4 shows O 1s of the set, read with 1253.6 eV.
  WindowRecord& win = Win[4];
  win.WindowOpen = true;
  win.ImportFormat = 8;
  win.SourcePath = first;
  win.SourceDialogName = first;
  win.SourceSpectrumIndex = 2;
  win.SpectrumHeader.ExcitationEnergy = 1253.6;
  win.SpectrumHeader.PointCount = 3;
  G.DefaultExcitationEnergy = 1486.6;
  G.SourceFilePath = "\\elsewhere\\other.vms";
  G.NumberedFilePath = "\\elsewhere\\other.1";
  ASSERT_TRUE(ReloadSourceData(4));  // no dialog, no page
  EXPECT_EQ(G.DefaultExcitationEnergy, 1253.6);
  EXPECT_EQ(win.ImportFormat, 8);
  EXPECT_EQ(G.SourceFilePath, first);
  // Both files are read again, and O 1s in slot 2 is in file order with 9 as its third value.
  EXPECT_EQ(G.SpectraReadCount, 2);
  EXPECT_EQ(ImportedHeader[2].Name, "O 1s_2");
  EXPECT_EQ(ImportedHeader[2].ExcitationEnergy, 1253.6);
  EXPECT_EQ(ImportedValues[2][3], 9);
}

}  // namespace
