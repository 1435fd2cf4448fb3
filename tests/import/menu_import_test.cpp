// Imports of NPL, SPX and transmission-parameter files from the menu with the
// program started: the file dialog, the block and spectrum choices, the
// windows filled, and a window's depth-profile source read again later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/store.h"
#include "import/formats.h"
#include "import/place.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "processing/revert.h"
#include "support/program_folder.h"
#include "tests/import/spx_fixture.h"
#include "tests/import/started_program_fixture.h"
#include "tests/shell/shell_fixture.h"

using namespace sorvan;

namespace {

// Every test runs on a started program and checks windows, slots and G directly after scripted
// dialog answers and menu commands.
class MenuImportTest : public importtest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // CpsMode is set to 0 after the base setup, so every test below starts from that one setting.
    G.CpsMode = 0;
  }

  // Three depth regions of three levels; level c of region r holds the
  // values 100 c + r and 100 c + r + 1.
  std::string DepthProfile() {
    // Each region r gets three levels from the level text " 1: 5 2: 5 3: 10"; the tests expect
    // windows named with 5, 10 and 20 from it.
    std::vector<importtest::SpxRegionSpec> regions;
    const char* names[] = {"Si2p", "O1s", "C1s"};
    for (int r = 1; r <= 3; ++r)
      regions.push_back(importtest::DepthRegion(names[r - 1], 3, r, " 1: 5 2: 5 3: 10"));
    // The .exp extension is the one the SPX reader's dialog filter offers.
    return WriteVamas(importtest::MakeSpx(regions), "profile.exp");
  }

  // Builds an NPL export of two three-point spectra, C1s and O1s, each from 280 to 281 in 0.5
  // steps with a Mg source and a 200 dwell; the first holds 11, 12, 13 and the second 21, 22, 23,
  // unless firstValueOfSecond replaces its 21.
  std::string TwoNplSpectra(const std::string& firstValueOfSecond = "21") {
    std::string t = "--- export\r\nx\r\n 2\r\nx\r\nx\r\n";
    const char* names[] = {"C1s  ", "O1s  "};
    for (int k = 0; k < 2; ++k) {
      // The region names keep two trailing spaces, and NplFileFromTheMenu expects them unchanged
      // in the window name.
      t += "spectrum\r\nRegion name: " + std::string(names[k]) + "\r\n   3\r\n";
      t += "Start: 280.0000\r\nEnd  : 281.0000\r\nStep :   0.5000\r\nx\r\nx\r\n";
      t += "FAT  50.0\r\nx\r\n 4\r\nDwell time:  200\r\nMg\r\nx\r\n";
      for (int i = 1; i <= 3; ++i)
        t += (k == 1 && i == 1 ? firstValueOfSecond : std::to_string(10 * (k + 1) + i)) + "\r\n";
    }
    return WriteVamas(t, "two.npl");
  }

  // Copies column 1 of a window's slot for rows 1 to the header's PointCount. The slot is indexed
  // from 1, and a PointCount of 0 gives an empty vector.
  static std::vector<double> Column(int w) {
    std::vector<double> v;
    for (int i = 1; i <= Win[w].SpectrumHeader.PointCount; ++i) v.push_back(SlotData[w](i, 1));
    return v;
  }

};

TEST_F(MenuImportTest, NplFileFromTheMenu) {
  // The dialog answer and the page click are queued before the menu command that uses them; Finish
  // lets the command run to its end before the windows are checked.
  plat::script::AnswerFile(TwoNplSpectra());
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1170);
  plat::driver::Finish();
  ASSERT_TRUE(Win[1].WindowOpen);
  ASSERT_TRUE(Win[2].WindowOpen);
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "O1s  ");
  EXPECT_EQ(Win[2].ImportFormat, 14);
  EXPECT_DOUBLE_EQ(Win[2].SpectrumHeader.ExcitationEnergy, 1253.6);
  EXPECT_DOUBLE_EQ(Win[2].SpectrumHeader.DwellTime, 0.2);
  EXPECT_EQ(Column(2), (std::vector<double>{21, 22, 23}));
}

// Replacing 21 with "n/a" must neither show a message nor stop the read. That value becomes 0, and
// the rest of both spectra is read as usual.
TEST_F(MenuImportTest, NplValueThatIsNoNumberReadsAsZero) {
  plat::script::AnswerFile(TwoNplSpectra("n/a"));
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1170);
  plat::driver::Finish();
  EXPECT_TRUE(plat::MessagesShown().empty());
  ASSERT_TRUE(Win[2].WindowOpen);
  EXPECT_EQ(Column(1), (std::vector<double>{11, 12, 13}));
  EXPECT_EQ(Column(2), (std::vector<double>{0, 22, 23}));
}

