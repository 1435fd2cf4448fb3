// Files whose numbers are not finite or become so, and files that begin with
// a UTF-8 byte-order mark, imported from the menu: a number that is or
// becomes infinite or not a number is refused with message 3 and no window;
// the mark is no part of the first line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "tests/import/started_program_fixture.h"
#include "tests/import/text_import_fixture.h"
#include "tests/import/text_reader_fixture.h"

using namespace sorvan;

namespace {

namespace script = plat::script;
namespace driver = plat::driver;

constexpr const char* kMark = "\xEF\xBB\xBF";

class HostileNumbersTest : public importtest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    G.CpsMode = 1;
  }

  static int OpenWindows() {
    int n = 0;
    for (int w = 1; w <= kMaxWindows; ++w) n += Win[w].WindowOpen ? 1 : 0;
    return n;
  }

  // A VAMAS file of one block of three values; `times` replaces the signal
  // collection time (0.2 s) and the number of scans (10).
  static std::string Vamas(const std::vector<std::string>& values, const std::string& dwell = "0.2",
                           const std::string& scans = "10") {
    importtest::FileSpec f;
    f.blocks[0].values = {7, 8, 9};
    std::string text = importtest::MakeVamas(f);
    auto replace = [&text](const std::string& from, const std::string& to) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    replace("pulse counting\r\n0.2\r\n10\r\n", "pulse counting\r\n" + dwell + "\r\n" + scans + "\r\n");
    replace("100000\r\n7\r\n8\r\n9\r\n", "100000\r\n" + values[0] + "\r\n" + values[1] + "\r\n" + values[2] + "\r\n");
    return text;
  }

  // File > Import of `path` by `command`; the two-column pages (excitation
  // energy, header) and the spectrum choice are answered with OK, a message
  // box with OK.
  void ImportFromMenu(int command, const std::string& path) {
    script::AnswerFile(path);
    driver::SetScriptRefill([](const std::string& kind, int window) {
      if (kind == "message") script::AnswerMessage(1);
      else if (kind == "page" && window == 25) script::Click("cmdOK251");
      else if (kind == "page" && window == 26) script::Click("cmdOk261");
      else if (kind == "page" && window == 2) script::Click("cmd23");
      else if (kind == "page" && window == 6) script::Click("cmdOK61");
    });
    driver::ChooseMenu(command);
    driver::SetScriptRefill(nullptr);
    driver::Finish();
  }

  static void CloseAllWindows() {
    for (int w = 1; w <= kMaxWindows; ++w)
      if (Win[w].WindowOpen) driver::CloseWindow(w);
    driver::ClearRecords();
  }

  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const plat::MessageRecord& m : plat::MessagesShown()) texts.push_back(m.text);
    return texts;
  }
  // Message 3 of an import, which names no window.
  static std::vector<std::string> Refused() { return {ComposeMessage(3, 0).text}; }
};

