// Menu and toolbar state. The flags are the only state: UpdateMenuState
// computes the window-dependent ones for the window given, the option
// commands keep the check flags, and every rebuild of the bar reads them.
#include "shell/menu_state.h"
#include "shell/run_lock.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/line_shapes.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "platform/menus.h"
#include "platform/toolbar.h"
#include "shell/command_table.h"
#include "shell/menu_bar.h"
#include "shell/toolbar.h"

namespace sorvan {
namespace {

// The option items in the order of G.MenuCheckFlags (from 1): the line
// shapes' items (core/line_shapes.h), then these.
constexpr int kCheckItems[] = {
    CmdDefaultIndependentPeaks, CmdDefaultRelativePeaks, CmdDefaultErrorsAbsolute,
    CmdDefaultErrorsPercent,    CmdLanguageGerman,       CmdLanguageEnglish,
    CmdLanguageSpanish,         CmdSeparatorSemicolon,   CmdSeparatorComma,
    CmdSeparatorTab,            CmdSeparatorBlank,       CmdDefaultErrorsProfile,
    CmdDefaultErrorsHessian,    CmdBindingEnergyScale,   CmdKineticEnergyScale,
    CmdCountsUnit,              CmdCpsUnit};

// Enables or grays one item or popup of the menu bar. While no bar has been built (handle 0)
// nothing is sent, so flags can be computed ahead of any bar.
void Enable(int idOrHandle, int flag) {
  if (G.MenuBarHandle != 0) plat::EnableMenuItem(G.MenuBarHandle, idOrHandle, flag);
}

// Popups that were never built have handle 0 and are skipped.
void Popup(MenuPopup popup, int flag) {
  const int handle = G.MenuPopupHandles[popup];
  if (handle != 0) Enable(handle, flag);
}

// Scans windows 1 to kMaxWindows; window 0 is never counted as open.
bool AnyWindowOpen() {
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen) return true;
  return false;
}

// The item flags every window state sets; the satellite and fit background
// items are set apart, since a single spectrum sets them by its state.
struct ItemFlags {
  // Each field mirrors one G flag of the same meaning. Value 1 grays an item, 0 enables it, and
  // the popups take kPopupEnabled or kPopupGrayed. Edit points may hold the checked value, which
  // is not 1, so the item stays usable.
  Int32 editPoints, windowItems, energyAxis, intensityAxis, members, languagePopup, presetting,
      spectrumItems, spectrumPopups, lineIdentification, revert;
};

void SetItemFlags(const ItemFlags& f) {
  G.EditPointsItemFlag = f.editPoints;
  G.WindowItemsFlag = f.windowItems;
  G.EnergyAxisItemFlag = f.energyAxis;
  G.IntensityAxisItemFlag = f.intensityAxis;
  G.MemberItemsFlag = f.members;
  G.LanguagePopupFlag = f.languagePopup;
  G.PresettingItemsFlag = f.presetting;
  G.SpectrumItemsFlag = f.spectrumItems;
  G.SpectrumPopupsFlag = f.spectrumPopups;
  G.LineIdentificationItemFlag = f.lineIdentification;
  G.RevertItemFlag = f.revert;
}

// With no window open, all window-bound items are grayed while the presettings and the language
// popup stay enabled. The project path is forgotten too.
void SetNoWindowFlags() {
  SetItemFlags({.editPoints = 1, .windowItems = 1, .energyAxis = 1, .intensityAxis = 1,
                .members = 1, .languagePopup = kPopupEnabled, .presetting = 0, .spectrumItems = 1,
                .spectrumPopups = kPopupGrayed, .lineIdentification = 1, .revert = 1});
  G.SatelliteItemFlag = 1;
  G.FitBackgroundItemFlag = 1;
  G.ProjectPath.clear();
}

// The flags of a window that is not a single spectrum: everything that
// needs a spectrum grayed; the caller then enables what the kind allows.
void SetNonSpectrumFlags() {
  SetItemFlags({.editPoints = 1, .windowItems = 0, .energyAxis = 0, .intensityAxis = 0,
                .members = 1, .languagePopup = kPopupGrayed, .presetting = 1, .spectrumItems = 1,
                .spectrumPopups = kPopupGrayed, .lineIdentification = 1, .revert = 1});
  G.SatelliteItemFlag = 1;
  G.FitBackgroundItemFlag = 1;
}

// A single spectrum without an active transmission reference gets its spectrum items, popups and
// revert enabled, and the edit-points item shows checked while EditPointsMode is 1. Every other
// window starts from SetNonSpectrumFlags and the switch adjusts it.
void SetWindowFlags(int w) {
  const WindowRecord& win = Win[w];
  if (win.WindowKind == SingleSpectrum && win.TransmissionActive != 1) {
    SetItemFlags({.editPoints = G.EditPointsMode == 1 ? kItemChecked : 0, .windowItems = 0,
                  .energyAxis = 0, .intensityAxis = 0, .members = 1, .languagePopup = kPopupGrayed,
                  .presetting = 1, .spectrumItems = 0, .spectrumPopups = kPopupEnabled,
                  .lineIdentification = 1, .revert = 0});
    // Only an open window numbered 1 to kMainWindowNumber-1 sets these by its state.
    // SatellitesNone gives the satellite flag 0 and any other state gives 1; BackgroundNone or
    // BackgroundFitted gives 0. The depth-profile flag is 0 only when ImportMode begins with
    // "SDP".
    if (w >= 1 && w < kMainWindowNumber && win.WindowOpen) {
      G.SatelliteItemFlag = win.SatelliteState == SatellitesNone ? 0 : 1;
      G.FitBackgroundItemFlag =
          (win.BackgroundState == BackgroundNone || win.BackgroundState == BackgroundFitted) ? 0
                                                                                             : 1;
      G.DepthProfileItemFlag = G.ImportMode.substr(0, 3) == "SDP" ? 0 : 1;
    } else {
      // Here only the satellite flag is set; the fit-background and depth-profile flags keep their
      // earlier values.
      G.SatelliteItemFlag = 0;
    }
    return;
  }
  SetNonSpectrumFlags();
  // A transmission-holding single spectrum keeps the non-spectrum flags. A chemical state plot
  // grays both axis items but enables line identification. Colour maps and stacked curves gray the
  // intensity axis and enable the member items. Waterfalls enable the member items only.
  switch (win.WindowKind) {
    case SingleSpectrum:  // a spectrum holding a transmission reference
      break;
    case ChemicalStatePlot:
      G.EnergyAxisItemFlag = 1;
      G.IntensityAxisItemFlag = 1;
      G.LineIdentificationItemFlag = 0;
      break;
    case ColourMap:
    case StackedCurves:
      G.IntensityAxisItemFlag = 1;
      G.MemberItemsFlag = 0;
      break;
    default:  // waterfalls
      G.MemberItemsFlag = 0;
      break;
  }
}

// Grays and enables every item by the rule of its row, then the popups.
void ApplyFlags() {
  // Rows without a command (the toolbar-only repeats) have no item to set. PresettingWhenBuilt
  // rows are left as the bar was built with them. Rules without a flag (Always, LikeItem) leave
  // their items as they are.
  for (const CommandRow& row : CommandTable()) {
    if (row.command == 0 || row.enabling == Enabling::PresettingWhenBuilt) continue;
    if (const std::int32_t* flag = FlagOfEnabling(row.enabling)) Enable(row.command, *flag);
  }
  // The five spectrum popups share one flag and are grayed or enabled together.
  for (MenuPopup p : {PopupBackground, PopupShiftScale, PopupWindowArithmetic, PopupNewFit,
                      PopupTransmissionReference})
    Popup(p, G.SpectrumPopupsFlag);
  Popup(PopupLanguage, G.LanguagePopupFlag);
}

// Checks the item of the chosen value among `items`; with `uncheckOthers`
// the other items lose their marks too. The check flags of all items are
// written (8 for the chosen one, 0 for the others).
void MarkChoice(MenuPopup popup, const std::vector<int>& items, int chosen, bool uncheckOthers) {
  // The check flag is written even when the popup is not built, so a later rebuild shows it.
  // Without uncheckOthers, only the chosen item is sent to the menu, and the other items keep
  // their marks on screen. MenuCheckFlag throws for any item outside its slots.
  for (int c : items) {
    const int mark = c == chosen ? kItemChecked : 0;
    MenuCheckFlag(c) = mark;
    if (G.MenuPopupHandles[popup] != 0 && (c == chosen || uncheckOthers))
      plat::CheckMenuItem(G.MenuPopupHandles[popup], c, mark);
  }
}

}  // namespace

