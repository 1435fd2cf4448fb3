// The Processing menu: copy and paste, the energy correction, the backgrounds
// and their commit, the satellite removal, the processing region, derivative,
// negation and smoothing, point editing by mouse, shifting, scaling,
// normalising and window arithmetic; and the toolbar's repeats of the last
// background, scaling and arithmetic. Each runs on the current window. Its
// handlers, rows and popups are in shell/menu_processing.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Processing menu's rows in the order of its items (for the command
// table), and the building of its popups (for the menu bar).
void AppendProcessingMenuRows(std::vector<CommandRow>& rows);
void BuildProcessingMenu();

}  // namespace sorvan
