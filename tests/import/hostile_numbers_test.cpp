// Files whose numbers are not finite or become so, and files that begin with
// a UTF-8 byte-order mark, imported from the menu: a number that is or
// becomes infinite or not a number is refused with message 3 and no window;
// the mark is no part of the first line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/store.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "tests/import/started_program_fixture.h"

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
    });
    driver::ChooseMenu(command);
    driver::SetScriptRefill(nullptr);
    driver::Finish();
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

}  // namespace
