// The Information menu: the facts of the current window's spectrum, the line
// identification and the chemical-state plot, and the editors of the element
// tables. Its handlers, rows and popup are in shell/menu_information.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Information menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendInformationMenuRows(std::vector<CommandRow>& rows);
void BuildInformationMenu();

// The line identification page over the lines chosen in the line file.
void OnIdentifyLines(int command);

}  // namespace sorvan
