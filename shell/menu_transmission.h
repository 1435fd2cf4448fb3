// The Transmission menu: the reference spectra of gold, silver and copper,
// the editor of the transmission function and its determination from
// reference-line intensities. Its import of a transmission function is an
// import of the File menu (OnImport, shell/menu_file.h). Its handlers, rows
// and popups are in shell/menu_transmission.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Transmission menu's rows in the order of its items (for the command
// table), and the building of its popups (for the menu bar).
void AppendTransmissionMenuRows(std::vector<CommandRow>& rows);
void BuildTransmissionMenu();

}  // namespace sorvan
