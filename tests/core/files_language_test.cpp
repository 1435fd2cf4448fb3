// Tests of the language file reader: the chosen slot, an index beyond the
// five slots, the layout before the groups had room, a file that ends
// early, a comma in a text and a missing file.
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
// The name each group's separator line carries.
const char* const kSeparatorNames[languagelayout::kGroupCount] = {"MenuTexts", "ButtonTexts", "MessageTexts",
                                                                   "CaptionTexts", "LabelTexts"};
constexpr int kFixedSizes[languagelayout::kGroupCount] = {89, 17, 129, 20, 220};

// A language file in which field "<slot>:<group><index>" names itself, with
// `sizes` texts in the groups (the program's rooms unless given), each group
// after a separator that names it (or, with `namedSeparators` false, any
// text).
std::vector<std::string> LanguageFields(const int (&sizes)[languagelayout::kGroupCount] = kGroupSize,
                                        bool namedSeparators = true) {
  std::vector<std::string> fields{"Sorvan language file"};
  auto text = [&fields](const std::string& name) {
    for (int slot = 0; slot < 5; ++slot) fields.push_back(std::to_string(slot) + ":" + name);
  };
  for (const char* single : {"BE", "KE", "Counts", "Cps", "Readout"}) text(single);
  for (int g = 0; g < languagelayout::kGroupCount; ++g) {
    fields.push_back(namedSeparators ? "----- " + std::string(kSeparatorNames[g]) + " -----"
                                     : std::string("--- separator: any text ---"));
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

// Language files written before the groups kept spare room hold 89, 17,
// 129, 20 and 220 texts (2406 fields): a user's own file of that layout
// keeps every text in its place, and the texts it lacks keep what they held.
// The layout is told by the sizes of the groups between the separators that
// name them, so a field more or less at its end changes nothing before it;
// a file whose separators name no group is told by its field count.
TEST_F(LanguageTest, FileOfTheLayoutWithoutRoomKeepsEveryTextInItsPlace) {
  const struct {
    const char* what;
    bool named;
    int extraFields;  // fields added (or, below 0, removed) at the end
    bool faulty;
  } cases[] = {
      {"named separators", true, 0, false},
      {"separators of any text", false, 0, false},
      {"a field more", true, 1, false},
      {"an empty line more", true, 1, false},
      {"a field more, separators of any text", false, 1, false},
      {"a field less", true, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> fields = LanguageFields(kFixedSizes, c.named);
    ASSERT_EQ(fields.size(), 2406u);
    if (c.extraFields > 0) fields.push_back(std::string(c.what).find("empty") != std::string::npos ? "" : "more");
    if (c.extraFields < 0) fields.pop_back();
    Write(kFile, Joined(fields));
    G.LanguageIndex = 2;
    G.MenuTexts[kFixedSizes[0] + 1] = "kept menu";
    G.MessageTexts[kFixedSizes[2] + 1] = "kept message";
    G.LabelTexts[kLabelTextCount] = "kept label";
    G.LabelTexts[kFixedSizes[4]] = "kept last";
    bool faultTold = false;
    try {
      ReadLanguageFile();
    } catch (const LanguageFileFault& e) {
      faultTold = true;
      EXPECT_EQ(e.path(), Path(kFile));
    }
    EXPECT_EQ(faultTold, c.faulty);
    auto expect_group = [](const auto& texts, int g, int upTo) {
      for (int i = 1; i <= upTo; ++i) EXPECT_EQ(texts[i], "2:" + std::string(kGroupNames[g]) + std::to_string(i));
    };
    EXPECT_EQ(G.ReadoutPrefix, "2:Readout");
    expect_group(G.MenuTexts, 0, kFixedSizes[0]);
    expect_group(G.ButtonTexts, 1, kFixedSizes[1]);
    expect_group(G.MessageTexts, 2, kFixedSizes[2]);
    expect_group(G.CaptionTexts, 3, kFixedSizes[3]);
    // A field less at the end takes slot 4 of the last text: slot 2 is read.
    expect_group(G.LabelTexts, 4, kFixedSizes[4]);
    EXPECT_EQ(G.MenuTexts[kFixedSizes[0] + 1], "kept menu");
    EXPECT_EQ(G.MessageTexts[kFixedSizes[2] + 1], "kept message");
    EXPECT_EQ(G.LabelTexts[kLabelTextCount], "kept label");
  }
}

// A file of the program's layout cut to exactly the field count of the
// layout without room is still read in the program's layout, and is told
// to end early: the texts before its end stay in their places.
TEST_F(LanguageTest, FileOfTheProgramsLayoutCutToTheOldFieldCountEndsEarly) {
  std::vector<std::string> fields = LanguageFields();
  fields.resize(2406);
  Write(kFile, Joined(fields));
  G.LanguageIndex = 1;
  G.LabelTexts[kLabelTextCount] = "kept";
  EXPECT_THROW(ReadLanguageFile(), LanguageFileFault);
  EXPECT_EQ(G.MenuTexts[kMenuTextCount], "1:M" + std::to_string(kMenuTextCount));
  EXPECT_EQ(G.ButtonTexts[kButtonTextCount], "1:B" + std::to_string(kButtonTextCount));
  EXPECT_EQ(G.CaptionTexts[1], "1:C1");
  EXPECT_EQ(G.LabelTexts[1], "1:L1");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "kept");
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

// A comma ends a field: the text it stands in is cut there, and the rest
// of its line is dropped, so that no later text moves. The user is told
// when the text read was cut; a comma in another slot's text harms nothing.
// A file that gives the five slots of a text on one line, comma-separated,
// holds just the fields of its layout and is read by its fields.
TEST_F(LanguageTest, CommaInATextCutsItAndMovesNoOtherText) {
  std::vector<std::string> fields = LanguageFields();
  fields[1] = "0:BE, cut";
  Write(kFile, Joined(fields));
  G.LanguageIndex = 1;
  EXPECT_NO_THROW(ReadLanguageFile());
  EXPECT_EQ(G.BindingEnergyTitle, "1:BE");
  EXPECT_EQ(G.KineticEnergyTitle, "1:KE");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "1:L" + std::to_string(kLabelTextCount));

  G.LanguageIndex = 0;
  try {
    ReadLanguageFile();
    ADD_FAILURE() << "a cut text was not reported";
  } catch (const LanguageFileFault& e) {
    EXPECT_NE(std::string(e.what()).find("Zeile 2: Ein Komma"), std::string::npos) << e.what();
  }
  EXPECT_EQ(G.BindingEnergyTitle, "0:BE");
  EXPECT_EQ(G.KineticEnergyTitle, "0:KE");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "0:L" + std::to_string(kLabelTextCount));

  // Five slots a line.
  std::string lines = fields[0] + "\r\n";
  fields[1] = "0:BE";
  for (std::size_t i = 1; i < fields.size();) {
    const bool separator = fields[i].rfind("-----", 0) == 0;
    const std::size_t n = separator ? 1 : 5;
    for (std::size_t k = 0; k < n; ++k) lines += (k ? "," : "") + fields[i + k];
    lines += "\r\n";
    i += n;
  }
  Write(kFile, lines);
  G.LanguageIndex = 2;
  EXPECT_NO_THROW(ReadLanguageFile());
  EXPECT_EQ(G.BindingEnergyTitle, "2:BE");
  EXPECT_EQ(G.MenuTexts[7], "2:M7");
  EXPECT_EQ(G.LabelTexts[kLabelTextCount], "2:L" + std::to_string(kLabelTextCount));
}

}  // namespace
}  // namespace sorvan::testing_files
