// The font and colour pickers: what a choice changes, and that Cancel
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "core/menu_commands.h"
#include "shell/pickers.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using sorvan::G;

// Adds nothing to ShellTest; the name groups the picker tests.
class PickersTest : public ShellTest {};

// Sets only name, size and bold; every other FontSpec field keeps its default.
plat::FontSpec Font(const std::string& name, double size, bool bold = false) {
  plat::FontSpec font;
  font.name = name;
  font.size = size;
  font.bold = bold;
  return font;
}

TEST_F(PickersTest, TheDialogFontSetsTheCellOfTheDialogPages) {
  // The cell before the pick, so the test can check that the 20-point bold font widens and
  // heightens it.
  const int width = G.CharWidth;
  const int height = G.CharHeight;
  plat::script::AnswerFont(Font("DejaVu Sans", 20, true));
  plat::driver::ChooseMenu(sorvan::CmdDialogFont);
  EXPECT_EQ(G.DialogFontName, "DejaVu Sans");
  EXPECT_EQ(G.DialogFontSize, 20);
  // A bold pick is expected as 1 in the first style entry.
  EXPECT_EQ(G.DialogFontStyle[0], 1);
  EXPECT_GT(G.CharWidth, width);
  EXPECT_GT(G.CharHeight, height);
  EXPECT_EQ(plat::MainFont().name, "DejaVu Sans");
}

TEST_F(PickersTest, AClassFontSetsItsOwnCellAndLeavesTheDialogCell) {
  const int width = G.CharWidth;
  const int height = G.CharHeight;
  const plat::FontSpec main = plat::MainFont();
  // CommandId picks the slot PickFont writes: with 12, only index 12 of the per-class arrays
  // changes.
  G.CommandId = 12;
  plat::script::AnswerFont(Font("DejaVu Sans", 24));
  sorvan::PickFont();
  EXPECT_EQ(G.FontName[12], "DejaVu Sans");
  EXPECT_EQ(G.FontSize[12], 24);
  EXPECT_GT(G.FontCharWidth[12], 0);
  // A loose check that the font was measured: a line must be taller than a character is wide.
  EXPECT_GT(G.FontLineHeight[12], G.FontCharWidth[12]);
  EXPECT_EQ(G.CharWidth, width);
  EXPECT_EQ(G.CharHeight, height);
  // The whole main font is compared, so a class pick must leave every field of it as it was.
  EXPECT_EQ(plat::MainFont(), main);
}

TEST_F(PickersTest, CancelLeavesTheFontsAndThePickedColourAsTheyWere) {
  G.FontName[2] = "Liberation Serif";
  G.FontSize[2] = 11;
  G.FontColour[2] = 255;
  G.FontCharWidth[2] = 7;
  G.FontLineHeight[2] = 15;
  // The snapshot is taken after slot 2 is filled, so "as they were" means these set values.
  const sorvan::GlobalRecord before = G;
  G.CommandId = 2;
  // Two cancels are queued: the first answers PickFont, the second answers the Dialog font menu
  // command.
  plat::script::CancelFont();
  sorvan::PickFont();
  plat::script::CancelFont();
  plat::driver::ChooseMenu(sorvan::CmdDialogFont);
  EXPECT_EQ(G.FontName[2], before.FontName[2]);
  EXPECT_EQ(G.FontSize[2], before.FontSize[2]);
  // Literal values, because a cancelled pick must not measure slot 2 again.
  EXPECT_EQ(G.FontCharWidth[2], 7);
  EXPECT_EQ(G.FontLineHeight[2], 15);
  EXPECT_EQ(G.FontColour[2], 255);
  EXPECT_EQ(G.DialogFontName, before.DialogFontName);
  EXPECT_EQ(G.DialogFontSize, before.DialogFontSize);
  EXPECT_EQ(G.CharWidth, before.CharWidth);
  EXPECT_EQ(G.CharHeight, before.CharHeight);

  // On cancel, PickColour is expected to return the colour kept from before.
  G.PickedColour = 0x123456;
  plat::script::CancelColour();
  EXPECT_EQ(sorvan::PickColour(), 0x123456);
  EXPECT_EQ(G.PickedColour, 0x123456);
}

TEST_F(PickersTest, AChosenColourIsReturnedAndKept) {
  G.PickedColour = 0xFF;
  plat::script::AnswerColour(0x00FF00);
  EXPECT_EQ(sorvan::PickColour(), 0x00FF00);
  EXPECT_EQ(G.PickedColour, 0x00FF00);
}

// A presetting received from elsewhere, loaded through the Options menu:
// a toolbar button size outside 12..64 pixels is held to that range as
// read, and a dialog font size over 512 is not applied, so that neither
// the toolbar nor the pages become unusable; the font keeps its default.
TEST_F(PickersTest, ACraftedPresettingKeepsButtonsAndDialogFontUsable) {
  // The presetting is saved first, so the edited file has the program's own layout.
  const std::string file = plat::ProgramPath(folder_->Path("crafted.set"));
  // 123.5 is an uncommon value, so the saved line " 123.5" can be found by its text.
  G.DialogFontSize = 123.5f;
  G.ToolbarButtonSize = 24;
  plat::script::AnswerFile(file);
  plat::driver::ChooseMenu(sorvan::CmdSavePresetting);
  const std::string saved = folder_->Read("crafted.set");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < saved.size(); at = end + 2) {
    end = saved.find("\r\n", at);
    lines.push_back(saved.substr(at, end - at));
  }
  const auto fontLine = std::find(lines.begin(), lines.end(), " 123.5");
  ASSERT_NE(fontLine, lines.end());
  ASSERT_EQ(lines[455], " 24");  // the button size
  struct Case {
    const char* buttonSize;
    const char* fontSize;
    int heldButtonSize;
    double shownFontSize;  // 0: the default
  } cases[] = {
      {"100000", "513", 64, 0},  {"65", "1E39", 64, 0}, {"11", "512", 12, 512},
      {"-3", "600.5", 12, 0},    {"0", "9", 12, 9},     {"40", "12", 40, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttonSize) + " / " + c.fontSize);
    // The value is written without the leading space the saved line had, so loading must accept
    // both forms.
    lines[455] = c.buttonSize;
    *fontLine = c.fontSize;
    std::string text;
    // Each line, the last one included, is joined again with CRLF.
    for (const std::string& line : lines) text += line + "\r\n";
    folder_->Write("crafted.set", text);
    plat::script::AnswerFile(file);
    plat::driver::ChooseMenu(sorvan::CmdLoadPresetting);
    EXPECT_EQ(G.ToolbarButtonSize, c.heldButtonSize);
    EXPECT_EQ(plat::MainFont().size, c.shownFontSize > 0 ? c.shownFontSize : plat::FontSpec().size);
  }
}

}  // namespace
}  // namespace shelltest
