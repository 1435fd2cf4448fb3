// The menu bar after start-up: the order and texts of its popups, the items
// grayed while no window is open, and the rebuild in another language.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/free_window.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "import/formats.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/menus.h"
#include "shell/command_table.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using sorvan::G;

// Adds nothing to ShellTest: every test below runs with its set-up and tear-down as they stand and
// then changes the window records and G directly.
class MenuBarTest : public ShellTest {};

// Texts of the bar's top-level items in the order MenuBarTree gives them, so one comparison with
// ExpectedTopTexts checks both the order and the wording.
std::vector<std::string> TopTexts() {
  std::vector<std::string> texts;
  for (const plat::MenuItemInfo& item : plat::MenuBarTree()) texts.push_back(item.text);
  return texts;
}

// The eleven popups in order, each with the language text it is named by.
std::vector<std::string> ExpectedTopTexts() {
  // Positions 3 and 7 take their names from LabelTexts and the other nine from MenuTexts, so a
  // popup moved between positions fails even when both texts exist.
  return {G.MenuTexts[81], G.MenuTexts[82],  G.MenuTexts[83], G.LabelTexts[23],
          G.MenuTexts[84], G.MenuTexts[85],  G.MenuTexts[86], G.LabelTexts[133],
          G.MenuTexts[87], G.MenuTexts[88],  G.MenuTexts[89]};
}

// The entries of a popup as command numbers, 0 for a separator and -1 for a
// nested popup.
std::vector<int> Entries(const plat::MenuItemInfo& popup) {
  // A separator is tested first, so it gives 0 even if it were marked as a popup. A nested popup
  // gives -1 whatever its id, so the cases compare a popup's shape without naming the ids of its
  // sub-popups.
  std::vector<int> ids;
  for (const plat::MenuItemInfo& item : popup.children)
    ids.push_back(item.separator ? 0 : item.popup ? -1 : item.id);
  return ids;
}

TEST_F(MenuBarTest, PopupsStandInOrderWithTheTextsOfTheLanguage) {
  const std::vector<std::string> expected = ExpectedTopTexts();
  // An empty text is rejected first, because two empty strings compare equal and would let the
  // order check pass for names never loaded.
  for (const std::string& text : expected) EXPECT_FALSE(text.empty());
  EXPECT_EQ(TopTexts(), expected);
}

TEST_F(MenuBarTest, PopupsHoldTheirEntriesInOrder) {
  const auto bar = plat::MenuBarTree();
  // The size is checked before the cases index bar up to position 10.
  ASSERT_EQ(bar.size(), 11u);
  struct Case {
    int position;
    std::vector<int> entries;
  };
  // Each case lists a popup's whole entry list, so any new, moved or removed item or separator
  // fails its case. For example, popup 4 must be exactly 4000, separator, 4100, 4200.
  const Case cases[] = {
      {0, {-1, 0, 1200, 0, 1330, 1340, 1341, 0, 5570, 0, 1300, 1400, 0, 1320, 0, 1700, 1800, 11100,
           1900, 0, 11000}},
      {1, {2210, 2220, 0, 21200, 0, -1, 2100, 2800, 0, 2200, 21100, 2300, 2400, 2700, 0, 2600, 0,
           -1, -1, 0, 2930}},
      {2, {-1, 3110, 0, 3114, 3113, 0, 3115, 0, 3130, 0, 3120, 3121}},
      {3, {8100, 3117, 0, 3118, 0, 1500, 31119, 0, 31121, 31120, 0, 3116, 0, 31122, 31124, 31125,
           31123}},
      {4, {4000, 0, 4100, 4200}},
      {5, {5100, 5200, 0, 5500, 0, 5300, 0, 5400, 0, 5530, 5540, 0, 5560, 5550, 0, 5561, 0, 5562}},
      {6, {6050, 6000, 0, 6030, 0, 6040, 0, 6010, 6020}},
      {7, {-1, 9800, 0, 9900, 0, 9700}},
      {8, {8010, 8020, 0, 8730, 8731, 0, 8710, 0, -1, 0, -1, 0, 8200, 0, -1, -1, 0, 8510, 8700, 0,
           8511, 8701, 0, -1, 0, -1, -1, 0, -1, -1}},
      {9, {9100, 9200, 9300}},
      {10, {10000}},
  };
  // The position is streamed so that a failure names the popup.
  for (const Case& c : cases) EXPECT_EQ(Entries(bar[c.position]), c.entries) << "popup " << c.position;
}

