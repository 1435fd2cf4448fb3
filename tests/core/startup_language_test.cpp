// The program started with a language file that is not quite whole, in the
// layout the program ships and in the layout before the groups had room (89,
// 17, 129, 20 and 220 texts): what the menus, the toolbar, the buttons and
// the main caption show, and what the user is told, at start-up and after a
// language change through the Options menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/language_sizes.h"
#include "core/model.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "shell/startup.h"
#include "support/language_layout.h"
#include "support/program_folder.h"

namespace {

using namespace sorvan;
using languagelayout::TextField;

constexpr const char* kLanguageFile = "settings/language 2006.set";
constexpr int kLineLanguageIndex = 353;
constexpr int kFixedSizes[languagelayout::kGroupCount] = {89, 17, 129, 20, 220};
constexpr const char* kGroupNames[languagelayout::kGroupCount] = {"MenuTexts", "ButtonTexts", "MessageTexts",
                                                                   "CaptionTexts", "LabelTexts"};

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The shipped file cut to the layout before the groups had room: each group
// keeps its first texts, under a separator that names it and that size.
std::vector<std::string> FixedLayout(const std::vector<std::string>& shipped) {
  std::vector<std::string> out(shipped.begin(), shipped.begin() + languagelayout::SeparatorField(languagelayout::kMenu));
  for (int g = 0; g < languagelayout::kGroupCount; ++g) {
    const auto group = static_cast<languagelayout::Group>(g);
    out.push_back("----- " + std::string(kGroupNames[g]) + " 1 to " + std::to_string(kFixedSizes[g]) + " -----");
    const int first = languagelayout::SeparatorField(group) + 1;
    out.insert(out.end(), shipped.begin() + first, shipped.begin() + first + 5 * kFixedSizes[g]);
  }
  return out;
}

// Every text the menu bar shows, popups and items in order.
void Collect(const std::vector<plat::MenuItemInfo>& tree, std::vector<std::string>& texts) {
  for (const plat::MenuItemInfo& item : tree) {
    texts.push_back(item.text);
    Collect(item.children, texts);
  }
}

// What the program shows from its language texts.
struct Shown {
  std::string caption;
  std::vector<std::string> menus;
  std::string toolbar;
  std::string ok;
  std::string seriesMenu;
  std::string exportFitTable;
  std::vector<std::string> menuTexts;  // MenuTexts 1.. in order
};

Shown WhatIsShown() {
  Shown s;
  s.caption = plat::Caption(101);
  Collect(plat::MenuBarTree(), s.menus);
  s.toolbar = plat::driver::DescribeToolbar();
  s.ok = G.ButtonTexts[2];
  s.seriesMenu = G.LabelTexts[23];
  s.exportFitTable = G.LabelTexts[45];
  for (int i = 1; i <= kMenuTextCount; ++i) s.menuTexts.push_back(G.MenuTexts[i]);
  return s;
}

class StartupLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::driver::Reset();
    shipped_ = SplitLines(folder_.Read(kLanguageFile));
    folder_.SetPresettingLine(kLineLanguageIndex, "1");
  }
  void TearDown() override { plat::driver::Finish(); }

  // Starts the program with these lines as its language file; a box naming
  // the file is answered when `boxExpected`.
  Shown StartWith(const std::vector<std::string>& lines, bool boxExpected) {
    plat::driver::Reset();
    folder_.Write(kLanguageFile, Joined(lines));
    if (boxExpected) plat::script::AnswerMessage(1, "language 2006.set");
    // A box the script did not expect fails this case alone.
    try {
      EXPECT_TRUE(PrepareProgram());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    return WhatIsShown();
  }
  std::string Messages() const {
    std::string all;
    for (const plat::MessageRecord& m : plat::MessagesShown()) all += m.text + "\n";
    return all;
  }

  testsupport::ProgramFolder folder_;
  std::vector<std::string> shipped_;
};

// One change to a language file, what the user is told (a part of the box,
// or nothing), and which texts then differ from the whole file's.
struct Damage {
  const char* what;
  std::function<void(std::vector<std::string>&, int lastLine)> change;
  std::function<std::string(int lastLine)> told;  // "" for no box
  bool menusShifted;                              // the menu texts after the fault move
};

int LineOf(int index, int slot) { return TextField(languagelayout::kMenu, index, slot) + 1; }

const Damage kDamages[] = {
    {"an empty line after the last text", [](auto& l, int) { l.push_back(""); }, [](int) { return ""; }, false},
    {"a line more after the last text", [](auto& l, int) { l.push_back("one more"); },
     [](int) { return ""; }, false},
    {"a line less at the end", [](auto& l, int) { l.pop_back(); },
     [](int last) { return "The file ends at line " + std::to_string(last - 1) + ", before its last text"; },
     false},
    {"a comma in the last text",
     [](auto& l, int last) { l[static_cast<std::size_t>(last - 4)] += ", and more"; },
     [](int last) { return "Line " + std::to_string(last - 3) + ": a comma cuts the text there"; }, false},
    {"a comma in a menu text",
     [](auto& l, int) { l[static_cast<std::size_t>(LineOf(5, 1) - 1)] += ", again"; },
     [](int) { return "Line " + std::to_string(LineOf(5, 1)) + ": a comma cuts the text there"; }, false},
    {"a comma in a menu text of another language",
     [](auto& l, int) { l[static_cast<std::size_t>(LineOf(5, 0) - 1)] += ", wieder"; },
     [](int) { return ""; }, false},
    {"a line more among the menu texts",
     [](auto& l, int) { l.insert(l.begin() + LineOf(50, 1), "one more"); },
     [](int) { return "Lines 27 to "; }, true},
    {"a line less among the menu texts", [](auto& l, int) { l.erase(l.begin() + LineOf(50, 1)); },
     [](int) { return "Lines 27 to "; }, true},
};

