// The Transmission menu (see shell/menu_transmission.h).
#include "shell/menu_transmission.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "dialogs/transmission_pages.h"
#include "fit/transmission_editor.h"
#include "shell/menu_bar.h"
#include "shell/menu_file.h"

namespace sorvan {

namespace {

// Gold, silver and copper: the reference spectrum of `command` for the
// current window (fit/transmission_editor.h).
void OnTransmissionReference(int command) { RunTransmissionReferenceCommand(command); }

// The transmission editor (fit/transmission_editor.h).
void OnEditTransmission(int) { RunEditTransmissionCommand(); }

// The reference-intensity page (dialogs/transmission_pages.h).
void OnTransmissionFromLines(int) { ShowReferenceIntensityPage(G.CurrentWindow); }

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdTransmissionGold,               Transmission,   Current, Window,               0, OnTransmissionReference},
    {CmdTransmissionSilver,             Transmission,   Current, Window,               0, OnTransmissionReference},
    {CmdTransmissionCopper,             Transmission,   Current, Window,               0, OnTransmissionReference},
    {CmdEditTransmission,               Transmission,   Current, Window,               0, OnEditTransmission},
    {CmdTransmissionFromLines,          Transmission,   Any,     Always,               0, OnTransmissionFromLines},
};
// clang-format on

}  // namespace

void AppendTransmissionMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
  // The import of a transmission function's parameter file as a spectrum:
  // its format's row brings it.
  AppendImportRows(rows, CommandGroup::Transmission);
}

void BuildTransmissionMenu() {
  using namespace menu_items;
  const int reference = NewPopup(PopupTransmissionReference);
  Item(reference, CmdTransmissionGold, "A&u");
  Item(reference, CmdTransmissionSilver, "&Ag");
  Item(reference, CmdTransmissionCopper, "&Cu");

  const int transmission = NewPopup(PopupTransmission);
  Nested(transmission, kPopupEnabled, PopupTransmissionReference, L(136));
  Item(transmission, CmdEditTransmission, L(139));
  Separator(transmission);
  Item(transmission, CmdTransmissionFromLines, L(141));
  AppendImportItems(transmission, CommandGroup::Transmission);
}

}  // namespace sorvan
