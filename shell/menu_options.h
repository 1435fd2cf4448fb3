// The Options menu: presettings, the toolbar, the dialog font, the language,
// the export number format, the averaging points, the energy scale and the
// intensity unit, line styles and fonts of screen and printer, the satellite
// presets and the defaults of closed windows. Its handlers, rows and popups
// are in shell/menu_options.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Options menu's rows in the order of its items (for the command
// table), and the building of its popups (for the menu bar).
void AppendOptionsMenuRows(std::vector<CommandRow>& rows);
void BuildOptionsMenu();

// The language commands: chooses language slot 0..4, reads the language
// file again and renames menus, toolbar and axis titles. Names stored as
// language texts (the last background, scale and arithmetic operation, fit
// type, every window's peak type) are carried over into the new language.
// Nothing happens when the slot is already chosen.
void ChooseLanguage(int slot);

// Shows what a read presetting changed: every open window is redrawn, then
// the dialog font is used (UseDialogFont, shell/pickers.h). The presetting
// read by Options and at start-up ends with it.
void ApplyPresettingToScreen();

}  // namespace sorvan