// File > Import: the items of today's formats in their order, each with its
// text, the two-column readers below a separator; and every item of the
// popup is the command of a format's row, shown with its row's text, so a
// new format brings its item and nothing stands there without a reader.
TEST_F(MenuBarTest, TheImportPopupHoldsEachFormatsItemWithItsText) {
  using namespace sorvan;
  const auto bar = plat::MenuBarTree();
  ASSERT_FALSE(bar.empty());
  ASSERT_FALSE(bar[0].children.empty());
  // The first child of File must be the nested Import popup. The two asserts above keep this index
  // in range.
  const plat::MenuItemInfo& import = bar[0].children[0];
  ASSERT_TRUE(import.popup);
  EXPECT_EQ(import.text, G.MenuTexts[5]);
  // The separator is written as {0, ""}, the same pair the loop below pushes for one, so the two
  // lists compare position by position.
  const std::vector<std::pair<int, std::string>> today = {
      {CmdImportEclipseTap, G.MenuTexts[2]},
      {CmdImportTapBlocks, G.MenuTexts[1]},
      {CmdImportPrefixedText, G.MenuTexts[3]},
      {CmdImportKeywordText, G.MenuTexts[4]},
      {CmdImportInfAsc, G.LabelTexts[10]},
      {CmdImportNumberedFiles, G.LabelTexts[11]},
      {CmdImportVamas, G.LabelTexts[15]},
      {CmdImportNpl, G.LabelTexts[63]},
      {CmdImportSpxExperiment, G.LabelTexts[106]},
      {CmdImportPcf, G.LabelTexts[140]},
      {0, ""},  // the separator
      {CmdImportTwoColumnBinding, G.LabelTexts[95]},
      {CmdImportTwoColumnBindingReversed, G.LabelTexts[96]},
      {CmdImportTwoColumnKineticReversed, G.LabelTexts[97]},
      {CmdImportTwoColumnKinetic, G.LabelTexts[98]},
  };
  std::vector<std::pair<int, std::string>> shown;
  // Every non-separator item must be a format's command placed in the Import popup and shown with
  // that row's text. Only ids listed in today are collected, and comparing the result with today
  // then checks their order and where the separator sits.
  for (const plat::MenuItemInfo& item : import.children) {
    if (item.separator) {
      shown.push_back({0, ""});
      continue;
    }
    const ImportFormatInfo* format = FindImportCommand(item.id);
    // An item with no format row stops the test and names the item's id and text.
    ASSERT_NE(format, nullptr) << item.id << " " << item.text;
    EXPECT_EQ(format->item.place, ImportItemPlace::ImportPopup);
    const bool menuText = format->item.group == ImportItemGroup::MenuTexts;
    // The row's text field is an index into one of two tables, and its group picks which:
    // MenuTexts or LabelTexts.
    EXPECT_EQ(item.text, menuText ? G.MenuTexts[format->item.text] : G.LabelTexts[format->item.text]);
    for (const auto& entry : today)
      if (entry.first == item.id) shown.push_back({item.id, item.text});
  }
  EXPECT_EQ(shown, today);
  // The transmission function's parameter file, the Transmission menu's last item.
  ASSERT_EQ(bar.size(), 11u);
  ASSERT_FALSE(bar[7].children.empty());
  EXPECT_EQ(bar[7].children.back().id, CmdImportTransmissionFunction);
  EXPECT_EQ(bar[7].children.back().text, G.LabelTexts[134]);
}

