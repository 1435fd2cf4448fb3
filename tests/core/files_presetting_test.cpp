// Tests of the presetting file: round trip, the signature test, flags, text
// lines holding commas, short and missing files, and values out of range.
#include <limits>
#include <vector>

#include "core/presetting.h"
#include "core/reference_files.h"
#include "files_fixture.h"

namespace sorvan::testing_files {
namespace {

constexpr const char* kFile = "\\presetting\\presetting.set";

// Gives every presetting field a value that differs from its neighbours.
void FillPresettingFields() {
  // The values are chosen so that a line read into the wrong field shows: each style c gets its
  // own colours and sizes, and FontSize[c] is 8.25 + c, so style 3 gives the 11.25 checked after
  // the round trip.
  G.AveragePoints = 5;
  G.EnergyAxisMode = 1;
  G.CpsMode = 1;
  G.ColumnSeparator = ",";
  G.DecimalComma = 0;
  for (int c = 0; c <= 19; ++c) {
    G.CurveStyles[c] = c % 7;
    G.CurveWidths[c] = 1 + c / 4.0;
    G.CurveColours[c] = 65536 * c + 255;
    G.LineStyles[c] = c % 5;
    G.LineWidths[c] = 0.5 * c;
    G.LineColours[c] = 1000.0 * c;
    // One font name in three is empty and the rest hold a comma, so both an empty text line and a
    // comma inside a text line go through the write and the read.
    G.FontName[c] = c % 3 == 0 ? std::string() : "Font, number " + std::to_string(c);
    G.FontItalic[c] = c % 2 == 0;
    G.FontSize[c] = 8.25f + static_cast<float>(c);
    G.FontBold[c] = c % 3 == 0;
    G.FontUnderline[c] = c % 4 == 0;
    G.FontStrikeout[c] = c % 5 == 0;
    G.FontDialogText[c] = c;
    G.FontColour[c] = 12345.0 + c;
    G.FontCharWidth[c] = static_cast<Int16>(6 + c);
    G.FontLineHeight[c] = static_cast<Int16>(14 + c);
  }
  G.PlotBackColour = 16777215;
  G.TickDirection = 1;
  G.TickSize = 2;
  G.RightTicks = 1;
  G.TopTicks = 0;
  G.MinorTicksX = 1;
  G.PrintBackColour = 8421504;
  G.PrintTickSize = 1;
  G.XGridLinesDefault = 1;
  G.MemberGridLinesDefault = 1;
  G.DefaultPeakModel = 1;
  G.DefaultRelativeMode = 1;
  G.DialogLeft = -20;
  G.DialogTop = 300;
  G.DefaultExcitationEnergy = 1253.6;
  G.LanguageIndex = 1;
  G.ToolbarVisible = 1;
  // This path, the line file's path and name, and the export folder each hold a comma, which must
  // come back whole rather than cut at the comma.
  G.ImportFolder = "\\data\\run 3, day 2";
  G.DialogFontName = "Liberation Sans";
  G.DialogFontSize = 9.75f;
  G.DialogFontStyle[0] = 1;
  G.DialogFontStyle[3] = 1;
  G.DialogFontDialogText = 4;
  G.DialogFontColour = 255;
  Win[0].ImportFormat = 12;
  G.ExportScaleOn = 1;
  for (int i = 1; i <= 7; ++i) G.ExportColumns[i] = static_cast<Byte>(i % 2);
  G.BackgroundName = "Shirley";
  G.ScaleOperationName = "Normalise";
  G.ArithmeticOperationName = "Subtract";
  G.FitTypeName = "Singlet";
  G.AlSatellitePreset = 2;
  G.MgSatellitePreset = 5;
  G.SensitivityFilePath = "standard.sen";
  G.LineFilterAll = 0;
  G.LineFilterMarked = 1;
  G.LineFilterElement = 1;
  G.LineFilterOwnFile = 0;
  G.LineFilterSymbol = "Cu";
  G.LineFilePath = "\\lines\\own, list.pos";
  G.LineFileName = "own, list.pos";
  // Every third action gets a toolbar button, so action 69 is set and action 68 is clear, as the
  // round trip checks.
  for (int a = 1; a <= 69; ++a) G.ToolbarButtonOfAction[a] = static_cast<Byte>(a % 3 == 0);
  G.ToolbarButtonSize = 24;
  G.DefaultErrorsInPercent = 1;
  G.ProjectFolder = "\\projects";
  G.ExportFolder = "\\exports,old";
  G.DefaultErrorMethod = 1;
  G.TransmissionFilePath = "analyser.trm";
}

class PresettingTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    G.PresettingFilePath = Path(kFile);
    plat::CreateFolder(Path("\\presetting"));
  }
  // Clears the model as a fresh start would, keeping the two paths.
  void ClearModel() {
    // The model is reset, then the program folder and the presetting path are put back, so that
    // the next read finds the same file as the write did.
    const std::string folder = G.ProgramFolder;
    InitialiseModel();
    G.ProgramFolder = folder;
    G.PresettingFilePath = Path(kFile);
    G.CurrentWindow = 1;
  }
  // Writes the given lines as the presetting file.
  void WriteLines(const std::vector<std::string>& lines) {
    std::string text;
    // Each line ends in CR LF, so a file built by hand has the same line ends as one the program
    // writes.
    for (const std::string& line : lines) text += line + "\r\n";
    Write(kFile, text);
  }
};