TEST_F(HostileNumbersTest, VamasNumbersThatAreOrBecomeNotFiniteAreRefused) {
  const struct {
    const char* what;
    std::vector<std::string> values;
    std::string dwell = "0.2", scans = "10";
  } cases[] = {
      {"a count beyond the range of a double", {"7", "1e999", "9"}},
      {"a count that is infinite per second", {"7", "1e308", "9"}},
      {"a negative one", {"-1e308", "8", "9"}},
      {"a dwell time that makes every count infinite per second", {"7", "8", "9"}, "4.9e-324"},
      {"a negative dwell time", {"7", "8", "9"}, "-0.2"},
      {"a negative scan count", {"7", "8", "9"}, "0.2", "-10"},
      {"a scan count beyond the range of a double", {"7", "8", "9"}, "0.2", "1e999"},
      {"a count written as NaN", {"7", "NaN", "9"}},
      {"a count written as infinity by a Windows program", {"7", "1.#INF", "9"}},
      {"a dwell time written as NaN", {"7", "8", "9"}, "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteVamas(Vamas(c.values, c.dwell, c.scans), "hostile.vms");
    ImportFromMenu(CmdImportVamas, path);
    EXPECT_EQ(Messages(), Refused());
    EXPECT_EQ(G.CommandId, 3);
    EXPECT_EQ(OpenWindows(), 0);
    driver::ClearRecords();
  }
  // The same file with plain numbers opens, in counts per second.
  ImportFromMenu(CmdImportVamas, WriteVamas(Vamas({"7", "8", "9"}), "plain.vms"));
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(Win[1].WindowOpen);
  EXPECT_DOUBLE_EQ(SlotData[1](2, 1), 8 / 2.0);
}

TEST_F(HostileNumbersTest, NplValuesWrittenAsNumbersThatAreNotFiniteAreRefused) {
  // Two spectra of three values; the second's first value spoilt.
  auto file = [](const std::string& value) {
    std::string t = "--- export\r\nx\r\n 2\r\nx\r\nx\r\n";
    for (int k = 0; k < 2; ++k) {
      t += "spectrum\r\nRegion name: C1s  \r\n   3\r\n";
      t += "Start: 280.0000\r\nEnd  : 281.0000\r\nStep :   0.5000\r\nx\r\nx\r\n";
      t += "FAT  50.0\r\nx\r\n 4\r\nDwell time:  200\r\nMg\r\nx\r\n";
      for (int i = 1; i <= 3; ++i) t += (k == 1 && i == 1 ? value : std::to_string(10 * (k + 1) + i)) + "\r\n";
    }
    return t;
  };
  for (const char* value : {"NaN", "-inf", "1.#QNAN", "1e999"}) {
    SCOPED_TRACE(value);
    ImportFromMenu(CmdImportNpl, WriteVamas(file(value), "hostile.npl"));
    EXPECT_EQ(Messages(), Refused());
    EXPECT_EQ(OpenWindows(), 0);
    driver::ClearRecords();
  }
  // A value that is no number at all still reads as 0.
  ImportFromMenu(CmdImportNpl, WriteVamas(file("n/a"), "plain.npl"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(OpenWindows(), 2);
}

TEST_F(HostileNumbersTest, TwoColumnNumbersThatAreNotFiniteAreRefused) {
  // 100 points of a kinetic file with one line spoilt at point 11.
  auto file = [](const std::string& line) {
    std::string text = "Energy Counts\r\n";
    for (int i = 1; i <= 100; ++i)
      text += (i == 11 ? line : std::to_string(1000 + i) + " " + std::to_string(5 * i)) + "\r\n";
    return text;
  };
  const char* lines[] = {"1011 NaN", "NaN 55", "inf 55", "-Infinity 55", "1011 -inf",
                         "1011 1.#INF00", "1.#IND 55", "1e999 55", "1011 1e999"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    ImportFromMenu(CmdImportTwoColumnKinetic, WriteVamas(file(line), "hostile.txt"));
    EXPECT_EQ(Messages(), Refused());
    EXPECT_EQ(OpenWindows(), 0);
    driver::ClearRecords();
  }
  // A line of text that merely begins like such a word is no data line.
  ImportFromMenu(CmdImportTwoColumnKinetic, WriteVamas("Info: 2 regions\r\n" + file("1011 55"), "plain.txt"));
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(Win[1].WindowOpen);
  EXPECT_EQ(Win[1].SpectrumHeader.PointCount, 100);
}

TEST_F(HostileNumbersTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
  G.CpsMode = 0;
  const struct {
    const char* what;
    int command;
    std::string text;
    int points;
  } cases[] = {
      {"two-column file", CmdImportTwoColumnKinetic, std::string(kMark) + "100 5\r\n101 6\r\n102 7\r\n", 3},
      {"VAMAS file", CmdImportVamas, std::string(kMark) + Vamas({"7", "8", "9"}), 3},
      // Files joined from several marked files carry the mark on later lines.
      {"two-column file joined from marked files", CmdImportTwoColumnKinetic,
       std::string(kMark) + "100 5\r\n" + kMark + "101 6\r\n102 7\r\n", 3},
      // A file marked twice over (a marked file saved again by a program
      // that marks what it writes) loses no line either.
      {"two-column file marked twice", CmdImportTwoColumnKinetic,
       std::string(kMark) + kMark + "100 5\r\n101 6\r\n102 7\r\n", 3},
      {"VAMAS file marked twice", CmdImportVamas, std::string(kMark) + kMark + Vamas({"7", "8", "9"}), 3},
      {"two-column file with a line marked twice", CmdImportTwoColumnKinetic,
       "100 5\r\n" + std::string(kMark) + kMark + "101 6\r\n102 7\r\n", 3},
  };
  // The settings and list files are read through the same channels: an
  // Auger-parameter list keeps its first entry, and a later one that a
  // joined file marks.
  script::AnswerFile(WriteVamas(std::string(kMark) + "1851.4=932.7+918.7 Cu\r\n" + kMark +
                                    "1850.0=933.6+916.4 CuO\r\n",
                                "marked.aup"));
  driver::ChooseMenu(CmdOpenAugerList);
  driver::Finish();
  ASSERT_TRUE(Win[1].WindowOpen);
  EXPECT_EQ(Win[1].ChemStatePointCount, 2);
  EXPECT_EQ(Win[1].ChemStateEntries[1], "1851.4=932.7+918.7 Cu");
  EXPECT_EQ(Win[1].ChemStateEntries[2], "1850.0=933.6+916.4 CuO");
  int w = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportFromMenu(c.command, WriteVamas(c.text, "marked.txt"));
    EXPECT_TRUE(Messages().empty());
    ++w;
    ASSERT_TRUE(Win[w].WindowOpen);
    EXPECT_EQ(Win[w].SpectrumHeader.PointCount, c.points);
    EXPECT_EQ(SlotData[w](1, 1), c.command == CmdImportVamas ? 7 : 5);
  }
  EXPECT_DOUBLE_EQ(Win[2].SpectrumHeader.StartEnergy, 100);
}

// A header field written as a number that is not finite (the step, an
// energy, the pass energy, the dwell time or the scan count) is refused as
// such a value is, with message 3 and no window, by the INF, numbered-file,
// keyword (xstart), NPL, PCF, prefixed-text, tap-block and SPX readers; the
// leading-number rule used to read it as 0, which put all points at one
// energy or made the counts per second the counts. The same files with plain
// numbers open. The transmission-parameter (.trm) reader is not among them:
// it reads its header numbers as plat::TextToNumber does, so a field that
// begins with no digit, such as "nan" or "inf", becomes 0.
TEST_F(HostileNumbersTest, HeaderFieldsWrittenAsNumbersThatAreNotFiniteAreRefused) {
  using importtest::AtColumn;
  using importtest::Field;
  auto lines = [](const std::vector<std::string>& l) {
    std::string text;
    for (const std::string& line : l) text += line + "\r\n";
    return text;
  };
  // An INF header of one region of three points; `field` replaces item
  // `item` of the region block (6 the binding energy, 10 the step).
  auto inf = [](int item, const std::string& field) {
    std::string text = importtest::OneRegionInfHeader();
    const std::string was = item == 6 ? "\r\n368\r\n" : "\r\n0.5\r\n";
    text.replace(text.find(was), was.size(), "\r\n" + field + "\r\n");
    return text;
  };
  // A numbered region file of one region; `step` fills columns 25-36.
  auto numbered = [](const std::string& step) {
    return "XPS\r\n" + Field(280, 12) + Field(0, 12) + step + Field(10, 12, 0) + Field(0.2, 12) + "     3" +
           Field(20, 8, 2) + "\r\nC 1s\r\n10\r\n20\r\n30\r\n";
  };
  // An xstart keyword file: the start energy in columns 7-14, the step in
  // columns 7-13.
  auto xstart = [&](const std::string& start, const std::string& step) {
    return lines({"xstart" + start, "xstep " + step, "np   3", "a", "b", "10", "20", "30"});
  };
  // An NPL file of one spectrum: the pass energy in characters 6-9 of its
  // ninth header field, the dwell time (ms) in characters 13-16 of its
  // twelfth.
  auto npl = [&](const std::string& pass, const std::string& dwell) {
    return lines({"--- NPL export", "instrument", " 1 spectra", "field 4", "field 5", "spectrum",
                  "Region name: C1s", "   3 points", "Start: 280.0000", "End  : 282.0000", "Step :   1.0000",
                  "field 7", "field 8", "FAT  " + pass, "field 10", " 5 scans", "Dwell time: " + dwell + " ms",
                  "Al Ka", "field 14", "10", "20", "30"});
  };
  // A PCF file of one spectrum: the shared scan count, then the spectrum's
  // point count, energies, pass energy and dwell time.
  auto pcf = [&](const std::string& scans, const std::string& parameters) {
    return lines({"PCF", "unused", "12.03.2006", "unused", "unused", "1", "C 1s", "unused", "sample comment", "h",
                  "h", "h", "h", "h", "FRR", scans, "unused", "2", "h", "h", "h", parameters, "10", "20",
                  "end of spectrum"});
  };
  // A prefixed-text file of the "komm_" layout: the step in columns 17-24.
  auto komm = [&](const std::string& step) {
    return lines({"komm_ measurement", "operator: x", AtColumn(15, "10.03.2006"), "beamline",
                  AtColumn(15, "BESSY"), AtColumn(15, "FAT"), AtColumn(15, "400.7"), AtColumn(15, "400.5"),
                  AtColumn(16, "20"), AtColumn(17, step), AtColumn(18, "5"), AtColumn(16, "200"),
                  AtColumn(14, "3"), "data:", "1;10       ;1     ;end", "1;20       ;1     ;end",
                  "1;30       ;1     ;end"});
  };
  // The same of the "XPS 2" layout: the binding energies in items 20 and 22.
  auto xps2 = [&](const std::string& low) {
    std::vector<std::string> l = {"XPS 2 spectrum", "10.03.2006", "first", "second", "ALUMINIUM", "lens", "Cu 2p"};
    for (int j = 1; j <= 26; ++j)
      l.push_back(j == 2 ? "FAT 50 eV" : j == 3 ? "4" : j == 4 ? "100" : j == 20 ? low : j == 22 ? "290" : j == 24 ? "3" : "0");
    for (const char* v : {"10", "20", "30"}) l.push_back(std::string("285.0,") + v);
    return lines(l);
  };
  // An SPX experiment of one region: its energy item and its dwell time.
  auto spx = [&](const std::string& energies, const std::string& dwell) {
    std::vector<std::string> l = {"#SPX experiment", "# name = sample 1;", "region C1s", "region_id = 1;", "lens = 2;",
                                  "ekin = " + energies + ";", "scan = 10;", "dwel = " + dwell + ";"};
    for (int j = 1; j < 6; ++j) l.push_back("setting = 0;");
    l.push_back("xrs_anode =  Al;");
    for (int j = 0; j < 5; ++j) l.push_back("ea_setting = 0;");
    for (const char* line : {"ea_mode =  esca_c_ep;", "ea_lens = 0;", "ea_iris = 0;", " ea_epass = 50; "})
      l.push_back(line);
    for (int j = 0; j < 4; ++j) l.push_back("source_setting = 0;");
    for (const char* line : {" source = Al mono; ", "detector = 1;", "flood_gun = off;", "name= C1s;",
                             "operator = ab;", "measure_date= 2006-03-12", "stage = 0;", "tilt = 0;", "depth=1;",
                             "original=3", "10", "20", "30", "endoriginal", ""})
      l.push_back(line);
    return lines(l);
  };
  // A tap block file of one block: the step in columns 25-32 of its
  // parameter item.
  auto tapBlock = [&](const std::string& step) {
    return lines({"**C1s", "       3   282.0comment " + step + "    50.0  1486.6       5     0.1",
                  "10             20             30"});
  };
  const std::string infValues = "1118.6 10\r\n1119.1 20\r\n1119.6 30\r\n";
  const struct {
    const char* what;
    int command;
    const char* name;
    std::string spoilt, plain;
  } cases[] = {
      {"INF step", CmdImportInfAsc, "x.INF", inf(10, "nan"), inf(10, "0.5")},
      {"INF binding energy", CmdImportInfAsc, "x.INF", inf(6, "-inf"), inf(6, "368")},
      {"numbered files step", CmdImportNumberedFiles, "run.1", numbered("         NaN"), numbered(Field(0.5, 12))},
      {"keyword xstart", CmdImportKeywordText, "x.txt", xstart("     nan", "0.50000"), xstart("1100.000", "0.50000")},
      {"keyword xstep", CmdImportKeywordText, "x.txt", xstart("1100.000", "    inf"), xstart("1100.000", "0.50000")},
      {"NPL pass energy", CmdImportNpl, "x.npl", npl(" nan", " 100"), npl("50.0", " 100")},
      {"NPL dwell time", CmdImportNpl, "x.npl", npl("50.0", " NaN"), npl("50.0", " 100")},
      {"PCF scan count", CmdImportPcf, "x.dat", pcf("nan", "2,200,201,20,x,0.05,x"), pcf("8", "2,200,201,20,x,0.05,x")},
      {"PCF start energy", CmdImportPcf, "x.dat", pcf("8", "2,inf,201,20,x,0.05,x"), pcf("8", "2,200,201,20,x,0.05,x")},
      {"PCF dwell time", CmdImportPcf, "x.dat", pcf("8", "2,200,201,20,x,1.#INF,x"), pcf("8", "2,200,201,20,x,0.05,x")},
      {"prefixed komm_ step", CmdImportPrefixedText, "x.txt", komm("nan"), komm("0.1")},
      {"prefixed XPS 2 binding energy", CmdImportPrefixedText, "x.txt", xps2("Infinity"), xps2("280")},
      {"tap block step", CmdImportTapBlocks, "x.tap", tapBlock("     nan"), tapBlock("     0.5")},
      {"SPX energies", CmdImportSpxExperiment, "x.exp", spx("280 nan 0.5", "0.1"), spx("280 281 0.5", "0.1")},
      {"SPX dwell time", CmdImportSpxExperiment, "x.exp", spx("280 281 0.5", "inf"), spx("280 281 0.5", "0.1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteVamas(infValues, "x.ASC");
    ImportFromMenu(c.command, WriteVamas(c.spoilt, c.name));
    EXPECT_EQ(Messages(), Refused());
    EXPECT_EQ(G.CommandId, 3);
    EXPECT_EQ(OpenWindows(), 0);
    CloseAllWindows();
    ImportFromMenu(c.command, WriteVamas(c.plain, c.name));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_TRUE(std::isfinite(Win[1].SpectrumHeader.EnergyStep));
    CloseAllWindows();
  }
}

}  // namespace