TEST_F(MenuBarTest, ItemsThatNeedAWindowAreGrayedWhileNoneIsOpen) {
  // With no window open at start-up, each of these ids must be grayed. The id is streamed so a
  // failure names the item.
  for (int id : {1200, 1320, 1340, 1341, 1400, 6000, 6050, 9100, 9200, 9300, 9400, 9500, 9600, 9800,
                 1500, 2100, 2200, 2210, 2300, 2400, 2700, 2930, 3110, 3113, 3114, 3116, 3117,
                 3118, 3130, 4000, 5100, 5200, 5300, 5400, 5500, 5530, 8100, 21100, 21200, 31119,
                 31120, 31121, 31122, 31123, 31124, 31125, 1800, 11100, 1900, 2220, 2600, 2800,
                 3115, 3120, 3121, 5560, 6030, 6040, 6010, 6020})
    EXPECT_FALSE(Enabled(id)) << id;
  // These items work without a window and stay enabled.
  for (int id : {1300, 1330, 1700, 4100, 4200, 5540, 5550, 5561, 5562, 5570, 8010, 8020, 8200,
                 8510, 8511, 8700, 8701, 8710, 8731, 9700, 9900, 10000, 11000})
    EXPECT_TRUE(Enabled(id)) << id;
  // Whole popups are checked through their handles: the language popup is open to change, the
  // background popup is not.
  EXPECT_TRUE(Enabled(PopupHandle(sorvan::PopupLanguage)));
  EXPECT_FALSE(Enabled(PopupHandle(sorvan::PopupBackground)));
}

TEST_F(MenuBarTest, AnOpenWindowEnablesTheSpectrumItemsAndGraysTheLanguage) {
  // The window is marked open by hand instead of importing a spectrum, so only UpdateMenuState
  // decides what changes.
  sorvan::Win[3].WindowOpen = true;
  sorvan::UpdateMenuState(3);
  for (int id : {1200, 1400, 2210, 3130, 9300, 5100, 2800, 3115, 1900}) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {8010, 8731, 6010, 6020, 5560, 3120, 3121}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(PopupHandle(sorvan::PopupLanguage)));
  EXPECT_TRUE(Enabled(PopupHandle(sorvan::PopupBackground)));

  // And closing it again gives back the state of no window.
  sorvan::Win[3].WindowOpen = false;
  sorvan::UpdateMenuState(3);
  EXPECT_FALSE(Enabled(1200));
  EXPECT_TRUE(Enabled(8010));
}

TEST_F(MenuBarTest, EveryKindOfWindowGetsItsOwnItems) {
  struct Case {
    int kind;
    int transmission;
    std::vector<int> enabled;
    std::vector<int> grayed;
  };
  // Window 2 is reused for every kind, and each case overwrites its kind and transmission flag.
  // For example, kind 0 with transmission 1 enables 6030 and 6040 but grays 6010, while kind 1
  // without transmission grays all of 6010, 6020, 6030 and 6040.
  const Case cases[] = {
      {0, 1, {1200, 6030, 6040, 1900}, {2210, 3120, 5560, 6010}},
      {1, 0, {1200, 5560}, {6030, 6040, 6010, 6020, 2210}},
      {2, 0, {6030, 6010, 6020}, {6040, 5560, 2210}},
      {3, 0, {6030, 6010, 6020}, {6040, 5560}},
      {4, 0, {6030, 6040, 6010, 6020}, {5560, 2210}},
      {5, 0, {6030, 6040, 6010, 6020}, {5560}},
  };
  for (const Case& c : cases) {
    sorvan::Win[2].WindowOpen = true;
    sorvan::Win[2].WindowKind = static_cast<sorvan::Byte>(c.kind);
    sorvan::Win[2].TransmissionActive = static_cast<sorvan::Byte>(c.transmission);
    G.CurrentWindow = 2;
    sorvan::UpdateMenuState(2);
    for (int id : c.enabled) EXPECT_TRUE(Enabled(id)) << "kind " << c.kind << " item " << id;
    for (int id : c.grayed) EXPECT_FALSE(Enabled(id)) << "kind " << c.kind << " item " << id;
  }
}

