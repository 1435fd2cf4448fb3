// The Fit menu: a new fit of single peaks or doublets, a fit from a
// parameter-set file, editing limits, start values and the fitted background,
// running the fit again, the parameter errors and their matrix; and the
// toolbar's new fit of the peak type set up last. Each runs on the current
// window. Its handlers, rows and popups are in shell/menu_fit.cpp.
#pragma once
#include <vector>
#include <string>

#include "shell/command_table.h"

namespace sorvan {

// The Fit menu's rows in the order of its items (for the command
// table), and the building of its popups (for the menu bar).
void AppendFitMenuRows(std::vector<CommandRow>& rows);
void BuildFitMenu();

// The fit itself is RunFitSequence (fit/window_fit.h), which sets up, loads
// and runs the window's fit; after it the shell updates the menu state
// (RegisterShellEvents sets FitPages::fitSequenceEnded).

}  // namespace sorvan
