// Tests of the language file reader: the chosen slot, an index beyond the
// five slots, a file that ends early and a missing file.
#include <string>
#include <vector>

#include "core/language.h"
#include "files_fixture.h"
#include "support/language_layout.h"

namespace sorvan::testing_files {
namespace {

constexpr const char* kFile = "\\settings\\language 2006.set";

using languagelayout::kGroupSize;

// The name each group's texts carry in the file below, in the order of the file.
const char* const kGroupNames[languagelayout::kGroupCount] = {"M", "B", "Msg", "C", "L"};

// A language file in which field "<slot>:<group><index>" names itself, with
// `sizes` texts in the groups (the program's rooms unless given).
std::vector<std::string> LanguageFields(const int (&sizes)[languagelayout::kGroupCount] = kGroupSize) {
  std::vector<std::string> fields{"Sorvan language file"};
  auto text = [&fields](const std::string& name) {
    for (int slot = 0; slot < 5; ++slot) fields.push_back(std::to_string(slot) + ":" + name);
  };
  for (const char* single : {"BE", "KE", "Counts", "Cps", "Readout"}) text(single);
  for (int g = 0; g < languagelayout::kGroupCount; ++g) {
    fields.push_back("--- separator: any text ---");
    for (int i = 1; i <= sizes[g]; ++i) text(std::string(kGroupNames[g]) + std::to_string(i));
  }
  return fields;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) out += f + "\r\n";
  return out;
}

class LanguageTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    G.LanguageFilePath = Path(kFile);
  }
};

TEST_F(LanguageTest, FileHasTheDocumentedFieldCount) {
  EXPECT_EQ(LanguageFields().size(), static_cast<std::size_t>(languagelayout::FieldCount()));
}

TEST_F(LanguageTest, EveryTextTakesTheFieldOfItsSlot) {
  Write(kFile, Joined(LanguageFields()));
  for (int slot : {0, 1, 4}) {
    G.LanguageIndex = static_cast<Byte>(slot);
    ReadLanguageFile();
    const std::string p = std::to_string(slot) + ":";
    EXPECT_EQ(G.BindingEnergyTitle, p + "BE");
    EXPECT_EQ(G.KineticEnergyTitle, p + "KE");
    EXPECT_EQ(G.CountsTitle, p + "Counts");
    EXPECT_EQ(G.CpsTitle, p + "Cps");
    EXPECT_EQ(G.ReadoutPrefix, p + "Readout");
    for (int i = 1; i <= kMenuTextCount; ++i) EXPECT_EQ(G.MenuTexts[i], p + "M" + std::to_string(i));
    for (int i = 1; i <= kButtonTextCount; ++i) EXPECT_EQ(G.ButtonTexts[i], p + "B" + std::to_string(i));
    for (int i = 1; i <= kMessageTextCount; ++i) EXPECT_EQ(G.MessageTexts[i], p + "Msg" + std::to_string(i));
    for (int i = 1; i <= kCaptionTextCount; ++i) EXPECT_EQ(G.CaptionTexts[i], p + "C" + std::to_string(i));
    for (int i = 1; i <= kLabelTextCount; ++i) EXPECT_EQ(G.LabelTexts[i], p + "L" + std::to_string(i));
  }
}