TEST_F(PresettingTest, WrittenFileReadsBackLineForLine) {
  FillPresettingFields();
  WritePresetting();
  const std::vector<std::string> written = PresettingLines();
  // A written presetting holds 462 lines; the tests below index those lines from 0.
  ASSERT_EQ(written.size(), 462u);

  ClearModel();
  int shown = 0;
  // The callback counts the times it is called; a good read calls it once.
  ReadPresetting([&shown] { ++shown; });
  // Comparing every line after the read with the lines written shows that each field was read back
  // into its own place.
  EXPECT_EQ(PresettingLines(), written);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(DialogFont().name, "Liberation Sans");
  EXPECT_TRUE(DialogFont().bold);
  // The texts holding commas and the "," separator come back whole.
  EXPECT_EQ(G.ImportFolder, "\\data\\run 3, day 2");
  EXPECT_EQ(G.FontName[1], "Font, number 1");
  EXPECT_EQ(G.LineFilePath, "\\lines\\own, list.pos");
  EXPECT_EQ(G.ExportFolder, "\\exports,old");
  EXPECT_EQ(G.ColumnSeparator, ",");
  EXPECT_EQ(G.TransmissionFilePath, "analyser.trm");
  EXPECT_EQ(G.DefaultExcitationEnergy, 1253.6);
  EXPECT_EQ(G.DialogLeft, -20);
  EXPECT_EQ(G.FontSize[3], 11.25f);
  EXPECT_EQ(G.ToolbarButtonOfAction[69], 1);
  EXPECT_EQ(G.ToolbarButtonOfAction[68], 0);
}

TEST_F(PresettingTest, SeparatorsSurviveTheirLine) {
  // Each separator is written on its own line, including the tab, the space and the comma.
  // SeparatorChar is expected to take the separator's first byte.
  for (const std::string separator : {",", "\t", " ", ";"}) {
    ClearModel();
    FillPresettingFields();
    G.ColumnSeparator = separator;
    WritePresetting();
    ClearModel();
    ReadPresetting();
    EXPECT_EQ(G.ColumnSeparator, separator);
    EXPECT_EQ(G.SeparatorChar, static_cast<Byte>(separator[0]));
    EXPECT_EQ(G.DecimalComma, 0);  // the line after the separator is not shifted
  }
}

TEST_F(PresettingTest, FileWithoutSignatureIsRefusedAndChangesNothing) {
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  ClearModel();
  G.LanguageIndex = 1;
  G.CharWidth = 7;
  G.CharHeight = 15;
  const std::vector<std::string> before = PresettingLines();
  // Case and a leading space matter, and an empty first line is refused too.
  for (const std::string first : {"Presetting", "voreinstellung", " Voreinstellung", ""}) {
    lines[0] = first;
    WriteLines(lines);
    G.CommandId = 0;
    ExpectMessage();
    bool shown = false;
    ReadPresetting([&shown] { shown = true; });
    EXPECT_FALSE(shown) << first;
    // A refused read leaves CommandId at 3, leaves every presetting line as it was, and does not
    // call the callback.
    EXPECT_EQ(G.CommandId, 3) << first;
    EXPECT_EQ(PresettingLines(), before) << first;
    EXPECT_EQ(G.CharWidth, 7);
    EXPECT_EQ(G.CharHeight, 15);
  }
}

TEST_F(PresettingTest, OnlyTheFirstFieldOfLineOneIsCompared) {
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  // Text after a comma on the signature line is ignored, so this file is still read.
  lines[0] = "Voreinstellung,written by hand";
  ClearModel();
  WriteLines(lines);
  ReadPresetting();
  EXPECT_EQ(G.AveragePoints, 5);
  EXPECT_EQ(G.LanguageIndex, 1);
}

