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

// The scale page and the arithmetic page with the operation chosen last.
// The scale page lays itself out for normalising exactly when normalising
// was the operation chosen last.
void RepeatLastScaleOperation();
void RepeatLastArithmeticOperation();

// Point editing by mouse and its toolbar check button: switches the editing
// on (item checked, button pressed, EditPointsMode 1) or off, then the menu
// state of the current window. While the mode is on, a left click in the
// region of a spectrum window moves the point under the pointer to the
// pointer's height.
void ToggleEditPointsMode();

}  // namespace sorvan
