// The File menu: the imports, the spectrum table, projects, the
// Auger-parameter list, printing, the window picture, the test spectrum, the
// further spectra of the file read last, reverting and ending the program;
// and the toolbar's reading of the format read last again. Its handlers, rows
// and popups are in shell/menu_file.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The File menu's rows in the order of its items (for the command
// table), and the building of its popups (for the menu bar).
void AppendFileMenuRows(std::vector<CommandRow>& rows);
void BuildFileMenu();

// Appends the command rows of the import formats whose items stand in `menu`
// (File: File > Import; Transmission), in the order of the format table:
// each format's row (import/formats.h) brings its item.
void AppendImportRows(std::vector<CommandRow>& rows, CommandGroup menu);
// Appends their items to `popup`, each with a separator above it where its
// row asks for one.
void AppendImportItems(int popup, CommandGroup menu);

}  // namespace sorvan
