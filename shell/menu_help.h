// The Help menu: the about box. Its handlers, rows and popup are in
// shell/menu_help.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Help menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendHelpMenuRows(std::vector<CommandRow>& rows);
void BuildHelpMenu();

}  // namespace sorvan
