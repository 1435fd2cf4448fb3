// Checks of the shipped language file: its field layout, the rules its texts
// must keep for the program to work (no comma, distinct toolbar texts, stored
// names that survive a language switch) and its single-byte encoding, which
// the program reads into its UTF-8 texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/line_shapes.h"
#include "support/language_layout.h"
#include "tests/core/data_files.h"

namespace {

using namespace languagelayout;

// Every test reads this one file afresh, so the checks hold for whatever file the path names.
const char* const kLanguageFile = "settings/language 2006.set";

// The language file split into its texts, as the program assigns them.
class LanguageFile {
 public:
  // Each LanguageFile reads the whole file when it is constructed, so each test works on its own
  // copy of the fields.
  LanguageFile() : fields_(datafiles::ReadFields(kLanguageFile)) {}
  size_t FieldCount() const { return fields_.size(); }
  // A 1-based text index within a group and a slot 0..4 map through the layout to a field number;
  // at() throws std::out_of_range past the last field, so a short file fails the test instead of
  // reading beyond the vector.
  const std::string& Text(Group g, int index, int slot) const { return fields_.at(TextField(g, index, slot)); }
  const std::string& Separator(Group g) const { return fields_.at(SeparatorField(g)); }
  // The five slots of single text `which` follow one another from field 1 + 5 * which: which 4,
  // slot 2 is field 23.
  const std::string& Single(int which, int slot) const { return fields_.at(1 + 5 * which + slot); }
  const std::vector<std::string>& Fields() const { return fields_; }

