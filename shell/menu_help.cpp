// The Help menu (see shell/menu_help.h).
#include "shell/menu_help.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "shell/menu_bar.h"

namespace sorvan {

namespace {

// The information box of the program (ShowInfoBox, core/messages.h).
void OnAbout(int) {
  G.CommandId = CmdAbout;
  ShowInfoBox(G.CommandId, G.CurrentWindow);
}

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdAbout,                          Help,           Any,     Always,               0, OnAbout},
};
// clang-format on

}  // namespace

void AppendHelpMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildHelpMenu() {
  using namespace menu_items;
  const int help = NewPopup(PopupHelp);
  Item(help, CmdAbout, M(80));
}

}  // namespace sorvan
