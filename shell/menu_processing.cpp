// The Processing menu (see shell/menu_processing.h).
#include "shell/menu_processing.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "fit/snapshot_paste.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/toolbar.h"
#include "processing/background_procedures.h"
#include "processing/pages/arithmetic_page.h"
#include "processing/pages/background_page.h"
#include "processing/pages/calibration_page.h"
#include "processing/pages/scale_page.h"
#include "processing/poly_background.h"
#include "processing/region.h"
#include "processing/satellite_removal.h"
#include "processing/smoothing.h"
#include "processing/snapshot.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/toolbar.h"

namespace sorvan {

namespace {

// The scale page and the arithmetic page with the operation chosen last.
// The scale page lays itself out for normalising exactly when normalising
// was the operation chosen last.
void RepeatLastScaleOperation();
void RepeatLastArithmeticOperation();

// Point editing by mouse and its toolbar check button: switches the editing
// on (item checked, button pressed, EditPointsMode 1) or off, then the menu
// state of the current window. While the mode is on, a left click in the
// region of a spectrum window moves the point under the pointer to the
// pointer's height.
void ToggleEditPointsMode();

constexpr int kPickRegionHint = 91;  // MessageTexts: how to pick a cursor pair
constexpr int kNoKeptBackgroundHint = 92;  // MessageTexts: nothing to subtract yet

void ShowScalePageFor(int command, const std::string& operationName) {
  G.CommandId = static_cast<Int16>(command);
  G.ScaleOperationName = operationName;
  ShowScaleShiftPage(G.CurrentWindow);
}

void ShowArithmeticPageFor(const std::string& operationName) {
  G.ArithmeticOperationName = operationName;
  ShowWindowArithmeticPage(G.CurrentWindow);
}

void OnCopySpectrum(int) {
  if (!CurrentWindowIsOpen()) return;
  try {
    WriteSpectrumSnapshot(G.CurrentWindow);
  } catch (const plat::FileError& e) {
    ShowFileNotWrittenMessage(e);
    return;
  }
  G.PasteItemFlag = 0;
  UpdateMenuState(G.CurrentWindow);
}

// Pastes into the lowest free window.
void OnPasteSpectrum(int) { PasteSpectrumSnapshot(); }

void OnCorrectEnergy(int) {
  if (!CurrentWindowIsOpen()) return;
  G.CommandId = CmdCorrectEnergy;
  ShowEnergyValuePage(G.CurrentWindow);
}

// The Background items: the procedure of the kind whose item `command` is
// (core/background_kinds.h).
void OnBackground(int command) {
  const BackgroundKind* kind = BackgroundKindOfCommand(command);
  if (kind == nullptr) return;
  if (BackgroundProcedure compute = BackgroundProcedureOf(kind->code)) compute(G.CurrentWindow);
}

// Subtracts a kept or fitted background; says why when there is none.
void OnCommitBackground(int) {
  const int w = G.CurrentWindow;
  // Only a kept or fitted background can be subtracted; otherwise the
  // user learns why nothing changed.
  if (!CommitBackground(w)) plat::MessageBox(G.MessageTexts[kNoKeptBackgroundHint], plat::kMessageOk, "");
}

void OnRemoveSatellites(int) { RemoveXraySatellites(G.CurrentWindow); }

// The region from the cursor pair, once both cursors are set; says how to
// pick them otherwise.
void OnRegionFromCursors(int) {
  const int w = G.CurrentWindow;
  // Only a complete cursor pair makes a region; without one the user is
  // told how to pick it (clicks pick nothing in a fitted spectrum).
  if (G.RegionPickState == 2) {
    SetRegionFromCursors(w);
  } else {
    plat::MessageBox(G.MessageTexts[kPickRegionHint], plat::kMessageOk, "");
  }
}

void OnRegionFull(int) { SetRegionFull(G.CurrentWindow); }
void OnDifferentiate(int) { DifferentiateSpectrum(G.CurrentWindow); }
void OnNegateSpectrum(int) { NegateSpectrum(G.CurrentWindow); }
void OnSmooth(int) { SmoothSpectrum(G.CurrentWindow); }
void OnEditPointsByMouse(int) { ToggleEditPointsMode(); }

// Each of the three scale commands hands its own number over, so that the
// page never takes a shift or a scaling for a normalisation.
void OnShiftSpectrum(int command) {
  if (CurrentWindowIsOpen()) ShowScalePageFor(command, G.MessageTexts[19]);
}
void OnScaleSpectrum(int command) {
  if (CurrentWindowIsOpen()) ShowScalePageFor(command, G.MessageTexts[17]);
}
void OnNormaliseSpectrum(int command) {
  if (CurrentWindowIsOpen()) ShowScalePageFor(command, G.LabelTexts[214]);
}

void OnAddWindow(int) {
  if (CurrentWindowIsOpen()) ShowArithmeticPageFor(G.MessageTexts[21]);
}
void OnSubtractWindow(int) {
  if (CurrentWindowIsOpen()) ShowArithmeticPageFor(G.MessageTexts[22]);
}
void OnMultiplyWindow(int) {
  if (CurrentWindowIsOpen()) ShowArithmeticPageFor(G.MessageTexts[23]);
}
void OnDivideWindow(int) {
  if (CurrentWindowIsOpen()) ShowArithmeticPageFor(G.MessageTexts[24]);
}

// Toolbar actions 16, 25 and 26: the background kind computed last, the
// scale page and the arithmetic page with the operation chosen last. A name
// without a procedure (BackgroundProcedureNamed: nothing computed yet)
// does nothing.
void OnRepeatLastBackground(int) {
  if (BackgroundProcedure compute = BackgroundProcedureNamed(G.BackgroundName))
    compute(G.CurrentWindow);
}

void OnRepeatLastScaling(int) { RepeatLastScaleOperation(); }
void OnRepeatLastArithmetic(int) { RepeatLastArithmeticOperation(); }

void RepeatLastScaleOperation() {
  if (!CurrentWindowIsOpen()) return;
  const std::string& name = G.ScaleOperationName;
  if (!name.empty() && name == G.LabelTexts[214]) {
    G.CommandId = CmdNormaliseSpectrum;
  } else if (name == G.MessageTexts[19]) {
    G.CommandId = CmdShiftSpectrum;
  } else {
    G.CommandId = CmdScaleSpectrum;
  }
  ShowScaleShiftPage(G.CurrentWindow);
}

void RepeatLastArithmeticOperation() {
  if (!CurrentWindowIsOpen()) return;
  ShowWindowArithmeticPage(G.CurrentWindow);
}

void ToggleEditPointsMode() {
  const int processing = G.MenuPopupHandles[PopupProcessing];
  const int button = G.ToolbarButtonOfAction[kEditPointsAction];
  const bool hasButton = button != 0 && button <= plat::ToolbarButtonCount();
  // The flag is read twice on purpose: the first step does not change it,
  // so exactly one of the two runs (neither while the item is grayed).
  const std::int32_t flag = G.EditPointsItemFlag;
  if (flag == 0) {
    if (processing != 0) plat::CheckMenuItem(processing, CmdEditPointsByMouse, kItemChecked);
    G.EditPointsMode = 1;
    if (hasButton) plat::SetToolbarButtonValue(button, -1);
  }
  if (flag == kItemChecked) {
    if (processing != 0) plat::CheckMenuItem(processing, CmdEditPointsByMouse, 0);
    G.EditPointsMode = 0;
    if (hasButton) plat::SetToolbarButtonValue(button, 0);
  }
  UpdateMenuState(G.CurrentWindow);
}

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdCopySpectrum,                   Processing,     Current, Spectrum,            13, OnCopySpectrum},
    {CmdPasteSpectrum,                  Processing,     Any,     Paste,               14, OnPasteSpectrum},
    {CmdCorrectEnergy,                  Processing,     Current, Spectrum,            15, OnCorrectEnergy},
    {CmdCommitBackground,               Processing,     Current, Spectrum,            17, OnCommitBackground},
    {CmdRemoveSatellites,               Processing,     Current, Satellite,           18, OnRemoveSatellites},
    {CmdRegionFromCursors,              Processing,     Current, Spectrum,            19, OnRegionFromCursors},
    {CmdRegionFull,                     Processing,     Current, Spectrum,            20, OnRegionFull},
    {CmdDifferentiate,                  Processing,     Current, Spectrum,            21, OnDifferentiate},
    {CmdNegateSpectrum,                 Processing,     Current, Spectrum,            22, OnNegateSpectrum},
    {CmdSmooth,                         Processing,     Current, Spectrum,            23, OnSmooth},
    {CmdEditPointsByMouse,              Processing,     Any,     EditPoints,          24, OnEditPointsByMouse},
    {CmdShiftSpectrum,                  Processing,     Current, Always,               0, OnShiftSpectrum},
    {CmdScaleSpectrum,                  Processing,     Current, Always,               0, OnScaleSpectrum},
    {CmdAddWindow,                      Processing,     Current, Always,               0, OnAddWindow},
    {CmdSubtractWindow,                 Processing,     Current, Always,               0, OnSubtractWindow},
    {CmdMultiplyWindow,                 Processing,     Current, Always,               0, OnMultiplyWindow},
    {CmdDivideWindow,                   Processing,     Current, Always,               0, OnDivideWindow},
    {CmdNormaliseSpectrum,              Processing,     Current, Spectrum,            27, OnNormaliseSpectrum},
    // The toolbar's repeats of the last choice of a popup, without a menu
    // item (the command table puts them behind the menus' rows).
    {0,                                 Processing,     Current, Spectrum,            16, OnRepeatLastBackground},
    {0,                                 Processing,     Current, Spectrum,            25, OnRepeatLastScaling},
    {0,                                 Processing,     Current, Spectrum,            26, OnRepeatLastArithmetic},
};
// clang-format on

}  // namespace

