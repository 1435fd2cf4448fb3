// The Windows menu: the two arrangements of the spectrum windows and the
// closing of them all. Its rows stand beside its handlers, in
// shell/menu_windows.cpp: a new Windows command is its name
// (core/menu_commands.h), its handler and its row there, and its text.
#pragma once
#include <span>

#include "shell/command_table.h"

namespace sorvan {

// The rows of the Windows menu in the order of its popup, each with its
// item's text: the command table takes them, and the menu bar builds the
// popup from them.
std::span<const CommandRow> WindowsMenuRows();

}  // namespace sorvan
