// The Windows menu: the two arrangements of the spectrum windows and the
// closing of them all. Its handlers, rows and popup are in
// shell/menu_windows.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Windows menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendWindowsMenuRows(std::vector<CommandRow>& rows);
void BuildWindowsMenu();

}  // namespace sorvan