// Gives the G flag that governs a rule. Both presetting rules share one flag. nullptr means no
// flag governs, and it is also the answer for values outside the enumeration.
const std::int32_t* FlagOfEnabling(Enabling rule) {
  switch (rule) {
    case Enabling::Window: return &G.WindowItemsFlag;
    case Enabling::Spectrum: return &G.SpectrumItemsFlag;
    case Enabling::FileBlocks: return &G.FileBlocksItemFlag;
    case Enabling::DepthProfile: return &G.DepthProfileItemFlag;
    case Enabling::Revert: return &G.RevertItemFlag;
    case Enabling::Paste: return &G.PasteItemFlag;
    case Enabling::Satellite: return &G.SatelliteItemFlag;
    case Enabling::EditPoints: return &G.EditPointsItemFlag;
    case Enabling::FitBackground: return &G.FitBackgroundItemFlag;
    case Enabling::ErrorEstimate: return &G.ErrorEstimateItemFlag;
    case Enabling::ErrorMatrix: return &G.ErrorMatrixItemFlag;
    case Enabling::LineIdentification: return &G.LineIdentificationItemFlag;
    case Enabling::EnergyAxis: return &G.EnergyAxisItemFlag;
    case Enabling::IntensityAxis: return &G.IntensityAxisItemFlag;
    case Enabling::Members: return &G.MemberItemsFlag;
    case Enabling::Presetting:
    case Enabling::PresettingWhenBuilt: return &G.PresettingItemsFlag;
    case Enabling::Always:
    case Enabling::LikeItem: return nullptr;
  }
  return nullptr;
}