// Language files written before the groups kept spare room hold exactly 89,
// 17, 129, 20 and 220 texts (2406 fields), whatever their separators say: a
// user's own file of that layout keeps every text in its place, and the texts
// it lacks keep what they held. One field more or less is no such file: it is
// read in the program's layout (and one too short is reported).
TEST_F(LanguageTest, FileOfTheLayoutWithoutRoomKeepsEveryTextInItsPlace) {
  const int fixed[languagelayout::kGroupCount] = {89, 17, 129, 20, 220};
  const std::vector<std::string> old_layout = LanguageFields(fixed);
  ASSERT_EQ(old_layout.size(), 2406u);
  Write(kFile, Joined(old_layout));
  G.LanguageIndex = 2;
  G.MenuTexts[fixed[0] + 1] = "kept menu";
  G.MessageTexts[fixed[2] + 1] = "kept message";
  G.LabelTexts[kLabelTextCount] = "kept label";
  ReadLanguageFile();
  auto expect_group = [&fixed](const auto& texts, int g) {
    for (int i = 1; i <= fixed[g]; ++i)
      EXPECT_EQ(texts[i], "2:" + std::string(kGroupNames[g]) + std::to_string(i));
  };
  EXPECT_EQ(G.ReadoutPrefix, "2:Readout");
  expect_group(G.MenuTexts, 0);
  expect_group(G.ButtonTexts, 1);
  expect_group(G.MessageTexts, 2);
  expect_group(G.CaptionTexts, 3);
  expect_group(G.LabelTexts, 4);
  EXPECT_EQ(G.MenuTexts[fixed[0] + 1], "kept menu");
  EXPECT_EQ(G.MessageTexts[fixed[2] + 1], "kept message");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "kept label");

  // The same file with a field more: read in the program's layout, whose
  // larger menu group takes the button texts (the separator before them
  // standing in its first field), and reported as ending early.
  std::vector<std::string> longer = old_layout;
  longer.push_back("one more");
  Write(kFile, Joined(longer));
  try {
    ReadLanguageFile();
    FAIL() << "a file shorter than the program's layout was not reported";
  } catch (const plat::FileError&) {
  }
  EXPECT_EQ(G.MenuTexts[fixed[0]], "2:M" + std::to_string(fixed[0]));
  EXPECT_EQ(G.MenuTexts[fixed[0] + 1], "1:B1");
}

TEST_F(LanguageTest, IndexBeyondTheSlotsChangesNothing) {
  Write(kFile, Joined(LanguageFields()));
  G.MenuTexts[1] = "old menu";
  G.LabelTexts[kLabelTextCount] = "old label";
  G.ReadoutPrefix = "old prefix";
  G.LanguageIndex = 5;
  ReadLanguageFile();
  EXPECT_EQ(G.MenuTexts[1], "old menu");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "old label");
  EXPECT_EQ(G.ReadoutPrefix, "old prefix");
}

TEST_F(LanguageTest, FileEndingEarlyKeepsTheTextsItReached) {
  std::vector<std::string> fields = LanguageFields();
  // Cut inside the message texts: after the field of slot 1 of text 10.
  fields.resize(languagelayout::TextField(languagelayout::kMessage, 10, 1) + 1);
  Write(kFile, Joined(fields));
  G.LanguageIndex = 1;
  G.MessageTexts[11] = "kept";
  G.LabelTexts[1] = "kept too";
  try {
    ReadLanguageFile();
    FAIL() << "a short language file was not reported";
  } catch (const plat::FileError& e) {
    EXPECT_EQ(e.path(), Path(kFile));
  }
  EXPECT_EQ(G.MenuTexts[kMenuTextCount], "1:M" + std::to_string(kMenuTextCount));
  EXPECT_EQ(G.MessageTexts[10], "1:Msg10");
  EXPECT_EQ(G.MessageTexts[11], "kept");
  EXPECT_EQ(G.LabelTexts[1], "kept too");
}

TEST_F(LanguageTest, MissingFileThrowsAndChangesNothing) {
  G.CaptionTexts[1] = "Sorvan";
  EXPECT_THROW(ReadLanguageFile(), plat::FileError);
  EXPECT_EQ(G.CaptionTexts[1], "Sorvan");
}

TEST_F(LanguageTest, CommaInATextShiftsTheFollowingTexts) {
  // The file format ends a field at a comma; the shipped file holds none.
  std::vector<std::string> fields = LanguageFields();
  fields[1] = "0:BE, cut";
  Write(kFile, Joined(fields));
  G.LanguageIndex = 1;
  ReadLanguageFile();
  EXPECT_EQ(G.BindingEnergyTitle, " cut");
  EXPECT_EQ(G.KineticEnergyTitle, "0:KE");  // slot 0's field, one position late
}

}  // namespace
}  // namespace sorvan::testing_files