TEST_F(PresettingTest, FlagLinesSetOnAnyNumberButZero) {
  struct Case {
    const char* line;
    bool expected;
  };
  // Any number but zero sets a flag, " 0" included; "True" is not a number and reads as clear.
  const Case cases[] = {{"0", false}, {" 0", false}, {"-1", true}, {"1", true}, {"2", true},
                        {"True", false}};
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  for (const Case& c : cases) {
    lines[13] = c.line;  // line 14: FontItalic(0)
    lines[357] = c.line;  // line 358: bold flag of the dialog font
    ClearModel();
    WriteLines(lines);
    ReadPresetting();
    EXPECT_EQ(G.FontItalic[0], c.expected) << c.line;
    EXPECT_EQ(G.DialogFontStyle[0] != 0, c.expected) << c.line;
  }
}

TEST_F(PresettingTest, SecondBackgroundNameWins) {
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  lines[372] = "Linear";
  lines[456] = "Tougaard";
  ClearModel();
  WriteLines(lines);
  ReadPresetting();
  EXPECT_EQ(G.BackgroundName, "Tougaard");
}

TEST_F(PresettingTest, EmptyTextLineReadsAsEmptyText) {
  FillPresettingFields();
  G.FontName[2] = "before";
  std::vector<std::string> lines = PresettingLines();
  // The 20 styles take 16 lines each from index 7 on. The font name is the line before the italic
  // flag that lines[13] holds for style 0, so it is at 7 + 16*2 + 6 - 1 = 44.
  lines[7 + 16 * 2 + 6 - 1] = "";  // FontName(2)
  WriteLines(lines);
  ReadPresetting();
  EXPECT_EQ(G.FontName[2], "");
}

TEST_F(PresettingTest, ValuesOutOfRangeAreCorrected) {
  struct Case {
    const char* averagePoints;
    int expectedPoints;
    const char* language;
    int expectedLanguage;
  };
  // Points of 0, 4, 21 and -3 fall back to 3, while 7 is kept. Language 9 or 255 keeps the 1 held
  // before the read, and 0, 2 and 4 (the five slots) are kept.
  const Case cases[] = {{"0", 3, "9", 1}, {"4", 3, "4", 4}, {"21", 3, "255", 1}, {"7", 7, "0", 0},
                        {"-3", 3, "2", 2}};
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  for (const Case& c : cases) {
    lines[1] = c.averagePoints;
    // Index 352 is the language line.
    lines[352] = c.language;
    ClearModel();
    G.LanguageIndex = 1;
    WriteLines(lines);
    ReadPresetting();
    EXPECT_EQ(G.AveragePoints, c.expectedPoints) << c.averagePoints;
    EXPECT_EQ(G.LanguageIndex, c.expectedLanguage) << c.language;
  }
}