TEST_F(MenuImportTest, AllSpectraTableOfVamasWindowsNamesEveryColumn) {
  const std::string native = testsupport::SamplesDir() + "/vamas/survey-regular.vms";
  // The test is skipped rather than failed when the samples folder lacks the survey file.
  if (!plat::FileExists(plat::ProgramPath(native))) GTEST_SKIP() << "sample not found: " << native;
  // The same survey twice: two windows on one grid, named by the file but
  // without a short name, as the VAMAS reader leaves them.
  for (int i = 0; i < 2; ++i) {
    plat::script::AnswerFile(plat::ProgramPath(native));
    plat::script::Click("cmd23");
    plat::driver::ChooseMenu(CmdImportVamas);
  }
  plat::driver::Finish();
  ASSERT_TRUE(Win[2].WindowOpen);
  ASSERT_EQ(Win[1].SpectrumHeader.ShortName, "");
  // The target already holds other text, so the export must overwrite it; otherwise the first line
  // read below would be "old".
  const std::string out = WriteVamas("old", "all.dat");
  plat::script::AnswerFile(out);
  plat::driver::ChooseMenu(CmdExportAllSpectra);
  plat::driver::Finish();
  const std::string text = plat::ReadWholeFile(out);
  // The header is the first line. Taking it from its first separator on skips the first column's
  // title; a header without a separator would make substr throw std::out_of_range.
  const std::string header = text.substr(0, text.find("\r\n"));
  // The columns are named as the rows of the fit table: by window number.
  EXPECT_EQ(header.substr(header.find(G.ColumnSeparator)),
            G.ColumnSeparator + "1" + G.ColumnSeparator + "2");
}

// The queued check reads the items of list lib311 on form 31 during the import, and they must be
// the region names in file order.
TEST_F(MenuImportTest, DepthProfileRegionChosenOnTheBlockPageAndReadAgain) {
  const std::string profile = DepthProfile();
  plat::script::AnswerFile(profile);
  plat::script::Run([] {
    std::vector<std::string> items;
    for (const plat::ControlInfo& c : plat::Controls(31))
      if (c.name == "lib311") items = c.items;
    EXPECT_EQ(items, (std::vector<std::string>{"Si2p", "O1s", "C1s"}));
  });
  // Index 1 is the second region. One window opens for each of its three levels, and no fourth.
  plat::script::SelectItems("lib311", -1, {1});  // O1s
  plat::script::Click("cmdOk311");
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1184);
  plat::driver::Finish();
  for (int w = 1; w <= 3; ++w) ASSERT_TRUE(Win[w].WindowOpen) << w;
  EXPECT_FALSE(Win[4].WindowOpen);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "O1s_ 5");
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "O1s_ 10");
  EXPECT_EQ(Win[3].SpectrumHeader.Name, "O1s_ 20");
  EXPECT_EQ(Win[2].ImportFormat, 24);
  // The block list has one entry per region: the chosen region's number in its own position and 0
  // elsewhere. O1s, region 2, gives " 0 2 0"; C1s in the next test gives " 0 0 3".
  EXPECT_EQ(Win[2].SourceBlockList, " 0 2 0");
  // Level 2 of region 2 holds 100·2 + 2 and one more: 202 and 203.
  EXPECT_EQ(Column(2), (std::vector<double>{202, 203}));

  // Another file is read; reverting window 2 reads its region of the
  // profile again.
  plat::script::AnswerFile(TwoNplSpectra());
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1170);
  plat::driver::Finish();
  // The NPL import must have moved the global source path away from the profile; otherwise the
  // check after the revert would pass without reading anything.
  ASSERT_NE(G.SourceFilePath, Win[2].SourcePath);
  // The spoiled point shows that the revert really reads the file again instead of keeping the
  // slot.
  SlotData[2](1, 1) = -1;
  G.CurrentWindow = 2;
  // The revert acts on the current window, set to 2 just above.
  plat::driver::ChooseMenu(1900);
  plat::driver::Finish();
  EXPECT_EQ(G.SourceFilePath, Win[2].SourcePath);
  EXPECT_EQ(G.ImportMode, "SDP_SPE");
  EXPECT_EQ(G.SdpBlockCount, 3);
  EXPECT_EQ(Column(2), (std::vector<double>{202, 203}));
}

