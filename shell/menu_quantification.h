// The Quantification menu: the quantification of chosen windows and the
// loading of sensitivity factors and transmission parameters. Its handlers,
// rows and popup are in shell/menu_quantification.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Quantification menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendQuantificationMenuRows(std::vector<CommandRow>& rows);
void BuildQuantificationMenu();

}  // namespace sorvan
