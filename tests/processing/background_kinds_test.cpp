// The table of the background kinds as the one place a kind is named: the
// names that the presetting keeps and a language switch carries over, read
// from the shipped language file, and the procedure behind every kind that
// a menu item or a kept name computes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/language.h"
#include "processing/background_procedures.h"
#include "tests/core/files_fixture.h"

namespace sorvan::testing_files {
namespace {

// The one-shot kinds' names are what BackgroundName keeps in the presetting
// and compares after reading: in every slot of the shipped language file
// they read the same, without blanks at their ends, and tell the kinds
// apart, so that the name finds its kind again in any language.
TEST_F(FilesTest, TheShippedNamesOfTheOneShotKindsFindTheirKindInEverySlot) {
  G.ProgramFolder = plat::ProgramPath(testsupport::SourceDir() + "/data");
  G.LanguageFilePath = Path("\\settings\\language 2006.set");
  std::vector<std::string> firstSlot;
  for (int slot = 0; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    G.LanguageIndex = static_cast<Byte>(slot);
    ReadLanguageFile();
    std::vector<std::string> names;
    std::set<std::string> distinct;
    for (const BackgroundKind& kind : BackgroundKinds()) {
      const std::string name = BackgroundKindName(kind.code);
      EXPECT_FALSE(name.empty()) << kind.code;
      if (!kind.oneShot) continue;
      EXPECT_EQ(name, plat::Trim(name)) << kind.code;
      EXPECT_TRUE(distinct.insert(name).second) << name;
      EXPECT_EQ(BackgroundKindNamed(name), &kind) << name;
      names.push_back(name);
    }
    if (slot == 0) firstSlot = names;
    EXPECT_EQ(names, firstSlot);
  }
}

// A Background item, the toolbar's repeat and a series reach a kind through
// its procedure: a row with an item or a kept name but no procedure would be
// an item that does nothing.
TEST(BackgroundKinds, EveryKindAnItemOrAKeptNameComputesHasItsProcedure) {
  int items = 0;
  for (const BackgroundKind& kind : BackgroundKinds()) {
    SCOPED_TRACE(kind.code);
    if (kind.command != 0) {
      ++items;
      EXPECT_EQ(BackgroundKindOfCommand(kind.command), &kind);
    }
    EXPECT_EQ(BackgroundProcedureOf(kind.code) != nullptr, kind.command != 0 || kind.oneShot);
    EXPECT_FALSE(kind.oneShot && kind.fitted);
    EXPECT_EQ(BackgroundKindOf(kind.code), &kind);
    EXPECT_LE(kind.code, HighestBackgroundKind());
  }
  EXPECT_GT(items, 0);
  EXPECT_EQ(BackgroundKindOf(0), nullptr);
  EXPECT_EQ(BackgroundKindOf(HighestBackgroundKind() + 1), nullptr);
  EXPECT_EQ(BackgroundProcedureOf(0), nullptr);
}

}  // namespace
}  // namespace sorvan::testing_files