// Both layouts, every damage: the texts of the groups the fault is not in
// are the whole file's (caption, OK button, Series menu, toolbar), a comma
// cuts only its own text, and the user is told where the file is faulty,
// or nothing where nothing was lost.
TEST_F(StartupLanguageTest, ADamagedFileOfEitherLayoutKeepsEveryTextOutsideTheFault) {
  const std::vector<std::string> layouts[] = {shipped_, FixedLayout(shipped_)};
  const char* const layoutNames[] = {"shipped layout", "layout without room"};
  for (int k = 0; k < 2; ++k) {
    const std::vector<std::string>& whole = layouts[k];
    const Shown expected = StartWith(whole, false);
    ASSERT_TRUE(plat::MessagesShown().empty()) << Messages();
    ASSERT_EQ(expected.ok, "OK");
    ASSERT_EQ(expected.caption, "Sorvan - photoelectron spectrum analysis");
    ASSERT_EQ(expected.seriesMenu, "&Series");
    const int last = static_cast<int>(whole.size());
    for (const Damage& d : kDamages) {
      SCOPED_TRACE(std::string(layoutNames[k]) + ": " + d.what);
      std::vector<std::string> lines = whole;
      d.change(lines, last);
      const std::string told = d.told(last);
      const Shown shown = StartWith(lines, !told.empty());
      if (told.empty()) {
        EXPECT_TRUE(plat::MessagesShown().empty()) << Messages();
      } else {
        EXPECT_EQ(plat::MessagesShown().size(), 1u) << Messages();
        EXPECT_NE(Messages().find("language 2006.set"), std::string::npos) << Messages();
        EXPECT_NE(Messages().find(told), std::string::npos) << Messages();
      }
      EXPECT_EQ(shown.caption, expected.caption);
      EXPECT_EQ(shown.ok, expected.ok);
      EXPECT_EQ(shown.seriesMenu, expected.seriesMenu);
      EXPECT_EQ(shown.exportFitTable, expected.exportFitTable);
      if (!d.menusShifted) {
        EXPECT_EQ(shown.menuTexts, expected.menuTexts);
        EXPECT_EQ(shown.menus, expected.menus);
        EXPECT_EQ(shown.toolbar, expected.toolbar);
      } else {
        // The texts before the fault stay; those after it in its group move.
        for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(shown.menuTexts[i], expected.menuTexts[i]) << i + 1;
        EXPECT_NE(shown.menuTexts[50], expected.menuTexts[50]);
      }
    }
  }
}

// A file changed while the program runs, then read again by a language
// change through the Options menu: the box names the file and the line in
// the new language's words, and the texts outside the fault are the new
// language's.
TEST_F(StartupLanguageTest, ALanguageChangeReadsAFileChangedMeanwhileAndSaysWhereItIsFaulty) {
  const std::vector<std::string> layouts[] = {shipped_, FixedLayout(shipped_)};
  for (const std::vector<std::string>& whole : layouts) {
    SCOPED_TRACE(whole.size());
    StartWith(whole, false);
    ASSERT_TRUE(plat::MessagesShown().empty()) << Messages();
    std::vector<std::string> lines = whole;
    std::size_t caption = 0;
    while (caption < lines.size() && lines[caption] != "Sorvan - Auswertung von Photoelektronenspektren") ++caption;
    ASSERT_LT(caption, lines.size());
    lines[caption] += ", Version 2006";
    lines.push_back("");
    folder_.Write(kLanguageFile, Joined(lines));

    plat::script::AnswerMessage(1, "language 2006.set");
    plat::driver::ChooseMenu(CmdLanguageGerman);
    EXPECT_EQ(plat::MessagesShown().size(), 1u) << Messages();
    EXPECT_NE(Messages().find("Diese Datei konnte nicht vollst\u00E4ndig gelesen werden"), std::string::npos)
        << Messages();
    EXPECT_NE(Messages().find("Zeile " + std::to_string(caption + 1) + ": Ein Komma schneidet den Text dort ab"),
              std::string::npos)
        << Messages();
    EXPECT_EQ(G.LanguageIndex, 0);
    EXPECT_EQ(G.CaptionTexts[1], "Sorvan - Auswertung von Photoelektronenspektren");
    EXPECT_EQ(G.ButtonTexts[2], "OK");
    EXPECT_EQ(G.LabelTexts[23], "&Serie");
    EXPECT_EQ(G.LabelTexts[45], "Fit&tabelle exportieren");
    std::vector<std::string> menus;
    Collect(plat::MenuBarTree(), menus);
    EXPECT_NE(std::find(menus.begin(), menus.end(), "&Serie"), menus.end());
  }
}

}  // namespace