// After a first import of Si2p, command 11100 opens a level of a different region into window 4.
TEST_F(MenuImportTest, DepthProfileBlocksCommandChoosesAnotherRegion) {
  plat::script::AnswerFile(DepthProfile());
  plat::script::SelectItems("lib311", -1, {0});
  plat::script::Click("cmdOk311");
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1184);
  plat::driver::Finish();
  ASSERT_TRUE(Win[3].WindowOpen);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "Si2p_ 5");

  // These answers are queued for command 11100: C1s on the region list, then index 2 of lib21, the
  // third level. Its window is named "C1s_ 20" and holds 303 and 304.
  plat::script::SelectItems("lib311", -1, {2});  // C1s
  plat::script::Click("cmdOk311");
  plat::script::SelectItems("lib21", -1, {2});
  plat::script::Click("cmdOk21");
  plat::driver::ChooseMenu(11100);
  plat::driver::Finish();
  ASSERT_TRUE(Win[4].WindowOpen);
  EXPECT_EQ(Win[4].SpectrumHeader.Name, "C1s_ 20");
  EXPECT_EQ(Win[4].SourceBlockList, " 0 0 3");
  EXPECT_EQ(Column(4), (std::vector<double>{303, 304}));
}

TEST_F(MenuImportTest, TransmissionParameterFileFromTheMenu) {
  // Of the fourteen header lines, the first becomes the window name and the third the point count
  // 1361.
  std::string t = "Test function\r\ntransfct\r\n1361\r\n200\r\n1560\r\n1\r\n20\r\n1486.6\r\n1\r\n1\r\n"
                  "FAT\r\ncomment\r\n2006-01-01\r\nsource\r\n";
  // Each of the ten coefficients is a pair of lines, value then fixed flag. The first is 2 with
  // flag 0 and the others are 0 with flag -1, so row 700 is expected to hold 2.
  for (int c = 1; c <= 10; ++c) t += std::string(c == 1 ? "2" : "0") + "\r\n" + (c == 1 ? "0" : "-1") + "\r\n";
  plat::script::AnswerFile(WriteVamas(t, "function.trm"));
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(9700);
  plat::driver::Finish();
  ASSERT_TRUE(Win[1].WindowOpen);
  EXPECT_EQ(Win[1].SpectrumHeader.PointCount, 1361);
  EXPECT_EQ(Win[1].ImportFormat, 26);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "Test function");
  EXPECT_DOUBLE_EQ(Win[1].TransmissionCoef[1], 2);
  EXPECT_DOUBLE_EQ(Win[1].TransmissionCoefFixed[1], 0);
  EXPECT_DOUBLE_EQ(Win[1].TransmissionCoefFixed[2], -1);
  EXPECT_DOUBLE_EQ(SlotData[1](700, 1), 2);

  // After another import, reverting the window reads its parameter file again.
  plat::script::AnswerFile(TwoNplSpectra());
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1170);
  plat::driver::Finish();
  // Spoiling row 700 shows that the revert reads the .trm file again; the window also keeps format
  // 26.
  SlotData[1](700, 1) = -1;
  G.CurrentWindow = 1;
  plat::driver::ChooseMenu(1900);
  plat::driver::Finish();
  EXPECT_EQ(G.SourceFilePath, Win[1].SourcePath);
  EXPECT_DOUBLE_EQ(SlotData[1](700, 1), 2);
  EXPECT_EQ(Win[1].ImportFormat, 26);
}

