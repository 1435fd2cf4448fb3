// The Series menu: the energy offset of all windows, reverting every window,
// the table of all spectra, the fit and error reports and tables, the
// processing series and the four multi-spectrum views. Its handlers, rows and
// popup are in shell/menu_series.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Series menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendSeriesMenuRows(std::vector<CommandRow>& rows);
void BuildSeriesMenu();

}  // namespace sorvan
