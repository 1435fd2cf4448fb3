// The command table (see shell/command_table.h). The rows follow the menu
// bar, popup by popup, each menu's from its own file; the toolbar actions
// without a menu item close it.
#include "shell/command_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/model.h"
#include "shell/menu_file.h"
#include "shell/menu_fit.h"
#include "shell/menu_help.h"
#include "shell/menu_information.h"
#include "shell/menu_labels.h"
#include "shell/menu_options.h"
#include "shell/menu_processing.h"
#include "shell/menu_quantification.h"
#include "shell/menu_series.h"
#include "shell/menu_transmission.h"
#include "shell/menu_windows.h"

namespace sorvan {
namespace {

// The menus' rows in the order of the bar; the rows without a menu item
// (toolbar actions of their own, command 0) moved behind them, each menu's in
// its order.
const std::vector<CommandRow>& AllRows() {
  static const std::vector<CommandRow> rows = [] {
    std::vector<CommandRow> all;
    AppendFileMenuRows(all);
    AppendProcessingMenuRows(all);
    AppendFitMenuRows(all);
    AppendSeriesMenuRows(all);
    AppendQuantificationMenuRows(all);
    AppendInformationMenuRows(all);
    AppendLabelsMenuRows(all);
    AppendTransmissionMenuRows(all);
    AppendOptionsMenuRows(all);
    AppendWindowsMenuRows(all);
    AppendHelpMenuRows(all);
    std::stable_partition(all.begin(), all.end(), [](const CommandRow& row) { return row.command != 0; });
    return all;
  }();
  return rows;
}

// The rows of the toolbar actions, by action.
const std::array<const CommandRow*, kToolbarActionCount + 1>& RowsByAction() {
  static const auto rows = [] {
    std::array<const CommandRow*, kToolbarActionCount + 1> byAction{};
    for (const CommandRow& row : AllRows())
      if (row.toolbarAction >= 1 && row.toolbarAction <= kToolbarActionCount) byAction[row.toolbarAction] = &row;
    return byAction;
  }();
  return rows;
}

}  // namespace

std::span<const CommandRow> CommandTable() { return AllRows(); }

const CommandRow* RowOfCommand(int command) {
  if (command == 0) return nullptr;
  for (const CommandRow& row : AllRows())
    if (row.command == command) return &row;
  return nullptr;
}

const CommandRow* RowOfToolbarAction(int a) {
  if (a < 1 || a > kToolbarActionCount) return nullptr;
  return RowsByAction()[a];
}

CommandGroup GroupOfCommand(int command) {
  const CommandRow* row = RowOfCommand(command);
  return row != nullptr ? row->group : CommandGroup::None;
}

bool ActsOnCurrentWindow(int command) {
  const CommandRow* row = RowOfCommand(command);
  return row != nullptr && row->actsOnCurrentWindow;
}

Enabling ItemEnabling(int command) {
  const CommandRow* row = RowOfCommand(command);
  return row != nullptr ? row->enabling : Enabling::Always;
}

Enabling ButtonEnabling(int a) {
  const CommandRow* row = RowOfToolbarAction(a);
  if (row == nullptr) return Enabling::Always;
  return row->buttonEnabling == Enabling::LikeItem ? row->enabling : row->buttonEnabling;
}

bool RunsItsMenuCommand(int a) {
  const CommandRow* row = RowOfToolbarAction(a);
  return row != nullptr && row->command != 0 && row->runFromToolbar == nullptr;
}

}  // namespace sorvan