// Numbers beyond the range of their field, read from a file or held: what
// is written reads back as what the program holds, and a second write is the
// same as the first. Line 46 is the font size of style 2 (a float), line 39
// the curve width of style 2 (a double).
TEST_F(PresettingTest, NumbersBeyondTheirRangeReadBackAsWritten) {
  constexpr float kFloatMost = std::numeric_limits<float>::max();
  constexpr double kDoubleMost = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  FillPresettingFields();
  // Both lines are checked before the cases change them: index 46 is FontSize[2] = 10.25 and index
  // 39 is CurveWidths[2] = 1.5.
  ASSERT_EQ(PresettingLines()[46], " 10.25");
  ASSERT_EQ(PresettingLines()[39], " 1.5");
  struct Case {
    const char* what;
    const char* fontSizeLine;  // nullptr: held, not read
    float heldFontSize;
    double heldWidth;
    float fontSize, dialogFontSize;
    double width;
  };
  // A value read beyond float range is held as the largest float with its sign. A held infinity is
  // written so that it reads back as the largest finite value.
  const Case cases[] = {
      {"read beyond float range", "1E39", 0, 1.5, kFloatMost, 9.75f, 1.5},
      {"read beyond float range, negative", "-1E300", 0, 1.5, -kFloatMost, 9.75f, 1.5},
      {"held infinite", nullptr, std::numeric_limits<float>::infinity(), kInfinity, kFloatMost, kFloatMost,
       kDoubleMost},
      {"held infinite, negative", nullptr, -std::numeric_limits<float>::infinity(), -kInfinity, -kFloatMost,
       kFloatMost, -kDoubleMost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillPresettingFields();
    if (c.fontSizeLine != nullptr) {
      std::vector<std::string> lines = PresettingLines();
      lines[46] = c.fontSizeLine;
      WriteLines(lines);
      ClearModel();
      ReadPresetting();
    } else {
      G.FontSize[2] = c.heldFontSize;
      // The dialog font size is set to positive infinity in both held cases, so it reads back as
      // the largest float even in the negative case.
      G.DialogFontSize = std::numeric_limits<float>::infinity();
      G.CurveWidths[2] = c.heldWidth;
    }
    WritePresetting();
    const std::vector<std::string> written = PresettingLines();
    ClearModel();
    ReadPresetting();
    EXPECT_EQ(G.FontSize[2], c.fontSize);
    EXPECT_EQ(G.DialogFontSize, c.dialogFontSize);
    EXPECT_EQ(G.CurveWidths[2], c.width);
    // The lines after the second read match the first write, so a second write would give the same
    // file.
    EXPECT_EQ(PresettingLines(), written);
  }
}

TEST_F(PresettingTest, PresetsAndButtonSizeOutOfRangeFallBack) {
  struct Case {
    const char* value;
    int before;
    int expectedPreset;
    int expectedSize;
  };
  // Before the read: preset and button size `before` (0 on a first start).
  // A button size below 12 pixels is held to 12, whatever it was before.
  const Case cases[] = {{"0", 0, 1, 12}, {"6", 3, 3, 12}, {"-2", 4, 4, 12}, {"5", 0, 5, 12}};
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  for (const Case& c : cases) {
    lines[376] = c.value;  // AlSatellitePreset
    lines[455] = c.value;  // ToolbarButtonSize
    ClearModel();
    G.AlSatellitePreset = static_cast<Int16>(c.before);
    G.ToolbarButtonSize = static_cast<Int16>(c.before);
    WriteLines(lines);
    ReadPresetting();
    EXPECT_EQ(G.AlSatellitePreset, c.expectedPreset) << c.value;
    EXPECT_EQ(G.ToolbarButtonSize, c.expectedSize) << c.value;
    // The Mg preset's line is left unchanged, so its 5 shows that only the two edited lines were
    // corrected.
    EXPECT_EQ(G.MgSatellitePreset, 5);
  }
}

TEST_F(PresettingTest, ShortFileKeepsWhatItHoldsAndNamesItself) {
  FillPresettingFields();
  std::vector<std::string> lines = PresettingLines();
  // Only the first 352 lines (indices 0 to 351) stay, so the read stops before the language line.
  lines.resize(352);  // ends before the language line
  ClearModel();
  G.LanguageIndex = 1;
  G.ToolbarButtonSize = 16;
  WriteLines(lines);
  try {
    ReadPresetting();
    FAIL() << "a short presetting was not reported";
  } catch (const plat::FileError& e) {
    EXPECT_EQ(e.path(), Path(kFile));
  }
  EXPECT_EQ(G.AveragePoints, 5);
  // Fields before the cut are read; the language and button size after it keep the values set
  // before the read.
  EXPECT_EQ(G.DefaultExcitationEnergy, 1253.6);  // line 352, the last one read
  EXPECT_EQ(G.LanguageIndex, 1);
  EXPECT_EQ(G.ToolbarButtonSize, 16);
}

TEST_F(PresettingTest, MissingFileThrowsAndChangesNothing) {
  G.AveragePoints = 9;
  const std::vector<std::string> before = PresettingLines();
  // The read throws before changing anything, so every presetting line is as it was.
  EXPECT_THROW(ReadPresetting(), plat::FileError);
  EXPECT_EQ(PresettingLines(), before);
}

TEST_F(PresettingTest, ReferenceTableFromAnotherFolderIsKeptWithItsFolder) {
  FillPresettingFields();
  G.SensitivityFilePath = "mine.sen";
  G.SensitivitySource = "\\home\\user\\tables\\mine.sen";
  G.TransmissionFilePath = "standard.trm";
  G.TransmissionSource = TransmissionFolder() + "\\standard.trm";
  const std::vector<std::string> lines = PresettingLines();
  // A sensitivity table held from another folder is written with its full path, while a
  // transmission table held from TransmissionFolder() is written by its name alone.
  EXPECT_EQ(lines[378], "\\home\\user\\tables\\mine.sen");
  EXPECT_EQ(lines[461], "standard.trm");
}

}  // namespace
}  // namespace sorvan::testing_files