void AppendProcessingMenuRows(std::vector<CommandRow>& rows) {
  using namespace row_columns;
  // The background kinds' items before the commit's, in the order of the
  // kinds: a new kind brings its item with its row.
  for (const CommandRow& row : kRows) {
    if (row.command == CmdCommitBackground)
      for (const BackgroundKind& kind : BackgroundKinds())
        if (kind.command != 0)
          rows.push_back({kind.command, Processing, Current, Always, 0, OnBackground});
    rows.push_back(row);
  }
}

void BuildProcessingMenu() {
  using namespace menu_items;
  const int background = NewPopup(PopupBackground);
  for (const BackgroundKind& kind : BackgroundKinds())
    if (kind.command != 0) Item(background, kind.command, M(kind.menuText));

  const int shift = NewPopup(PopupShiftScale);
  Item(shift, CmdShiftSpectrum, M(20));
  Item(shift, CmdScaleSpectrum, M(21));

  const int arithmetic = NewPopup(PopupWindowArithmetic);
  Item(arithmetic, CmdAddWindow, M(22));
  Item(arithmetic, CmdSubtractWindow, M(23));
  Item(arithmetic, CmdMultiplyWindow, M(24));
  Item(arithmetic, CmdDivideWindow, M(25));

  const int processing = NewPopup(PopupProcessing);
  Item(processing, CmdCopySpectrum, L(59));
  Item(processing, CmdPasteSpectrum, L(60));
  Separator(processing);
  Item(processing, CmdCorrectEnergy, M(26));
  Separator(processing);
  Nested(processing, G.SpectrumPopupsFlag, PopupBackground, M(27));
  Item(processing, CmdCommitBackground, M(28));
  Item(processing, CmdRemoveSatellites, M(29));
  Separator(processing);
  Item(processing, CmdRegionFromCursors, M(30));
  Item(processing, CmdRegionFull, M(31));
  Item(processing, CmdDifferentiate, M(32));
  Item(processing, CmdNegateSpectrum, M(33));
  Item(processing, CmdSmooth, M(34));
  Separator(processing);
  Item(processing, CmdEditPointsByMouse, M(35));
  Separator(processing);
  Nested(processing, G.SpectrumPopupsFlag, PopupShiftScale, M(36));
  Nested(processing, G.SpectrumPopupsFlag, PopupWindowArithmetic, M(37));
  Separator(processing);
  Item(processing, CmdNormaliseSpectrum, Dots(L(214)));
}

}  // namespace sorvan
