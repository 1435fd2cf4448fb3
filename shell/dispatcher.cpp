// The menu dispatcher: finds the row of a menu command number in the
// command table and runs its handler. Before a command, Form_MenuEvent below
// drops it while a long run (a series, an error analysis) is active, drops a
// number without a row, and refuses a command whose row acts on the current
// window (its window column, ActsOnCurrentWindow) while that window is closed. After a command, the files the open
// windows read are held locked (KeepFilesReadLocked), whichever command made,
// changed or closed a window; every command runs its own redraws and menu
// updates.
#include "core/model.h"
#include "shell/command_table.h"
#include "shell/commands.h"
#include "shell/menu_state.h"

namespace sorvan {

bool RefusedForClosedWindow(int command) {
  return ActsOnCurrentWindow(command) && !CurrentWindowIsOpen();
}

void Form_MenuEvent(int& /*formIndex*/, int& command) {
  // No command starts in the middle of a series or an error analysis.
  if (G.LongRunActive != 0) return;
  const CommandRow* row = RowOfCommand(command);
  if (row == nullptr || RefusedForClosedWindow(command)) return;
  row->run(command);
  KeepFilesReadLocked();
}

bool CurrentWindowIsOpen() {
  return IsSpectrumWindow(G.CurrentWindow) && Win[G.CurrentWindow].WindowOpen;
}

}  // namespace sorvan
