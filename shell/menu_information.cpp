// The Information menu (see shell/menu_information.h).
#include "shell/menu_information.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/reference_files.h"
#include "dialogs/element_table_page.h"
#include "dialogs/line_identification_page.h"
#include "display/line_positions.h"
#include "platform/files.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"

namespace sorvan {

namespace {

// Description, acquisition, energy correction, extremes and source file: the
// information box `command` (ShowInfoBox, core/messages.h) for the current
// window.
void OnInformationBox(int command) {
  if (!CurrentWindowIsOpen()) return;
  G.CommandId = static_cast<Int16>(command);
  ShowInfoBox(G.CommandId, G.CurrentWindow);
}

}  // namespace

void OnIdentifyLines(int) {
  try {
    LoadLineSelection();
  } catch (const plat::FileError& e) {
    // More than 1000 lines chosen: the first 1000 are listed. A missing
    // line file gives message 8 and no page; one that exists but cannot be
    // read leaves the list as it was, and the page shows that list.
    if (!plat::FileExists(e.path())) {
      ShowMessage(MessageFileMissing, G.CurrentWindow);
      return;
    }
  }
  ConvertLinePositions();
  ShowLineIdentificationPage(kLineModeLines);
}

namespace {

// The line identification page for the chemical-state plot.
void OnShowLineIdentification(int) { ShowLineIdentificationPage(kLineModeChemicalState); }

// Line positions, Auger parameters, sensitivity factors and doublets: the
// element table page in the mode of `command`.
void OnEditElementTable(int command) {
  G.CommandId = static_cast<Int16>(command);
  ShowElementTablePage(command);
}

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdShowDescription,                Information,    Current, Spectrum,            50, OnInformationBox},
    {CmdShowAcquisition,                Information,    Current, Spectrum,            51, OnInformationBox},
    {CmdShowEnergyCorrection,           Information,    Current, Spectrum,            52, OnInformationBox},
    {CmdShowExtremes,                   Information,    Current, Spectrum,            53, OnInformationBox},
    {CmdShowSourceFile,                 Information,    Current, Spectrum,            54, OnInformationBox},
    {CmdIdentifyLines,                  Information,    Current, Spectrum,            55, OnIdentifyLines},
    {CmdEditLinePositions,              Information,    Any,     Always,              56, OnEditElementTable},
    {CmdShowLineIdentification,         Information,    Current, LineIdentification,  57, OnShowLineIdentification},
    {CmdEditAugerParameters,            Information,    Any,     Always,              58, OnEditElementTable},
    {CmdEditSensitivityFactors,         Information,    Any,     Always,              59, OnEditElementTable},
    {CmdEditDoublets,                   Information,    Any,     Always,              60, OnEditElementTable},
};
// clang-format on

}  // namespace

void AppendInformationMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildInformationMenu() {
  using namespace menu_items;
  const int information = NewPopup(PopupInformation);
  Item(information, CmdShowDescription, M(47));
  Item(information, CmdShowAcquisition, M(48));
  Separator(information);
  Item(information, CmdShowEnergyCorrection, M(49));
  Separator(information);
  Item(information, CmdShowExtremes, M(50));
  Separator(information);
  Item(information, CmdShowSourceFile, M(51));
  Separator(information);
  Item(information, CmdIdentifyLines, L(70));
  Item(information, CmdEditLinePositions, L(73));
  Separator(information);
  Item(information, CmdShowLineIdentification, L(84));
  Item(information, CmdEditAugerParameters, L(81));
  Separator(information);
  Item(information, CmdEditSensitivityFactors, L(123));
  Separator(information);
  Item(information, CmdEditDoublets, L(124));
}

}  // namespace sorvan
