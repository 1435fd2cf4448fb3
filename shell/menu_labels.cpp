// The Labels menu (see shell/menu_labels.h).
#include "shell/menu_labels.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "dialogs/window_texts_page.h"
#include "shell/menu_bar.h"

namespace sorvan {

namespace {

void OnEditAnnotations(int command) {
  G.CommandId = static_cast<Int16>(command);
  ShowWindowTextsPage(G.CurrentWindow);
}

// The title labels, the axes and the member labels and axis.
void OnWindowTexts(int command) {
  // These pages keep a copy for their Cancel, taken when they open
  // without an answer pending.
  G.CommandId = static_cast<Int16>(command);
  G.DialogResult = AnswerNone;
  ShowWindowTextsPage(G.CurrentWindow);
}

using namespace row_columns;
// The Labels menu, not the label table (core/model.h).
using CommandGroup::Labels;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdEditTitleLabels,                Labels,         Current, Window,              61, OnWindowTexts},
    {CmdEditAnnotations,                Labels,         Current, Window,              62, OnEditAnnotations},
    {CmdEditEnergyAxis,                 Labels,         Current, EnergyAxis,          63, OnWindowTexts},
    {CmdEditIntensityAxis,              Labels,         Current, IntensityAxis,       64, OnWindowTexts},
    {CmdEditMemberAxis,                 Labels,         Current, Members,             65, OnWindowTexts},
    {CmdEditMemberLabels,               Labels,         Current, Members,             66, OnWindowTexts},
};
// clang-format on

}  // namespace

void AppendLabelsMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildLabelsMenu() {
  using namespace menu_items;
  const int labels = NewPopup(PopupLabels);
  Item(labels, CmdEditTitleLabels, Dots(L(179)));
  Item(labels, CmdEditAnnotations, Dots(L(180)));
  Separator(labels);
  Item(labels, CmdEditEnergyAxis, Dots(L(157)));
  Separator(labels);
  Item(labels, CmdEditIntensityAxis, Dots(L(158)));
  Separator(labels);
  Item(labels, CmdEditMemberAxis, Dots(L(152)));
  Item(labels, CmdEditMemberLabels, Dots(L(153)));
}

}  // namespace sorvan