// For each reader, a cancelled dialog must still set the filter to the reader's description and
// mask, then all files, then an empty end entry. It must leave the store, the count and the import
// folder as they were.
TEST_F(MenuImportTest, NplPcfSpxAndTransmissionReadersOfferTheirFilterAndReadNothingOnCancel) {
  const struct {
    int code;
    std::string description;
    const char* mask;
  } cases[] = {
      {Npl, G.LabelTexts[64], "*.npl"},
      {Pcf, G.LabelTexts[64], "*.dat"},
      {SpxExperiment, G.LabelTexts[64], "*.exp"},
      {TransmissionParameterSpectrum, G.LabelTexts[143], "*.trm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    // A store of size 2, a zero count and a known folder are set before each case, so any read or
    // folder change would show.
    ImportedValues[1].Resize(2);
    G.SpectraReadCount = 0;
    G.ImportFolder = "\\somewhere";
    Win[0].ImportFormat = static_cast<Byte>(c.code);
    plat::script::CancelFile();
    RunImportReader(c.code, 0);
    plat::driver::Finish();
    EXPECT_EQ(G.FileDialogFilter[0], c.description);
    EXPECT_EQ(G.FileDialogFilter[1], c.mask);
    EXPECT_EQ(G.FileDialogFilter[2], G.CaptionTexts[14]);
    EXPECT_EQ(G.FileDialogFilter[3], "*.*");
    EXPECT_EQ(G.FileDialogFilter[4], "");
    EXPECT_EQ(G.SpectraReadCount, 0);
    EXPECT_EQ(ImportedValues[1].Upper(), 2);  // the store is left as it was
    EXPECT_EQ(G.ImportFolder, "\\somewhere");
  }
}

// After an NPL import, the import folder is the chosen file's folder, so folder plus file name
// gives back the path. A .trm import leaves the folder as it was set before.
TEST_F(MenuImportTest, ImportFolderFollowsTheChosenFileExceptForTransmissionFiles) {
  G.ImportFolder = "\\somewhere";
  const std::string npl = TwoNplSpectra();
  plat::script::AnswerFile(npl);
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1170);
  plat::driver::Finish();
  EXPECT_EQ(G.ImportFolder + "\\two.npl", npl);

  std::string t;
  // Thirty-four lines make the fourteen header lines and ten coefficient pairs of the layout
  // above. The fifteenth line, the first coefficient, is 1, and the name line is "0".
  for (int line = 1; line <= 34; ++line) t += (line == 15 ? "1" : "0") + std::string("\r\n");
  G.ImportFolder = "\\somewhere";
  plat::script::AnswerFile(WriteVamas(t, "flat.trm"));
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(9700);
  plat::driver::Finish();
  // The NPL spectra hold windows 1 and 2, so the transmission function opens window 3.
  EXPECT_TRUE(Win[3].WindowOpen);
  EXPECT_EQ(G.ImportFolder, "\\somewhere");
}

// Names carrying NUL and other control bytes, from a VAMAS file and from an NPL file, must reach
// the list, the header and the window caption without those bytes.
TEST_F(MenuImportTest, ControlBytesOfNamesReadFromFilesAreDropped) {
  importtest::FileSpec f;
  f.comments = {"Probe\tA"};
  // The explicit length keeps the two NULs, which the const char* constructor would cut off.
  f.blocks[0].species = std::string("C\0\0", 3);
  f.blocks[0].transition = "1s\x01\x7F";
  std::string npl = "--- export\r\nx\r\n 1\r\nx\r\nx\r\nspectrum\r\n";
  // 20 is the byte count of "Region name: O1s" (16), two NULs and CR LF; without it the string
  // would end at the first NUL.
  npl += std::string("Region name: O1s\0\0\r\n", 20);
  npl += "   2\r\nStart: 280.0000\r\nEnd  : 280.5000\r\nStep :   0.5000\r\nx\r\nx\r\n";
  npl += "FAT  50.0\r\nx\r\n 4\r\nDwell time:  200\r\nMg\r\nx\r\n1\r\n2\r\n";
  const struct {
    std::string path;
    int command;
    int window;
    const char* name;
  } cases[] = {
      {WriteVamas(importtest::MakeVamas(f), "nul.vms"), 1160, 1, "C1s"},
      {WriteVamas(npl, "nul.npl"), 1170, 2, "O1s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::script::AnswerFile(c.path);
    const std::string name = c.name;
    // The queued check reads item 0 of list lib21 on form 2 during the import, and it must already
    // be the clean name.
    plat::script::Expect([name] { return plat::ListItem(2, "lib21", -1, 0) == name; }, "listed name");
    plat::script::Click("cmd23");
    plat::driver::ChooseMenu(c.command);
    plat::driver::Finish();
    // The VAMAS spectrum goes to window 1 and the single NPL spectrum to window 2, as the cases
    // list.
    ASSERT_TRUE(Win[c.window].WindowOpen);
    EXPECT_EQ(Win[c.window].SpectrumHeader.Name, c.name);
    EXPECT_EQ(plat::Caption(c.window), c.name);
  }
  // The tab of the comment line arrives as a space, as this check after both imports shows.
  EXPECT_EQ(Win[1].SpectrumHeader.Comment, "Probe AS1");
}

}  // namespace