 private:
  std::vector<std::string> fields_;
};

// Only the first ampersand goes, so "A&b&c" becomes "Ab&c"; a text without one comes back
// unchanged.
std::string StripFirstAmpersand(std::string text) {
  auto k = text.find('&');
  if (k != std::string::npos) text.erase(k, 1);
  return text;
}

TEST(DataLanguage, HasTheFieldsOfTheLayoutAndNoComma) {
  LanguageFile file;
  // The unqualified FieldCount() here is the layout's count from languagelayout, not the member.
  EXPECT_EQ(file.FieldCount(), static_cast<size_t>(FieldCount()));
  const std::string bytes = datafiles::ReadBytes(kLanguageFile);
  EXPECT_EQ(bytes.find(','), std::string::npos) << "a comma would shift every later text";
  EXPECT_TRUE(datafiles::AllLinesEndCrLf(bytes));
}

// The script writes the sizes the program reads with together with the file;
// each separator names its group's size as the file was written.
TEST(DataLanguage, SeparatorsNameTheSizesTheProgramReadsWith) {
  // The names stand in the order of the Group values 0..4, so group g's separator must read "-----
  // <name> 1 to N -----" with N = kGroupSize[g].
  const char* const names[kGroupCount] = {"MenuTexts", "ButtonTexts", "MessageTexts", "CaptionTexts",
                                          "LabelTexts"};
  LanguageFile file;
  for (int g = 0; g < kGroupCount; ++g)
    EXPECT_EQ(file.Separator(Group(g)),
              "----- " + std::string(names[g]) + " 1 to " + std::to_string(kGroupSize[g]) + " -----");
}

TEST(DataLanguage, IsSingleByteWindows1252) {
  const std::string bytes = datafiles::ReadBytes(kLanguageFile);
  // UTF-8 would put a lead byte 0xC3 before every umlaut and accent.
  EXPECT_EQ(bytes.find('\xC3'), std::string::npos);
  LanguageFile file;
  // German slot of "Smooth" and Spanish slot of "Remove satellites", as the
  // file channels give them to the program.
  EXPECT_EQ(file.Text(kMenu, 34, 0), "&Gl\u00E4tten");
  EXPECT_EQ(file.Text(kMenu, 29, 2), "Eliminar &sat\u00E9lites");
}

TEST(DataLanguage, SlotsThreeAndFourCopyEnglishAndNoTextIsEmpty) {
  LanguageFile file;
  for (int g = 0; g < kGroupCount; ++g)
    for (int i = 1; i <= kGroupSize[g]; ++i)
      for (int slot = 0; slot < 5; ++slot) {
        const std::string& text = file.Text(Group(g), i, slot);
        EXPECT_FALSE(text.empty()) << "group " << g << " index " << i << " slot " << slot;
        // Slot 1 is the reference, so slots 3 and 4 must repeat it text for text, for every index
        // of every group.
        if (slot >= 3) {
          EXPECT_EQ(text, file.Text(Group(g), i, 1)) << "group " << g << " index " << i;
        }
      }
}

TEST(DataLanguage, ToolbarActionTextsAreDistinctInEverySlot) {
  // The 34 menu and 35 label indices together name the 69 toolbar actions; the final size check
  // fails both on a clash within a slot and on a list that lost an index.
  const int menu[] = {5,  9,  10, 11, 12, 13, 14, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 40,
                      41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 77, 78, 79};
  const int label[] = {5,  12, 13, 20,  23,  24,  40,  45,  59,  60,  70,  73,  76,  78,  79,  81,  83, 84,
                       99, 118, 120, 121, 123, 124, 145, 146, 148, 149, 152, 153, 157, 158, 179, 180, 214};
  LanguageFile file;
  for (int slot = 0; slot < 5; ++slot) {
    // One set per slot: texts are compared after the first ampersand is dropped, so "&Ab" and
    // "A&b" clash.
    std::set<std::string> seen;
    for (int i : menu) EXPECT_TRUE(seen.insert(StripFirstAmpersand(file.Text(kMenu, i, slot))).second)
        << "MenuTexts " << i << " slot " << slot;
    for (int i : label) EXPECT_TRUE(seen.insert(StripFirstAmpersand(file.Text(kLabel, i, slot))).second)
        << "LabelTexts " << i << " slot " << slot;
    EXPECT_EQ(seen.size(), 69u);
  }
}

struct DistinctCase {
  const char* what;
  std::vector<std::pair<Group, int>> texts;
};

TEST(DataLanguage, TextsTheProgramComparesAreDistinct) {
  // Each case lists texts that must differ from one another within a slot; "confirm titles" is two
  // cases, so texts 8 and 9 may be equal while each differs from 10.
  const DistinctCase cases[] = {
      {"background names", {{kMessage, 1}, {kMessage, 2}, {kMessage, 3}, {kMessage, 4}, {kMessage, 5}}},
      {"confirm titles", {{kMessage, 8}, {kMessage, 10}}},
      {"confirm titles", {{kMessage, 9}, {kMessage, 10}}},
      {"scale operations", {{kMessage, 17}, {kMessage, 19}, {kLabel, 214}}},
      {"arithmetic operations", {{kMessage, 21}, {kMessage, 22}, {kMessage, 23}, {kMessage, 24}}},
      {"peak types", {{kMessage, 47}, {kMessage, 52}}},
  };
  LanguageFile file;
  for (int slot = 0; slot < 5; ++slot)
    for (const auto& c : cases) {
      std::set<std::string> seen;
      // Equal texts collapse in the set, so its size falls below the number listed.
      for (auto [g, i] : c.texts) seen.insert(file.Text(g, i, slot));
      EXPECT_EQ(seen.size(), c.texts.size()) << c.what << " slot " << slot;
    }
}

TEST(DataLanguage, WindowChoiceModesListingFittedWindowsDifferFromTheOthers) {
  LanguageFile file;
  for (int slot = 0; slot < 5; ++slot) {
    // In each slot, neither Label 33 nor Message 78 may equal any of these four texts.
    const std::set<std::string> fitted = {file.Text(kMessage, 87, slot), file.Text(kLabel, 46, slot),
                                          file.Text(kLabel, 120, slot), file.Text(kLabel, 121, slot)};
    EXPECT_EQ(fitted.count(file.Text(kLabel, 33, slot)), 0u) << "slot " << slot;
    EXPECT_EQ(fitted.count(file.Text(kMessage, 78, slot)), 0u) << "slot " << slot;
  }
}

TEST(DataLanguage, StoredNamesReadTheSameInEverySlot) {
  const std::pair<Group, int> stored[] = {{kMessage, 1},  {kMessage, 2},  {kMessage, 3},  {kMessage, 4},
                                          {kMessage, 5},  {kMessage, 17}, {kMessage, 19}, {kMessage, 21},
                                          {kMessage, 22}, {kMessage, 23}, {kMessage, 24}, {kMessage, 47},
                                          {kMessage, 52}, {kLabel, 214}};
  LanguageFile file;
  for (auto [g, i] : stored) {
    const std::string& english = file.Text(g, i, 1);
    // The reference text may not start or end with a blank; then every slot must equal it, so a
    // name stored in one language reads the same after a switch.
    EXPECT_NE(english.front(), ' ') << "index " << i;
    EXPECT_NE(english.back(), ' ') << "index " << i;
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(file.Text(g, i, slot), english) << "index " << i;
  }
  for (int slot = 0; slot < 5; ++slot) {
    // Message 52 begins with 'D' in every slot and Message 47 never does, so the first letter
    // alone tells the two peak types apart.
    EXPECT_EQ(file.Text(kMessage, 52, slot).front(), 'D');
    EXPECT_NE(file.Text(kMessage, 47, slot).front(), 'D');
  }
}

TEST(DataLanguage, TextsThatLoseTheirFirstCharacterBeginWithAnAmpersand) {
  std::vector<std::pair<Group, int>> texts = {{kMenu, 62}, {kMenu, 63},   {kLabel, 2},
                                              {kLabel, 3}, {kLabel, 116}, {kLabel, 117}};
  // Every line shape's name, shown without its first character: a shape
  // added to the table is checked with the shapes there now.
  for (auto row : sorvan::kLineShapeRows) {
    // Each row is called to get its entry; a name group that is neither Menu nor Message is taken
    // as Label.
    const sorvan::TextRef name = row().name;
    const Group g = name.group == sorvan::TextRef::Menu      ? kMenu
                    : name.group == sorvan::TextRef::Message ? kMessage
                                                             : kLabel;
    texts.emplace_back(g, name.index);
  }
  LanguageFile file;
  for (auto [g, i] : texts)
    for (int slot = 0; slot < 5; ++slot)
      EXPECT_EQ(file.Text(g, i, slot).front(), '&') << "group " << g << ", text " << i;
}

TEST(DataLanguage, TextsJoinedToANumberCarryTheirBlank) {
  LanguageFile file;
  for (int slot = 0; slot < 5; ++slot) {
    // These texts are joined directly to a number, so they must carry the blank themselves:
    // trailing ones at the end, Message 30 at its start.
    EXPECT_EQ(file.Single(4, slot).back(), ' ') << "cursor readout prefix, slot " << slot;
    for (int i : {25, 34, 36, 37, 90, 114}) EXPECT_EQ(file.Text(kMessage, i, slot).back(), ' ') << i;
    for (int i : {128, 144}) EXPECT_EQ(file.Text(kLabel, i, slot).back(), ' ') << i;
    EXPECT_EQ(file.Text(kMessage, 30, slot).front(), ' ');
  }
  // Checked in slot 1 only; rfind with position 0 tests that the caption begins with the name.
  EXPECT_EQ(file.Single(0, 1), "Binding energy / eV");
  EXPECT_EQ(file.Text(kCaption, 1, 1).rfind("Sorvan", 0), 0u);
}

}  // namespace