// Slots count from 1: first the line shapes' default items, then kCheckItems. With three line
// shapes, for example, CmdDefaultIndependentPeaks is slot 4 and CmdDefaultRelativePeaks slot 5. A
// slot beyond kUpper never matches, so that item ends in the out_of_range throw. The first match
// wins.
std::int32_t& MenuCheckFlag(int command) {
  int slot = 1;
  auto found = [&](int c) { return slot <= G.MenuCheckFlags.kUpper && c == command; };
  for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s, ++slot)
    if (found(s->defaultCommand)) return G.MenuCheckFlags[slot];
  for (int c : kCheckItems) {
    if (found(c)) return G.MenuCheckFlags[slot];
    ++slot;
  }
  throw std::out_of_range("no option item " + std::to_string(command));
}

// The popup number is range-checked before its handle is read. The decimal signs and the toolbar
// item keep their own flags; any other command must be an option item or MenuCheckFlag throws.
void SetOptionMark(int popup, int command, int mark) {
  if (popup >= 1 && popup <= kMenuPopupCount && G.MenuPopupHandles[popup] != 0)
    plat::CheckMenuItem(G.MenuPopupHandles[popup], command, mark);
  if (command == CmdDecimalPoint)
    G.DecimalPointCheckFlag = mark;
  else if (command == CmdDecimalComma)
    G.DecimalCommaCheckFlag = mark;
  else if (command == CmdToggleToolbar)
    G.ToolbarCheckFlag = mark;
  else
    MenuCheckFlag(command) = mark;
}

// Window numbers outside 0 to kMaxWindows are ignored. The cursor pair takes this window's region.
void UpdateMenuState(int w) {
  if (w < 0 || w > kMaxWindows) return;
  G.CursorStart = Win[w].RegionStart;
  G.CursorEnd = Win[w].RegionEnd;

  // Only language slots 0 to 2 have items here, so slots 3 and 4 leave the marks unchanged.
  if (G.LanguageIndex <= 2)
    MarkChoice(PopupLanguage, {CmdLanguageGerman, CmdLanguageEnglish, CmdLanguageSpanish},
               CmdLanguageGerman + G.LanguageIndex, true);

  // The window flags come first because the overrides below replace some of them, such as revert
  // for a transmission reference.
  if (!AnyWindowOpen())
    SetNoWindowFlags();
  else
    SetWindowFlags(w);

  // The error estimate follows w, while the error matrix and the transmission override follow the
  // current window. For example, UpdateMenuState(3) with window 1 current takes window 1's Hessian
  // state.
  G.ErrorEstimateItemFlag = (Win[w].HasFit == 0 || Win[w].TransmissionActive == 1) ? 1 : 0;
  const int current = G.CurrentWindow;
  const bool currentValid = current >= 0 && current <= kMaxWindows;
  G.ErrorMatrixItemFlag = (currentValid && Win[current].HessianValid != 0) ? 0 : 1;
  if (currentValid && Win[current].TransmissionActive == 1) {
    G.RevertItemFlag = 0;
    G.ErrorEstimateItemFlag = 1;
  }

  // GrayMenuBarEntries runs last, so a long run's lock is not undone by the enabling above.
  ApplyFlags();
  SyncToolbarButtons();
  if (G.LongRunActive != 0) GrayMenuBarEntries();
}

