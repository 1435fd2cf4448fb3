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

// Repeats the processing of the current window (the template) on each window
// the user chooses (RunSeries, fit/series.h), after the summary
// message, with the menu bar locked. The menu's series first tiles the
// windows (`arrangeWindows`), the toolbar's does not.
void ProcessSeries(bool arrangeWindows);

// Reverts every open window, in rising order, each followed by its menu
// state.
void RevertAllWindows();

// A new view window of `kind` (2 colour map, 3 stacked, 4 waterfall, 5
// mirrored waterfall) from windows the user chooses; the menu's command ends
// with the new window's menu state (`updateMenu`), the toolbar's does not.
void BuildViewWindow(int kind, bool updateMenu);

}  // namespace sorvan
