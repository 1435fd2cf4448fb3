// The Labels menu: the window texts page (dialogs/window_texts_page.h) in the
// mode of each command, for the title labels, the annotations, the energy and
// intensity axes and the members of a view. Its handlers, rows and popup are
// in shell/menu_labels.cpp.
#pragma once
#include <vector>

#include "shell/command_table.h"

namespace sorvan {

// The Labels menu's rows in the order of its items (for the command
// table), and the building of its popup (for the menu bar).
void AppendLabelsMenuRows(std::vector<CommandRow>& rows);
void BuildLabelsMenu();

}  // namespace sorvan