TEST_F(MenuBarTest, ASubtractedBackgroundGraysTheFitBackgroundItemAndButton) {
  // Actions 1 to 69 are each given the value 1 before the toolbar is built. Action 32's button is
  // then read back as BuildToolbar leaves it.
  for (int a = 1; a <= 69; ++a) G.ToolbarButtonOfAction[a] = 1;
  sorvan::BuildToolbar();
  sorvan::Win[1].WindowOpen = true;
  const int button = G.ToolbarButtonOfAction[32];
  for (int state = 0; state <= 5; ++state) {
    sorvan::Win[1].BackgroundState = static_cast<sorvan::Byte>(state);
    sorvan::UpdateMenuState(1);
    // Only background states 0 and 4 leave item 3115 and its button enabled. States 1, 2, 3 and 5
    // gray both, so menu and toolbar must agree on each state.
    const bool expected = state == 0 || state == 4;
    EXPECT_EQ(Enabled(3115), expected) << state;
    EXPECT_EQ(plat::ToolbarButtonAt(button).enabled, expected) << state;
  }
}

TEST_F(MenuBarTest, TheErrorMatrixItemFollowsTheCurrentWindow) {
  sorvan::Win[1].WindowOpen = true;
  sorvan::Win[2].WindowOpen = true;
  sorvan::Win[1].HessianValid = 1;
  G.CurrentWindow = 1;
  // The flag follows G.CurrentWindow, not the window passed in. Updating for window 2 while window
  // 1, whose Hessian is valid, is current enables the item. Updating for window 1 while window 2
  // is current grays it.
  sorvan::UpdateMenuState(2);
  EXPECT_EQ(G.ErrorMatrixItemFlag, sorvan::kItemEnabled);
  EXPECT_TRUE(Enabled(3121));
  G.CurrentWindow = 2;
  sorvan::UpdateMenuState(1);
  EXPECT_EQ(G.ErrorMatrixItemFlag, sorvan::kItemGrayed);
  EXPECT_FALSE(Enabled(3121));
}

TEST_F(MenuBarTest, AClosedSingleSpectrumWindowKeepsTheFlagsItCannotTell) {
  sorvan::Win[1].WindowOpen = true;
  sorvan::Win[1].BackgroundState = 1;  // grays 3115
  sorvan::UpdateMenuState(1);
  ASSERT_FALSE(Enabled(3115));
  sorvan::Win[2].SatelliteState = 1;
  // Window 2 is closed, so its satellite state must not gray 2800. Item 3115 keeps the grayed
  // state window 1 gave it.
  sorvan::UpdateMenuState(2);  // window 2 is not open
  EXPECT_TRUE(Enabled(2800));
  EXPECT_FALSE(Enabled(3115));
  EXPECT_TRUE(Enabled(9700));
}

TEST_F(MenuBarTest, ABarRebuiltWhileAWindowIsOpenShowsTheDialogFontGrayed) {
  sorvan::Win[1].WindowOpen = true;
  sorvan::UpdateMenuState(1);
  EXPECT_TRUE(Enabled(sorvan::CmdDialogFont));
  // The rebuilt bar takes its enabled states from the open window, not from the items as they
  // stood before. The dialog font item, enabled before the rebuild, comes back grayed.
  sorvan::DestroyMenuBar();
  sorvan::BuildMenuBar();
  EXPECT_FALSE(Enabled(sorvan::CmdDialogFont));
  EXPECT_FALSE(Enabled(sorvan::CmdLoadPresetting));
  EXPECT_TRUE(Enabled(sorvan::CmdPrintWindow));
}

TEST_F(MenuBarTest, TheEditPointsModeEnablesItsItemWithAMark) {
  sorvan::Win[1].WindowOpen = true;
  G.EditPointsMode = 1;
  sorvan::UpdateMenuState(1);
  // With the mode on, UpdateMenuState stores 8 as the item's flag. The rebuild below must turn
  // that into a check mark.
  EXPECT_EQ(G.EditPointsItemFlag, 8);
  EXPECT_TRUE(Enabled(sorvan::CmdEditPointsByMouse));
  sorvan::DestroyMenuBar();
  sorvan::BuildMenuBar();
  EXPECT_TRUE(Checked(sorvan::CmdEditPointsByMouse));
}

