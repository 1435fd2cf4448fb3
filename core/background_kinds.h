// The background kinds, one row each: what a kind's code (the recipe's Kind,
// core/model_codes.h) means outside its procedure: its name, the command that
// computes it, what its acceptance page shows, whether a recipe of it is
// repeated by a series or names the fitted background. Every place that
// differs by kind asks the row; every bound on a kind asks the table.
//
// A new kind is a code in core/model_codes.h, a row here, its procedure and
// its entry beside the others (`BackgroundProcedureOf`,
// processing/background_procedures.cpp), its page if it has one of its own,
// the name of its Processing > Background command (core/menu_commands.h) and
// its texts (tools/language_texts.py); the command table and the menu bar
// take its item from the row, the language switch and the presetting its name.
#pragma once

#include <span>
#include <string>

namespace sorvan {

struct BackgroundKind {
  int code = 0;      // BackgroundKindCode
  int nameText = 0;  // MessageTexts: its name, the title of its page
  // The Processing > Background item that computes it and its MenuTexts; 0
  // for a kind no item computes (the fitted background).
  int command = 0;
  int menuText = 0;
  // Computed once by its procedure: its name is what BackgroundName holds
  // (saved in the presetting and compared after reading), and a recipe of it
  // is what a series repeats.
  bool oneShot = false;
  // The fitted background, subtracted on its page, made from the window's
  // terms A..F.
  bool fitted = false;
  // What page 1x shows for it besides subtract, keep and undo: another pass
  // and new end points; a further segment to the left; the Tougaard factor B
  // and the constant C, to compute it again with a new C.
  bool furtherPasses = false;
  bool newSegment = false;
  bool tougaardConstant = false;
  // The answer of its page that keeps it, which a series gives for a
  // template whose background was kept (0 for the fitted kinds, which a
  // series subtracts by their own step).
  int keepAnswer = 0;
};

// Every row, in code order.
std::span<const BackgroundKind> BackgroundKinds();
// The row of `code`; nullptr for a code without a row (0: no background).
const BackgroundKind* BackgroundKindOf(int code);
// The one-shot kind whose name in the current language is `name` (as
// BackgroundName holds it); nullptr for any other name.
const BackgroundKind* BackgroundKindNamed(const std::string& name);
// The kind whose item is menu command `command`; nullptr for another command.
const BackgroundKind* BackgroundKindOfCommand(int command);
// The name of a kind in the current language; empty for a code without a row.
std::string BackgroundKindName(int code);
// The largest code of the table: the bound of a stored kind.
int HighestBackgroundKind();

}  // namespace sorvan
