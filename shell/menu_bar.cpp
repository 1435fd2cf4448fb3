// The menu bar of the main window (see shell/menu_bar.h): the builders the
// menus fill their popups with, each item with the flag of its row's
// enabling rule (shell/command_table.h), and the bar from the menus' popups.
// Nested popups are filled before the menu that holds them, the bar last;
// the handles are kept for enabling, graying and checking.
#include "shell/menu_bar.h"

#include <cstdint>
#include <string>

#include "core/model.h"
#include "platform/menus.h"
#include "shell/command_table.h"
#include "shell/menu_file.h"
#include "shell/menu_fit.h"
#include "shell/menu_help.h"
#include "shell/menu_information.h"
#include "shell/menu_labels.h"
#include "shell/menu_options.h"
#include "shell/menu_processing.h"
#include "shell/menu_quantification.h"
#include "shell/menu_series.h"
#include "shell/menu_state.h"
#include "shell/menu_transmission.h"
#include "shell/menu_windows.h"

namespace sorvan {
namespace menu_items {

std::string M(int i) { return G.MenuTexts[i]; }
std::string L(int i) { return G.LabelTexts[i]; }
std::string Dots(const std::string& text) { return text + "..."; }

int NewPopup(MenuPopup popup) {
  const int handle = plat::CreatePopupMenu();
  G.MenuPopupHandles[popup] = handle;
  return handle;
}

void Item(int menu, int command, const std::string& text) {
  const std::int32_t* flag = FlagOfEnabling(ItemEnabling(command));
  plat::AppendMenu(menu, flag != nullptr ? *flag : kItemEnabled, command, text);
}
void MarkedItem(int menu, int mark, int command, const std::string& text) {
  plat::AppendMenu(menu, mark, command, text);
}
void CheckItem(int menu, int command, const std::string& text) {
  MarkedItem(menu, MenuCheckFlag(command), command, text);
}
void Separator(int menu) { plat::AppendMenu(menu, kSeparatorFlag, 0, ""); }
void Nested(int menu, int flag, MenuPopup popup, const std::string& text) {
  plat::AppendMenu(menu, flag, G.MenuPopupHandles[popup], text);
}

}  // namespace menu_items

void InitMenuCommandIds() {}

void InitMenuItemFlags() {
  G.EditPointsItemFlag = kItemGrayed;
  G.WindowItemsFlag = kItemGrayed;
  G.EnergyAxisItemFlag = kItemGrayed;
  G.IntensityAxisItemFlag = kItemGrayed;
  G.MemberItemsFlag = kItemGrayed;
  G.LanguagePopupFlag = kPopupEnabled;
  G.PresettingItemsFlag = kItemEnabled;
  G.FileBlocksItemFlag = kItemGrayed;
  G.DepthProfileItemFlag = kItemGrayed;
  G.RevertItemFlag = kItemGrayed;
  G.PasteItemFlag = kItemGrayed;
  G.SatelliteItemFlag = kItemGrayed;
  G.FitBackgroundItemFlag = kItemGrayed;
  G.ErrorEstimateItemFlag = kItemGrayed;
  G.ErrorMatrixItemFlag = kItemGrayed;
  G.LineIdentificationItemFlag = kItemGrayed;
  G.SpectrumItemsFlag = kItemGrayed;
  G.SpectrumPopupsFlag = kPopupGrayed;
  G.DecimalPointCheckFlag = G.DecimalComma == 0 ? kItemChecked : 0;
  G.DecimalCommaCheckFlag = G.DecimalComma == 0 ? 0 : kItemChecked;
  G.ToolbarCheckFlag = G.ToolbarVisible == 1 ? kItemChecked : 0;
}

void BuildMenuBar() {
  using namespace menu_items;
  // The popups are created in the order of their numbers (MenuPopup): the
  // Transmission menu's after the Help menu's.
  BuildFileMenu();
  BuildProcessingMenu();
  BuildFitMenu();
  BuildSeriesMenu();
  BuildQuantificationMenu();
  BuildInformationMenu();
  BuildLabelsMenu();
  BuildOptionsMenu();
  BuildWindowsMenu();
  BuildHelpMenu();
  BuildTransmissionMenu();

  const int bar = plat::CreateMenu();
  G.MenuBarHandle = bar;
  Nested(bar, kPopupEnabled, PopupFile, M(81));
  Nested(bar, kPopupEnabled, PopupProcessing, M(82));
  Nested(bar, kPopupEnabled, PopupFit, M(83));
  Nested(bar, kPopupEnabled, PopupSeries, L(23));
  Nested(bar, kPopupEnabled, PopupQuantification, M(84));
  Nested(bar, kPopupEnabled, PopupInformation, M(85));
  Nested(bar, kPopupEnabled, PopupLabels, M(86));
  Nested(bar, kPopupEnabled, PopupTransmission, L(133));
  Nested(bar, kPopupEnabled, PopupOptions, M(87));
  Nested(bar, kPopupEnabled, PopupWindows, M(88));
  Nested(bar, kPopupEnabled, PopupHelp, M(89));
  plat::SetMenu(bar);
}

void DestroyMenuBar() {
  if (G.MenuBarHandle != 0) plat::DestroyMenu(G.MenuBarHandle);
  G.MenuBarHandle = 0;
  for (int p = 1; p <= kMenuPopupCount; ++p) G.MenuPopupHandles[p] = 0;
}

}  // namespace sorvan