TEST_F(MenuBarTest, AfterStartUpEachOptionPopupHasExactlyOneMark) {
  const int popups[] = {sorvan::PopupEnergyScale, sorvan::PopupIntensityUnit,
                        sorvan::PopupDefaultPeakModel, sorvan::PopupDefaultPeakRelation,
                        sorvan::PopupLanguage, sorvan::PopupDecimalSign,
                        sorvan::PopupColumnSeparator, sorvan::PopupDefaultErrorDisplay,
                        sorvan::PopupDefaultErrorMethod};
  for (int popup : popups) {
    int marks = 0;
    // Each checked item adds 1, so exactly one selected option per popup gives 1.
    for (const plat::MenuItemInfo& item : plat::MenuTree(PopupHandle(popup))) marks += item.checked;
    EXPECT_EQ(marks, 1) << "popup " << popup;
  }
}

TEST_F(MenuBarTest, ANumberOutsideTheMenuDoesNothing) {
  const std::vector<std::string> before = sorvan::PresettingLines();
  const auto menuBefore = plat::driver::DescribeMenu();
  // None of these numbers belongs to a command group, including 0, negatives and numbers beside
  // real ids.
  for (int command : {0, 1, 1234, 8123 + 1, 99999, -1110}) {
    EXPECT_EQ(sorvan::GroupOfCommand(command), sorvan::CommandGroup::None) << command;
    int index = 0;
    int number = command;
    // Form_MenuEvent takes its two arguments as modifiable ints, so copies are passed. It must
    // leave both the presetting lines and the menu description unchanged.
    sorvan::Form_MenuEvent(index, number);
  }
  EXPECT_EQ(sorvan::PresettingLines(), before);
  EXPECT_EQ(plat::driver::DescribeMenu(), menuBefore);
}

TEST_F(MenuBarTest, EveryMenuCommandBelongsToAGroup) {
  std::vector<int> ids;
  std::function<void(const std::vector<plat::MenuItemInfo>&)> collect =
      [&](const std::vector<plat::MenuItemInfo>& tree) {
        for (const plat::MenuItemInfo& item : tree) {
          if (item.popup) collect(item.children);
          else if (!item.separator) ids.push_back(item.id);
        }
      };
  collect(plat::MenuBarTree());
  // No item of the menus of today is lost (a new command only adds one).
  EXPECT_GE(ids.size(), 133u);
  for (int id : ids) EXPECT_NE(sorvan::GroupOfCommand(id), sorvan::CommandGroup::None) << id;
  EXPECT_EQ(sorvan::GroupOfCommand(sorvan::CmdLanguageSpanish), sorvan::CommandGroup::Options);
}

TEST_F(MenuBarTest, OnlyAnOpenCurrentWindowCanBeActedOn) {
  const struct {
    int current;
    bool open;
    bool expected;
  } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {101, true, false}};
  for (const auto& c : cases) {
    G.CurrentWindow = static_cast<sorvan::Byte>(c.current);
    // Win is only written up to index 100, the highest index these tests use, so case 101 only
    // sets G.CurrentWindow.
    if (c.current <= 100) sorvan::Win[c.current].WindowOpen = c.open;
    EXPECT_EQ(sorvan::CurrentWindowIsOpen(), c.expected) << c.current;
  }
}

TEST_F(MenuBarTest, AllWindowsOpenLeaveNoFreeWindow) {
  // With no window open the lowest free one is 1. With 1 to 99 open it is 100, and asking for 100
  // is not refused.
  EXPECT_EQ(sorvan::LowestFreeWindow(), 1);
  for (int w = 1; w <= 99; ++w) sorvan::Win[w].WindowOpen = true;
  EXPECT_EQ(sorvan::LowestFreeWindow(), 100);
  EXPECT_FALSE(sorvan::RefuseWhenNoFreeWindow(100));
  sorvan::Win[100].WindowOpen = true;
  EXPECT_EQ(sorvan::LowestFreeWindow(), 101);
  AnswerBoxIfShown();
  // With window 100 open too, 101 comes back and is refused, leaving G.CommandId at 1. An answer
  // is readied before the call and unused ones are dropped after, so the box the refusal may show
  // does not wait.
  EXPECT_TRUE(sorvan::RefuseWhenNoFreeWindow(101));
  EXPECT_EQ(G.CommandId, 1);
  DropUnusedAnswers();
}


}  // namespace
}  // namespace shelltest
