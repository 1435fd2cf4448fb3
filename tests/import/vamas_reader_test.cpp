// The VAMAS reader on small files: energy axis and value order, the header
// fields it fills, the optional lists of the format, and files it must refuse.
#include <gtest/gtest.h>

#include "import/reader_support.h"
#include "import/vamas.h"
#include "platform/dialogs.h"
#include "tests/import/vamas_fixture.h"

using namespace sorvan;
using importtest::BlockSpec;
using importtest::FileSpec;

namespace {

class VamasReaderTest : public importtest::ImportTest {
 protected:
  // Reads the file without a dialog, as a new import of a known path.
  void Import(const std::string& text) {
    G.FileDialogResult = WriteVamas(text);
    Win[0].ImportFormat = 12;
    // Cleared so that the count the tests assert is this import's alone.
    G.SpectraReadCount = 0;
    ImportVamas(0, 0);
  }
  // ImportedValues is indexed by spectrum number k, then by point i from 1.
  static double Value(int k, int i) { return ImportedValues[k][i]; }
};

struct AxisCase {
  const char* what;
  const char* label;
  double start, increment;
  int points;
  double startEnergy, endEnergy, step;
  bool reversed;
};

TEST_F(VamasReaderTest, AbscissaGivesRisingKineticEnergies) {
  // Binding rising, traced: binding 0..100 by 1 is kinetic 1486.6 down to 1386.6 (excitation minus
  // binding), so the file falls in kinetic energy, the header gets 1386.6 to 1486.6 with step 1,
  // and the values are reversed. Kinetic falling: 1000 − 0.1 × 200 = 980, so the axis runs 980 to
  // 1000.
  const AxisCase cases[] = {
      {"kinetic rising", "Kinetic Energy", 1000, 0.1, 201, 1000, 1020, 0.1, false},
      {"kinetic falling", "Kinetic Energy", 1000, -0.1, 201, 980, 1000, 0.1, true},
      {"binding rising", "Binding Energy", 0, 1, 101, 1386.6, 1486.6, 1, true},
      {"binding falling", "Binding Energy", 100, -1, 101, 1386.6, 1486.6, 1, false},
      {"binding lower case", "binding energy", 100, -1, 101, 1386.6, 1486.6, 1, false},
      {"zero increment", "Kinetic Energy", 500, 0, 5, 500, 500, 0, false},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    FileSpec f;
    // The lower-case label expects the same axis as 'Binding Energy', so the label is matched
    // without regard to case.
    f.blocks[0].abscissaLabel = c.label;
    f.blocks[0].start = c.start;
    f.blocks[0].increment = c.increment;
    // Ramp gives 1..n, so a value tells its position in the file.
    f.blocks[0].values = importtest::Ramp(c.points);
    Import(importtest::MakeVamas(f));
    ASSERT_EQ(G.SpectraReadCount, 1);
    const SpectrumHeaderRecord& h = ImportedHeader[1];
    EXPECT_EQ(h.PointCount, c.points);
    EXPECT_NEAR(h.StartEnergy, c.startEnergy, 1e-9);
    EXPECT_NEAR(h.EndEnergy, c.endEnergy, 1e-9);
    // The step is positive even for a file whose energy falls.
    EXPECT_NEAR(h.EnergyStep, c.step, 1e-12);
    ASSERT_EQ(ImportedValues[1].Upper(), c.points);
    // The file's first value is point 1, or point n when the kinetic
    // energy falls along the file.
    EXPECT_EQ(Value(1, 1), c.reversed ? c.points : 1);
    EXPECT_EQ(Value(1, c.points), c.reversed ? 1 : c.points);
    EXPECT_EQ(Value(1, 0), 0);
  }
}

TEST_F(VamasReaderTest, SecondCorrespondingVariableIsSkipped) {
  FileSpec f;
  f.blocks[0].variables = 2;
  f.blocks[0].values = importtest::Ramp(50, 100);  // 100 ordinate values in the file
  Import(importtest::MakeVamas(f));
  ASSERT_EQ(G.SpectraReadCount, 1);
  EXPECT_EQ(ImportedHeader[1].PointCount, 50);
  // Ramp(50, 100) writes 100..149, each followed by a 0.5 of the second variable; only the first
  // variable is kept, so point i is 99 + i.
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(Value(1, i), 99 + i) << i;
  // The import leaves the shared variable count at 0 for the readers that come after it.
  EXPECT_EQ(VamasVariableCount, 0);
}

struct NameCase {
  const char* species;
  const char* transition;
  const char* id;
  const char* name;
};

TEST_F(VamasReaderTest, NameDateAndComment) {
  // A name is species then transition; equal labels are not doubled, and the block identifier is
  // used when both are empty.
  const NameCase cases[] = {
      {"C", "1s", "id", "C1s"},
      {"C1s", "C1s", "id", "C1s"},
      {"Ni", "2p", "id", "Ni2p"},
      {"", "", "Wide/2", "Wide/2"},  // an instrument that leaves both labels empty
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileSpec f;
    f.comments = {"ab", "c"};
    f.blocks[0].species = c.species;
    f.blocks[0].transition = c.transition;
    f.blocks[0].id = c.id;
    // Set before the import so that the test sees the header cleared, not merely overwritten where
    // the file has a value.
    ImportedHeader[1].ShortName = "earlier file";
    Import(importtest::MakeVamas(f));
    ASSERT_EQ(G.SpectraReadCount, 1);
    const SpectrumHeaderRecord& h = ImportedHeader[1];
    EXPECT_EQ(h.Name, c.name);
    // The fixture writes year 1988, month 5, day 4; the date comes out day-month-year.
    EXPECT_EQ(h.Date, "4-5-1988");
    // The header comments 'ab' and 'c' are joined without a separator and followed by the sample
    // 'S1'.
    EXPECT_EQ(h.Comment, "abcS1");
    EXPECT_EQ(h.ShortName, "");  // nothing of an earlier file stays
    // FAT, pass energy 20, dwell 0.2 and 10 scans come from the fixture's fixed block lines; the
    // technique is not taken from the 'XPS' technique line.
    EXPECT_EQ(h.Technique, "FAT");
    EXPECT_EQ(h.PassEnergy, 20);
    EXPECT_EQ(h.ExcitationEnergy, 1486.6);
    EXPECT_EQ(h.DwellTime, 0.2);
    EXPECT_EQ(h.ScanCount, 10);
    EXPECT_EQ(h.SourceInfo, " ");
    EXPECT_EQ(G.ImportMode, "NORM");
  }
}

TEST_F(VamasReaderTest, OptionalCountsAndInclusionListAreHonoured) {
  struct Variant {
    const char* what;
    void (*apply)(FileSpec&);
  };
  // Each variant adds the lines of one optional list; if the reader skipped too few or too many,
  // the second block's name, count, values or excitation energy would come out wrong.
  const Variant variants[] = {
      {"plain", [](FileSpec&) {}},
      {"header comments", [](FileSpec& f) { f.comments = {"one", "two", "three"}; }},
      {"experimental variables", [](FileSpec& f) { f.experimentalVariables = 2; }},
      {"manual items", [](FileSpec& f) { f.manualItems = 2; }},
      {"future upgrade entries",
       [](FileSpec& f) {
         f.futureExperimentEntries = 2;
         f.futureBlockEntries = 3;
       }},
      {"inclusion list of every item",
       [](FileSpec& f) {
         // All 43 items are listed, so every block carries every item, as the fixture writes them.
         for (int i = 1; i <= 43; ++i) f.inclusionList.push_back(i);
       }},
      {"block comments", [](FileSpec& f) { f.blocks[0].comments = {"x", "y"}; }},
      {"additional parameters", [](FileSpec& f) { f.blocks[0].additionalParameters = 2; }},
      {"everything at once",
       [](FileSpec& f) {
         f.comments = {"one"};
         f.experimentalVariables = 1;
         f.manualItems = 1;
         f.futureExperimentEntries = 1;
         f.futureBlockEntries = 1;
         f.blocks[0].comments = {"x"};
         f.blocks[0].additionalParameters = 3;
         f.blocks[0].variables = 3;
       }},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    FileSpec f;
    BlockSpec second;
    second.species = "O";
    second.values = importtest::Ramp(7, 50);
    f.blocks.push_back(second);
    v.apply(f);
    // Copied after apply so that a variant changing only the first block changes both; the fixture
    // writes each block in full with its own lists.
    f.blocks[1].comments = f.blocks[0].comments;
    f.blocks[1].additionalParameters = f.blocks[0].additionalParameters;
    f.blocks[1].variables = f.blocks[0].variables;
    Import(importtest::MakeVamas(f));
    ASSERT_EQ(G.SpectraReadCount, 2);
    EXPECT_EQ(ImportedHeader[1].Name, "C1s");
    EXPECT_EQ(ImportedHeader[2].Name, "O1s");
    EXPECT_EQ(ImportedHeader[2].PointCount, 7);
    EXPECT_EQ(Value(2, 1), 50);
    EXPECT_EQ(Value(2, 7), 56);
    EXPECT_EQ(ImportedHeader[2].ExcitationEnergy, 1486.6);
  }
}

TEST_F(VamasReaderTest, SpectraAboveTenUseHeaderIndicesFrom21) {
  FileSpec f;
  f.blocks.clear();
  // Twelve one-point blocks named S1..S12 with no transition.
  for (int k = 1; k <= 12; ++k) {
    BlockSpec b;
    b.species = "S" + std::to_string(k);
    b.transition = "";
    b.values = {double(k)};
    f.blocks.push_back(b);
  }
  // Index 15 lies in the range 11..20 that no spectrum here maps to; it must keep its value.
  ImportedHeader[15].Name = "untouched";
  Import(importtest::MakeVamas(f));
  ASSERT_EQ(G.SpectraReadCount, 12);
  EXPECT_EQ(ImportedHeader[10].Name, "S10");
  // Spectra 1..10 take header indices 1..10 and spectrum k above 10 takes k + 10: 11 goes to 21,
  // 12 to 22.
  EXPECT_EQ(ImportedHeader[21].Name, "S11");
  EXPECT_EQ(ImportedHeader[22].Name, "S12");
  EXPECT_EQ(ImportedHeader[15].Name, "untouched");
  // Values stay indexed by spectrum number, not by header index.
  EXPECT_EQ(ImportedValues[12][1], 12);
}

struct BadFile {
  const char* what;
  std::string text;
  int spectraKept;  // complete blocks before the fault
};

TEST_F(VamasReaderTest, DamagedFilesAreReportedAndNothingBrokenIsKept) {
  FileSpec two;
  two.blocks.push_back(BlockSpec{});
  two.blocks[1].values = importtest::Ramp(5);
  const std::string good = importtest::MakeVamas(two);
  // Returns the text before the given occurrence of the marker, each search starting one past the
  // previous match.
  auto cut = [&](const std::string& marker, int occurrence) {
    std::size_t at = 0;
    for (int i = 0; i < occurrence; ++i) at = good.find(marker, at + 1);
    return good.substr(0, at);
  };
  FileSpec notANumber;
  notANumber.blocks[0].ordinateCount = "many";
  FileSpec tooManyPoints;
  tooManyPoints.blocks[0].ordinateCount = "40000";
  FileSpec wrongMultiple;
  wrongMultiple.blocks[0].variables = 2;
  wrongMultiple.blocks[0].ordinateCount = "7";
  FileSpec moreBlocksAnnounced;
  moreBlocksAnnounced.blockCount = "3";
  FileSpec countNotANumber;
  countNotANumber.blockCount = "two";
  // Dropping the last 40 bytes removes the end line and the second block's last lines, so only the
  // first block is whole. 40000 is above 32767; 7 ordinates do not split into 2 variables; three
  // blocks announced with one written keeps that one.
  const BadFile cases[] = {
      {"cut in the header", good.substr(0, 200), 0},
      {"cut before the experiment mode", good.substr(0, good.find("NORM")), 0},
      {"cut inside the first block", cut("FAT", 1), 0},
      {"cut inside the second block's values", good.substr(0, good.size() - 40), 1},
      {"ordinate count not a number", importtest::MakeVamas(notANumber), 0},
      {"point count above 32767", importtest::MakeVamas(tooManyPoints), 0},
      {"ordinate count not a multiple of the variables", importtest::MakeVamas(wrongMultiple), 0},
      {"more blocks announced than written", importtest::MakeVamas(moreBlocksAnnounced), 1},
      {"block count not a number", importtest::MakeVamas(countNotANumber), 0},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // The damage report is a message box; its answer is queued before the import shows it.
    ExpectMessage();
    G.CommandId = 0;
    Import(c.text);
    // The import sets CommandId to 3 when it reports a damaged file.
    EXPECT_EQ(G.CommandId, 3);
    EXPECT_EQ(G.SpectraReadCount, c.spectraKept);
    // Spectra after the kept ones, up to 3, hold no values: a half-read block leaves nothing
    // behind.
    for (int k = c.spectraKept + 1; k <= 3; ++k) EXPECT_TRUE(ImportedValues[k].empty()) << k;
    EndMessageScript();
  }
}

TEST_F(VamasReaderTest, FileWithoutSignatureIsRefused) {
  FileSpec f;
  f.firstLine = "VAMA5 something else";
  // Data put in spectrum 1 beforehand shows that the refusal clears it.
  ImportedValues[1].Resize(3);
  ExpectMessage();
  Import(importtest::MakeVamas(f));
  EXPECT_EQ(G.CommandId, 3);
  EXPECT_EQ(G.SpectraReadCount, 0);
  EXPECT_TRUE(ImportedValues[1].empty());
  // The refused file is not left open on handle 1.
  EXPECT_FALSE(plat::IsOpen(1));
  EndMessageScript();
}

TEST_F(VamasReaderTest, BlankLinesBeforeTheFormatLineAreAccepted) {
  Import("\r\n\r\n" + importtest::MakeVamas(FileSpec{}));
  EXPECT_EQ(G.SpectraReadCount, 1);
}

TEST_F(VamasReaderTest, StoreHoldsTheFirstHundredBlocks) {
  FileSpec f;
  // Of 101 blocks the 100th, index 99, is the last one stored, at header index 110 by the k + 10
  // rule.
  f.blocks.assign(101, BlockSpec{});
  f.blocks[99].species = "last kept";
  ExpectMessage();
  Import(importtest::MakeVamas(f));
  EXPECT_EQ(G.SpectraReadCount, 100);
  EXPECT_EQ(ImportedHeader[110].Name, "last kept1s");
  // The user learns that not all blocks were taken, and how many: no
  // message 3 for a well-formed file.
  EXPECT_NE(G.CommandId, 3);
  ASSERT_FALSE(plat::MessagesShown().empty());
  const std::string& text = plat::MessagesShown().back().text;
  // The message names both the blocks in the file, 101, and those kept, 100.
  EXPECT_NE(text.find("101"), std::string::npos) << text;
  EXPECT_NE(text.find("100"), std::string::npos) << text;
  EndMessageScript();
}

TEST_F(VamasReaderTest, OtherExperimentModesReadNothing) {
  FileSpec f;
  // A mode the reader does not take is still recorded in ImportMode.
  f.mode = "MAPDP";
  Import(importtest::MakeVamas(f));
  EXPECT_EQ(G.SpectraReadCount, 0);
  EXPECT_EQ(G.ImportMode, "MAPDP");
}

TEST_F(VamasReaderTest, ParserKeepsCompleteBlocksBeforeAFault) {
  FileSpec f;
  f.blocks.push_back(BlockSpec{});
  f.blocks[1].ordinateCount = "x";
  // ParseVamas works without the import: the second block's ordinate count 'x' makes the file
  // Malformed with a Problem naming the ordinate, and the whole first block is kept.
  const VamasFile file = ParseVamas(importtest::MakeVamas(f));
  EXPECT_EQ(file.Status, VamasStatus::Malformed);
  EXPECT_NE(file.Problem.find("ordinate"), std::string::npos) << file.Problem;
  ASSERT_EQ(file.Blocks.size(), 1u);
  EXPECT_EQ(file.Blocks[0].Values, (std::vector<double>{1, 2, 3}));
}

// A file whose later blocks carry only the items of the inclusion list (the
// block identifier and the species) and take the rest from the first block.
std::string FileOfAbbreviatedBlocks(int blocks) {
  FileSpec f;
  // Items 1 and 31 are listed: later blocks give the block identifier and the species, then the
  // ordinate count 3, the range 0 to 100000 and three values. Three experimental variables make
  // the first block carry 10, 11, 12, which the later blocks inherit.
  f.inclusionList = {1, 31};
  f.experimentalVariables = 3;
  f.blockCount = std::to_string(blocks);
  f.blocks[0].values = {1, 2, 3};
  std::string text = importtest::MakeVamas(f);
  // The end line is cut so that the abbreviated blocks follow the first one; blockCount is set by
  // hand because f holds one block.
  text.resize(text.size() - std::string("end of experiment\r\n").size());
  for (int k = 1; k < blocks; ++k)
    for (const std::string& line : {"b" + std::to_string(k), "S" + std::to_string(k), std::string("3"),
                                    std::string("0"), std::string("100000"), std::to_string(k),
                                    std::to_string(k + 1), std::to_string(k + 2)})
      text += line + "\r\n";
  return text + "end of experiment\r\n";
}

TEST_F(VamasReaderTest, EveryBlockIsReadButOnlyTheStoredOnesAreKept) {
  const VamasFile file = ParseVamas(FileOfAbbreviatedBlocks(1000));
  EXPECT_EQ(file.Status, VamasStatus::Ok) << file.Problem;
  // All 1000 blocks are parsed and counted, but Blocks holds only the first 100, indexed from 0,
  // so Block(100) finds none.
  EXPECT_EQ(file.BlocksRead, 1000);
  ASSERT_EQ(file.Blocks.size(), 100u);
  const VamasBlock& last = file.Blocks.back();
  EXPECT_EQ(last.Index, 99);
  EXPECT_EQ(file.Block(99), &last);
  EXPECT_EQ(file.Block(100), nullptr);
  EXPECT_EQ(last.BlockId, "b99");
  EXPECT_EQ(last.Species, "S99");
  // What the block leaves out is the first block's.
  EXPECT_EQ(last.Transition, "1s");
  EXPECT_EQ(last.Sample, "S1");
  EXPECT_EQ(last.FirstExperimentalValue, "10");
  EXPECT_DOUBLE_EQ(last.AbscissaStart, 1000);
  EXPECT_DOUBLE_EQ(last.ExcitationEnergy, 1486.6);
  // Block k holds k, k + 1, k + 2; for k = 99 that is 99, 100, 101.
  EXPECT_EQ(last.Values, (std::vector<double>{99, 100, 101}));

  // The import stores the first 100 and says that the file was not taken
  // whole.
  ExpectMessage();
  Import(FileOfAbbreviatedBlocks(1000));
  EndMessageScript();
  EXPECT_EQ(G.SpectraReadCount, 100);
  // Spectrum 100 is block 99: species S99 with the first block's transition 1s, and third value
  // 101.
  EXPECT_EQ(ImportedHeader[HeaderIndexOfSpectrum(100)].Name, "S991s");
  EXPECT_EQ(ImportedValues[100][3], 101);
}

}  // namespace