// Actions without a button, or whose button number lies beyond the toolbar's count, are skipped,
// as are actions with no governing flag. Only the value 1 disables a button, so a checked
// edit-points flag leaves it enabled.
void SyncToolbarButtons() {
  const int count = plat::ToolbarButtonCount();
  for (int a = 1; a <= kToolbarActionCount; ++a) {
    const int button = G.ToolbarButtonOfAction[a];
    if (button == 0 || button > count) continue;
    const std::int32_t* flag = GoverningFlag(a);
    if (flag == nullptr) continue;
    plat::SetToolbarButtonEnabled(button, *flag != 1);
  }
}

// Marks the items of the option values held in G. Any value outside its known choices, such as a
// mode other than 0 or 1, leaves both the marks and the flags unchanged.
void SyncOptionChecks() {
  auto pair = [](MenuPopup popup, int value, int first, int second) {
    if (value == 0 || value == 1) MarkChoice(popup, {first, second}, value == 0 ? first : second, false);
  };
  if (IsLineShapeCode(G.DefaultPeakModel))
    MarkChoice(PopupDefaultPeakModel, LineShapeDefaultCommands(), LineShapeOf(G.DefaultPeakModel).defaultCommand,
               false);
  pair(PopupDefaultPeakRelation, G.DefaultRelativeMode, CmdDefaultIndependentPeaks,
       CmdDefaultRelativePeaks);
  pair(PopupDefaultErrorDisplay, G.DefaultErrorsInPercent, CmdDefaultErrorsAbsolute,
       CmdDefaultErrorsPercent);
  pair(PopupDefaultErrorMethod, G.DefaultErrorMethod, CmdDefaultErrorsProfile,
       CmdDefaultErrorsHessian);
  // The decimal signs are not among the check slots, so their two flags are set here directly.
  // Only the chosen item is sent to the menu.
  if (G.DecimalComma == 0 || G.DecimalComma == 1) {
    const int chosen = G.DecimalComma == 0 ? CmdDecimalPoint : CmdDecimalComma;
    if (G.MenuPopupHandles[PopupDecimalSign] != 0)
      plat::CheckMenuItem(G.MenuPopupHandles[PopupDecimalSign], chosen, kItemChecked);
    G.DecimalPointCheckFlag = G.DecimalComma == 0 ? kItemChecked : 0;
    G.DecimalCommaCheckFlag = G.DecimalComma == 0 ? 0 : kItemChecked;
  }
  if (G.LanguageIndex <= 2)
    MarkChoice(PopupLanguage, {CmdLanguageGerman, CmdLanguageEnglish, CmdLanguageSpanish},
               CmdLanguageGerman + G.LanguageIndex, true);
  // Only semicolon, comma, tab and blank are recognised. SeparatorChar becomes the first
  // character, for example ';' for ";".
  const std::string& separator = G.ColumnSeparator;
  int chosen = 0;
  if (separator == ";")
    chosen = CmdSeparatorSemicolon;
  else if (separator == ",")
    chosen = CmdSeparatorComma;
  else if (separator == "\t")
    chosen = CmdSeparatorTab;
  else if (separator == " ")
    chosen = CmdSeparatorBlank;
  if (chosen != 0) {
    MarkChoice(PopupColumnSeparator,
               {CmdSeparatorSemicolon, CmdSeparatorComma, CmdSeparatorTab, CmdSeparatorBlank},
               chosen, false);
    G.SeparatorChar = static_cast<Byte>(separator[0]);
  }
  // Unlike the default pairs above, these two popups also uncheck the item not chosen.
  if (G.CpsMode == 0 || G.CpsMode == 1)
    MarkChoice(PopupIntensityUnit, {CmdCountsUnit, CmdCpsUnit},
               G.CpsMode == 0 ? CmdCountsUnit : CmdCpsUnit, true);
  if (G.EnergyAxisMode == 0 || G.EnergyAxisMode == 1)
    MarkChoice(PopupEnergyScale, {CmdBindingEnergyScale, CmdKineticEnergyScale},
               G.EnergyAxisMode == 0 ? CmdBindingEnergyScale : CmdKineticEnergyScale, true);
}

// Uses the platform's current bar rather than G.MenuBarHandle. A plain file grays the item (1);
// otherwise it is enabled (0).
void ShowDepthProfileItemAfterReload(bool plainFile) {
  const int bar = plat::CurrentMenuBar();
  if (bar != 0) plat::EnableMenuItem(bar, CmdOpenDepthProfileBlocks, plainFile ? 1 : 0);
}

}  // namespace sorvan
