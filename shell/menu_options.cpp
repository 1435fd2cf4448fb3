// The Options menu (see shell/menu_options.h). Option groups check their own
// item and uncheck the others, keep the marks in the check flags (so that a rebuilt
// bar shows them) and change the setting; as a rule nothing at all happens
// when the setting already has the chosen value.
#include "shell/menu_options.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/background_kinds.h"
#include "core/file_dialogs.h"
#include "core/language.h"
#include "core/line_shapes.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/number_text.h"
#include "core/paramset.h"
#include "core/presetting.h"
#include "dialogs/option_list_page.h"
#include "dialogs/style_pages.h"
#include "display/redraw.h"
#include "display/switches.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/toolbar.h"
#include "processing/satellite_removal.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/pickers.h"
#include "shell/toolbar.h"

namespace sorvan {
namespace {

// Procedures of the display and of the dialog pages that these commands
// call.
void SwitchEnergyScaleOfWindows() { SwitchEnergyScale(); }
void SwitchIntensityUnitOfWindows(int cps) { SwitchIntensityUnit(cps); }
void SwitchMultiSpectrumIntensityUnitOfWindows(int cps) { SwitchMultiSpectrumIntensityUnit(cps); }
void RefreshWindowTextsForLanguage() { RefreshWindowsForLanguage(); }
void OpenOptionListPage(int mode) { ShowOptionListPage(mode); }
void OpenLineStylePage(double styleClass, const std::string& caption) {
  ShowLineStylePage(styleClass, caption);
}
void OpenTextStylePage(const std::string& caption) { ShowTextStylePage(caption); }

// Marks `chosen` (8) and the rest of `items` (0) in `popup`.
void MarkGroup(MenuPopup popup, const std::vector<int>& items, int chosen) {
  // If `chosen` is not among `items`, every item in the group ends up unchecked. The list order
  // does not matter, because each item is judged only by comparing it with `chosen`.
  for (int c : items) SetOptionMark(popup, c, c == chosen ? kItemChecked : 0);
}

// Every window that is not open, in rising order.
template <typename Action>
void ForEachClosedWindow(Action action) {
  // The loop starts at 1, so window record 0 is never passed to `action`. The defaults set through
  // this helper reach only windows that are not open yet; open windows keep their own settings.
  for (int w = 1; w <= kMaxWindows; ++w)
    if (!Win[w].WindowOpen) action(w);
}

void EnergyScale(int mode) {
  // The switch goes ahead only when the current mode is the opposite of the request. For example,
  // asking for mode 0 while G.EnergyAxisMode is 1 passes, because 1 - 0 = 1. Asking for 0 while it
  // is already 0 returns at once, and so does any mode value other than 0 or 1.
  if (G.EnergyAxisMode != 1 - mode) return;
  G.EnergyAxisMode = static_cast<Byte>(mode);
  // The windows are switched only after the global mode has been stored, so the switching code
  // reads the new scale.
  SwitchEnergyScaleOfWindows();
  MarkGroup(PopupEnergyScale, {CmdBindingEnergyScale, CmdKineticEnergyScale},
            mode == 0 ? CmdBindingEnergyScale : CmdKineticEnergyScale);
}

void IntensityUnit(int cps) {
  // This uses the same opposite-value test as EnergyScale: asking for cps 1 goes ahead only when
  // G.CpsMode is 0.
  if (G.CpsMode != 1 - cps) return;
  G.CpsMode = static_cast<Byte>(cps);
  // Single-spectrum windows and multi-spectrum windows are switched separately, and both get the
  // unit that was just stored.
  SwitchIntensityUnitOfWindows(G.CpsMode);
  SwitchMultiSpectrumIntensityUnitOfWindows(G.CpsMode);
  MarkGroup(PopupIntensityUnit, {CmdCountsUnit, CmdCpsUnit}, cps == 0 ? CmdCountsUnit : CmdCpsUnit);
}

void DecimalSign(int comma) {
  // Choosing the point returns only when the point is already set. Any nonzero G.DecimalComma lets
  // the switch happen.
  if (comma == 0) {
    if (G.DecimalComma == 0) return;
  } else if (G.DecimalComma == 1 || G.ColumnSeparator == ",") {
    return;  // a comma cannot be both the decimal sign and the separator
  }
  MarkGroup(PopupDecimalSign, {CmdDecimalPoint, CmdDecimalComma},
            comma == 0 ? CmdDecimalPoint : CmdDecimalComma);
  // The marks change before the value is stored. An early return above therefore leaves both the
  // marks and the setting as they were.
  G.DecimalComma = static_cast<Byte>(comma);
}

void ColumnSeparator(int command, const std::string& separator) {
  // A comma separator is refused while the decimal sign is a comma. This is the mirror of the
  // check in DecimalSign. There is no test for an unchanged separator, so choosing the current
  // separator marks it and stores it again.
  if (command == CmdSeparatorComma && G.DecimalComma == 1) return;
  MarkGroup(PopupColumnSeparator,
            {CmdSeparatorSemicolon, CmdSeparatorComma, CmdSeparatorTab, CmdSeparatorBlank}, command);
  G.ColumnSeparator = separator;
  // Only the first byte is kept as the separator character. A tab gives the tab byte, and an empty
  // string would give 0. All four handlers below pass one-character strings.
  G.SeparatorChar = separator.empty() ? 0 : static_cast<Byte>(separator[0]);
}

void DefaultPeakModel(int model) {
  if (G.DefaultPeakModel == model) return;
  // The chosen item is looked up through the line-shape row of `model`. Every line shape's default
  // item is in the group, so all of the others are unchecked.
  MarkGroup(PopupDefaultPeakModel, LineShapeDefaultCommands(), LineShapeOf(model).defaultCommand);
  G.DefaultPeakModel = static_cast<Byte>(model);
  // The path is taken once, before the loop. Each closed window then gets the new model and reads
  // that model's default parameter set.
  const std::string& path = DefaultParameterSetPath(model);
  ForEachClosedWindow([&](int w) {
    Win[w].PeakModel = static_cast<Byte>(model);
    ReadParameterSet(w, path);
  });
}

void DefaultRelativeMode(int mode) {
  if (G.DefaultRelativeMode == mode) return;
  MarkGroup(PopupDefaultPeakRelation, {CmdDefaultIndependentPeaks, CmdDefaultRelativePeaks},
            mode == PeaksIndependent ? CmdDefaultIndependentPeaks : CmdDefaultRelativePeaks);
  G.DefaultRelativeMode = static_cast<Byte>(mode);
  // Only closed windows take the new default relation; open windows keep theirs.
  ForEachClosedWindow([&](int w) { Win[w].RelativeMode = static_cast<Byte>(mode); });
}

void DefaultErrorsInPercent(int percent) {
  if (G.DefaultErrorsInPercent == percent) return;
  MarkGroup(PopupDefaultErrorDisplay, {CmdDefaultErrorsAbsolute, CmdDefaultErrorsPercent},
            percent == 0 ? CmdDefaultErrorsAbsolute : CmdDefaultErrorsPercent);
  G.DefaultErrorsInPercent = static_cast<Byte>(percent);
  // This follows the same pattern as the relation: closed windows take the new error display, and
  // open windows keep theirs.
  ForEachClosedWindow([&](int w) { Win[w].ErrorsInPercent = static_cast<Byte>(percent); });
}

void DefaultErrorMethod(int method) {
  if (G.DefaultErrorMethod == method) return;
  MarkGroup(PopupDefaultErrorMethod, {CmdDefaultErrorsProfile, CmdDefaultErrorsHessian},
            method == ErrorMethodProfile ? CmdDefaultErrorsProfile : CmdDefaultErrorsHessian);
  G.DefaultErrorMethod = static_cast<Byte>(method);
  // The error method reaches closed windows only.
  ForEachClosedWindow([&](int w) { Win[w].ErrorMethod = static_cast<Byte>(method); });
}

// The axis titles of every window in the current language, energy scale and
// intensity unit.
void SetAxisTitles(bool transmissionTitles) {
  // Every window record from 1 to kMaxWindows is rewritten, open or not, using the global energy
  // mode and count unit that are current.
  for (int w = 1; w <= kMaxWindows; ++w) {
    WindowRecord& win = Win[w];
    // Kinetic energy mode is 1; any other value gets the binding energy title.
    win.XAxisTitle = G.EnergyAxisMode == 1 ? G.KineticEnergyTitle : G.BindingEnergyTitle;
    win.YAxisTitle = G.CpsMode == 1 ? G.CpsTitle : G.CountsTitle;
    // Only a language change passes true. Only then does a transmission-parameter spectrum get its
    // own intensity title, and only then is every window's member axis title reset.
    if (transmissionTitles) {
      if (win.ImportFormat == TransmissionParameterSpectrum) win.YAxisTitle = G.LabelTexts[130];
      win.MemberAxisTitle = G.LabelTexts[150];
    }
  }
}

// The language texts that the program stores as names and later compares:
// the one-shot background kinds (from their rows), the scale and arithmetic
// operations, the peak types.
struct StoredNameTexts {
  // The order matters. CarryOver pairs entry i of an earlier capture with entry i of a later one,
  // so both must come from CaptureStoredNameTexts.
  std::vector<std::string> texts;
};
StoredNameTexts CaptureStoredNameTexts() {
  StoredNameTexts names;
  // Only the one-shot background kinds are captured, in the order of the background kinds list.
  for (const BackgroundKind& kind : BackgroundKinds())
    if (kind.oneShot) names.texts.push_back(BackgroundKindName(kind.code));
  // These are the message texts for the scale and arithmetic operations, followed by the label
  // text for the peak type.
  for (int i : {17, 19, 21, 22, 23, 24, 47, 52}) names.texts.push_back(G.MessageTexts[i]);
  names.texts.push_back(G.LabelTexts[214]);
  return names;
}

// Carries a stored name from the old language's wording to the new one, so
// that commands comparing it with the language texts keep their mode.
void CarryOver(std::string& name, const StoredNameTexts& before, const StoredNameTexts& after) {
  // An empty name stays empty and is never matched against an empty text.
  if (name.empty()) return;
  for (size_t i = 0; i < before.texts.size(); ++i) {
    // The first match wins, and a name that matches no old text is left unchanged. For example, if
    // the old wording of background kind 2 is stored in G.BackgroundName, it becomes the new
    // wording at the same index.
    if (name == before.texts[i]) {
      name = after.texts[i];
      return;
    }
  }
}

void CarryOverStoredNames(const StoredNameTexts& before) {
  // The new texts are captured after the language file has been read, so `after` holds the new
  // wording.
  const StoredNameTexts after = CaptureStoredNameTexts();
  CarryOver(G.BackgroundName, before, after);
  CarryOver(G.ScaleOperationName, before, after);
  CarryOver(G.ArithmeticOperationName, before, after);
  CarryOver(G.FitTypeName, before, after);
  // This loop starts at 0, so window record 0's peak type is carried over too, along with every
  // open or closed window.
  for (int w = 0; w <= kMaxWindows; ++w) CarryOver(Win[w].PeakType, before, after);
}

// A settings file that could not be read or written completely: message 8,
// worded for any file.
void ShowFileMessage() {
  // The file-missing message is used even when a file exists but could not be read or written
  // completely.
  ShowMessageNoted(MessageFileMissing, G.CurrentWindow);
}

// Reads the language file; a missing or faulty file keeps the texts read so
// far, and the user is told: message 8 when it is missing, the box that
// names a file not read completely, with where it is faulty, otherwise.
void ReadLanguageTexts() {
  try {
    // Texts that were read before a fault stay in place, because nothing is rolled back.
    ReadLanguageFile();
  } catch (const LanguageFileFault& e) {
    // A format fault in the file is caught before the general file error, so it gets the box that
    // names the file and where it is faulty.
    ShowUnreadFilesMessage({UnreadFileLine(plat::ShownPath(e.path()), e.what())});
  } catch (const plat::FileError&) {
    ShowFileMessage();
  }
}

// Reads the language file again, keeping the stored names in step.
void ReadLanguageKeepingNames() {
  // The old wording has to be captured before the file replaces the texts; otherwise CarryOver
  // would have nothing to match against.
  const StoredNameTexts before = CaptureStoredNameTexts();
  ReadLanguageTexts();
  CarryOverStoredNames(before);
}

void LoadPresetting() {
  const std::string path =
      ChooseFileToOpen({G.CaptionTexts[18], "*.set", G.CaptionTexts[14], "*.*"}, "*.set", "set",
                       G.ProgramFolder + "\\presetting", G.MessageTexts[124]);
  // The unit, the energy scale and the old texts are saved before the file is read, so that only
  // the settings the file changed are switched afterwards.
  const int cps = G.CpsMode;
  const int energy = G.EnergyAxisMode;
  const StoredNameTexts before = CaptureStoredNameTexts();
  // A cancelled dialog leaves the stored path and settings alone. The language texts, menus,
  // titles and toolbar below are rebuilt anyway.
  if (!path.empty()) {
    G.PresettingFilePath = path;
    // A short file keeps what it has; the menus, toolbar and titles are
    // rebuilt from the settings all the same.
    try {
      // ApplyPresettingToScreen is passed in for ReadPresetting to use; it redraws the open
      // windows and applies the dialog font.
      ReadPresetting(ApplyPresettingToScreen);
    } catch (const plat::FileError&) {
      ShowFileMessage();
    }
    // The check flags are brought into line before the bar is rebuilt, so that the new bar shows
    // the marks of the loaded settings.
    SyncOptionChecks();
  }
  if (G.CpsMode != cps) SwitchIntensityUnitOfWindows(G.CpsMode);
  if (G.EnergyAxisMode != energy) SwitchEnergyScaleOfWindows();
  // A zero default excitation energy is replaced by 1486.6.
  if (G.DefaultExcitationEnergy == 0) G.DefaultExcitationEnergy = 1486.6;
  // The language file is read again because the presetting may have chosen another language. The
  // carry-over then uses the names captured before the read.
  ReadLanguageTexts();
  CarryOverStoredNames(before);
  DestroyMenuBar();
  // The axis titles are set while there is no menu bar. Passing false keeps the transmission and
  // member titles as they are.
  SetAxisTitles(false);
  BuildMenuBar();
  // The toolbar's action texts are built before the toolbar itself, so its buttons take the
  // current language.
  BuildToolbarActionTexts();
  BuildToolbar();
  FollowToolbarVisibility();
}

void SavePresetting() {
  const std::string path =
      ChooseFileToSave({G.CaptionTexts[18], "*.SET", G.CaptionTexts[14], "*.*"}, "*.SET", "SET",
                       G.ProgramFolder + "\\presetting", G.MessageTexts[125]);
  // A cancelled dialog writes nothing and keeps the old presetting path.
  if (path.empty()) return;
  // The path is stored before writing, so it stays set even when the write fails.
  G.PresettingFilePath = path;
  try {
    WritePresetting();
  } catch (const plat::FileError& e) {
    ShowFileNotWrittenMessage(e);
  }
}

void ToggleToolbar() {
  // The current mark decides the direction: unchecked shows the toolbar, and checked hides it.
  if (G.ToolbarCheckFlag == 0) {
    SetOptionMark(PopupOptions, CmdToggleToolbar, kItemChecked);
    plat::ShowToolbar(true);
    G.ToolbarVisible = 1;
    // The toolbar's height is measured after it is shown, and that height is taken off the work
    // area.
    G.ToolbarHeight = static_cast<Int16>(plat::ToolbarHeight());
    G.WorkAreaHeight = static_cast<Int16>(G.WorkAreaHeight - G.ToolbarHeight);
  } else {
    SetOptionMark(PopupOptions, CmdToggleToolbar, 0);
    plat::ShowToolbar(false);
    G.ToolbarVisible = 0;
    // When hiding, the height is asked for again, not taken from G.ToolbarHeight.
    G.WorkAreaHeight = static_cast<Int16>(G.WorkAreaHeight + plat::ToolbarHeight());
  }
  // The windows are cascaded again so that they fit the work area that was just resized.
  plat::ArrangeCascade();
}

}  // namespace

void ChooseLanguage(int slot) {
  // Choosing the language that is already in use does nothing, including no rebuild.
  if (G.LanguageIndex == slot) return;
  G.LanguageIndex = static_cast<Byte>(slot);
  // The texts must be read first, because every later step builds its titles, buttons and menu
  // items from them.
  ReadLanguageKeepingNames();
  SetAxisTitles(true);
  BuildToolbarActionTexts();
  BuildToolbar();
  DestroyMenuBar();
  BuildMenuBar();
  RefreshWindowTextsForLanguage();
  // The chosen item is found as CmdLanguageGerman plus the slot, which relies on the three
  // language commands being consecutive in slot order. The mark is set after BuildMenuBar, so it
  // lands on the new bar.
  MarkGroup(PopupLanguage, {CmdLanguageGerman, CmdLanguageEnglish, CmdLanguageSpanish},
            CmdLanguageGerman + slot);
}

namespace {

void OnBindingEnergyScale(int) { EnergyScale(0); }
void OnKineticEnergyScale(int) { EnergyScale(1); }
void OnCountsUnit(int) { IntensityUnit(0); }
void OnCpsUnit(int) { IntensityUnit(1); }
void OnDecimalPoint(int) { DecimalSign(0); }
void OnDecimalComma(int) { DecimalSign(1); }
void OnSeparatorSemicolon(int command) { ColumnSeparator(command, ";"); }
void OnSeparatorComma(int command) { ColumnSeparator(command, ","); }
void OnSeparatorTab(int command) { ColumnSeparator(command, "\t"); }
void OnSeparatorBlank(int command) { ColumnSeparator(command, " "); }

// Makes the line shape whose Options item is `command` the default of new
// windows (core/line_shapes.h).
void OnDefaultLineShape(int command) {
  // Every line shape whose item is `command` is applied in turn. DefaultPeakModel ignores the call
  // when the model is already the default.
  for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s)
    if (s->defaultCommand == command) DefaultPeakModel(s->code);
}
void OnDefaultIndependentPeaks(int) { DefaultRelativeMode(PeaksIndependent); }
void OnDefaultRelativePeaks(int) { DefaultRelativeMode(PeaksRelative); }
void OnDefaultErrorsAbsolute(int) { DefaultErrorsInPercent(0); }
void OnDefaultErrorsPercent(int) { DefaultErrorsInPercent(1); }
void OnDefaultErrorsProfile(int) { DefaultErrorMethod(ErrorMethodProfile); }
void OnDefaultErrorsHessian(int) { DefaultErrorMethod(ErrorMethodHessian); }
void OnLanguageGerman(int) { ChooseLanguage(0); }
void OnLanguageEnglish(int) { ChooseLanguage(1); }
void OnLanguageSpanish(int) { ChooseLanguage(2); }
void OnLoadPresetting(int) { LoadPresetting(); }
void OnSavePresetting(int) { SavePresetting(); }

// The averaging points and the toolbar's actions: the option list page
// (dialogs/option_list_page.h) in the mode of `command`.
void OnOptionList(int command) {
  // CommandId is set before the page opens, so the page can tell the averaging points from the
  // toolbar actions.
  G.CommandId = static_cast<Int16>(command);
  OpenOptionListPage(command);
}

void OnDialogFont(int) {
  G.CommandId = CmdDialogFont;
  PickFont();
}

void OnScreenLineStyles(int) {
  G.CommandId = CmdScreenLineStyles;
  // The screen and printer line style pages differ only in their caption and command id, and both
  // pass the same style class index.
  OpenLineStylePage(G.StyleClassIndex, G.LabelTexts[85]);
}

void OnPrinterLineStyles(int) {
  G.CommandId = CmdPrinterLineStyles;
  OpenLineStylePage(G.StyleClassIndex, G.LabelTexts[210]);
}

void OnScreenFonts(int) {
  G.CommandId = CmdScreenFonts;
  OpenTextStylePage(G.LabelTexts[178]);
}

void OnPrinterFonts(int) {
  G.CommandId = CmdPrinterFonts;
  OpenTextStylePage(G.LabelTexts[211]);
}

// CommandId keeps the preset the page shows.
void OnAlSatellites(int) {
  // The satellite material is stored in CommandId, not a command number.
  G.CommandId = SatelliteMaterialAluminium;
  ShowSatellitePresetPage(SatelliteMaterialAluminium);
}

void OnMgSatellites(int) {
  G.CommandId = SatelliteMaterialMagnesium;
  ShowSatellitePresetPage(SatelliteMaterialMagnesium);
}

void OnToggleToolbar(int) { ToggleToolbar(); }

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdLoadPresetting,                 Options,        Any,     Presetting,           0, OnLoadPresetting},
    {CmdSavePresetting,                 Options,        Any,     Always,               0, OnSavePresetting},
    {CmdToggleToolbar,                  Options,        Any,     Always,               0, OnToggleToolbar},
    {CmdCustomiseToolbar,               Options,        Any,     Presetting,           0, OnOptionList},
    {CmdDialogFont,                     Options,        Any,     PresettingWhenBuilt,  0, OnDialogFont},
    {CmdLanguageGerman,                 Options,        Any,     Always,               0, OnLanguageGerman},
    {CmdLanguageEnglish,                Options,        Any,     Always,               0, OnLanguageEnglish},
    // The third language has no menu item.
    {CmdLanguageSpanish,                Options,        Any,     Always,               0, OnLanguageSpanish},
    {CmdDecimalPoint,                   Options,        Any,     Always,               0, OnDecimalPoint},
    {CmdDecimalComma,                   Options,        Any,     Always,               0, OnDecimalComma},
    {CmdSeparatorSemicolon,             Options,        Any,     Always,               0, OnSeparatorSemicolon},
    {CmdSeparatorComma,                 Options,        Any,     Always,               0, OnSeparatorComma},
    {CmdSeparatorTab,                   Options,        Any,     Always,               0, OnSeparatorTab},
    {CmdSeparatorBlank,                 Options,        Any,     Always,               0, OnSeparatorBlank},
    {CmdAveragingPoints,                Options,        Any,     Always,               0, OnOptionList},
    {CmdBindingEnergyScale,             Options,        Any,     Always,               0, OnBindingEnergyScale},
    {CmdKineticEnergyScale,             Options,        Any,     Always,               0, OnKineticEnergyScale},
    {CmdCountsUnit,                     Options,        Any,     Always,               0, OnCountsUnit},
    {CmdCpsUnit,                        Options,        Any,     Always,               0, OnCpsUnit},
    {CmdScreenLineStyles,               Options,        Any,     Always,               0, OnScreenLineStyles},
    {CmdScreenFonts,                    Options,        Any,     Always,               0, OnScreenFonts},
    {CmdPrinterLineStyles,              Options,        Any,     Always,               0, OnPrinterLineStyles},
    {CmdPrinterFonts,                   Options,        Any,     Always,               0, OnPrinterFonts},
    {CmdAlSatellites,                   Options,        Any,     Always,               0, OnAlSatellites},
    {CmdMgSatellites,                   Options,        Any,     Always,               0, OnMgSatellites},
    // Here stand the line shapes' Options items, one for each row of
    // core/line_shapes.h (AppendOptionsMenuRows puts them in).
    {CmdDefaultIndependentPeaks,        Options,        Any,     Always,               0, OnDefaultIndependentPeaks},
    {CmdDefaultRelativePeaks,           Options,        Any,     Always,               0, OnDefaultRelativePeaks},
    {CmdDefaultErrorsProfile,           Options,        Any,     Always,               0, OnDefaultErrorsProfile},
    {CmdDefaultErrorsHessian,           Options,        Any,     Always,               0, OnDefaultErrorsHessian},
    {CmdDefaultErrorsAbsolute,          Options,        Any,     Always,               0, OnDefaultErrorsAbsolute},
    {CmdDefaultErrorsPercent,           Options,        Any,     Always,               0, OnDefaultErrorsPercent},
};
// clang-format on

}  // namespace

void AppendOptionsMenuRows(std::vector<CommandRow>& rows) {
  using namespace row_columns;
  // The line shapes' items before the default peak relation's, in the order
  // of the line-shape rows: a new line shape brings its item with its row.
  for (const CommandRow& row : kRows) {
    // The line-shape rows go in just before the default relation's first row, one for each line
    // shape in row order, and each row is handled by OnDefaultLineShape.
    if (row.command == CmdDefaultIndependentPeaks)
      for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s)
        rows.push_back({s->defaultCommand, Options, Any, Always, 0, OnDefaultLineShape});
    rows.push_back(row);
  }
}

void BuildOptionsMenu() {
  using namespace menu_items;
  // Each sub-popup is built before the Options popup that nests it.
  const int energy = NewPopup(PopupEnergyScale);
  CheckItem(energy, CmdBindingEnergyScale, M(53));
  CheckItem(energy, CmdKineticEnergyScale, M(54));

  const int intensity = NewPopup(PopupIntensityUnit);
  CheckItem(intensity, CmdCountsUnit, M(55));
  CheckItem(intensity, CmdCpsUnit, M(56));

  const int model = NewPopup(PopupDefaultPeakModel);
  // The default peak model popup gets one check item for each line shape, named from that shape's
  // row.
  for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s)
    CheckItem(model, s->defaultCommand, TextOf(s->name));

  const int relation = NewPopup(PopupDefaultPeakRelation);
  CheckItem(relation, CmdDefaultIndependentPeaks, L(2));
  CheckItem(relation, CmdDefaultRelativePeaks, L(3));

  const int language = NewPopup(PopupLanguage);
  CheckItem(language, CmdLanguageGerman, M(64));
  // The language popup has only two items, so the third slot can be chosen only through its
  // command row.
  CheckItem(language, CmdLanguageEnglish, M(65));

  const int satellites = NewPopup(PopupSatellites);
  Item(satellites, CmdAlSatellites, "Al...");
  Item(satellites, CmdMgSatellites, "Mg...");

  const int decimal = NewPopup(PopupDecimalSign);
  // The decimal sign items take their marks from the stored check flags, and the other groups use
  // plain check items.
  MarkedItem(decimal, G.DecimalPointCheckFlag, CmdDecimalPoint, L(28));
  MarkedItem(decimal, G.DecimalCommaCheckFlag, CmdDecimalComma, L(29));

  const int separator = NewPopup(PopupColumnSeparator);
  CheckItem(separator, CmdSeparatorSemicolon, L(30));
  // The comma separator shares label 29 with the decimal comma.
  CheckItem(separator, CmdSeparatorComma, L(29));
  CheckItem(separator, CmdSeparatorTab, L(31));
  CheckItem(separator, CmdSeparatorBlank, L(32));

  const int errorDisplay = NewPopup(PopupDefaultErrorDisplay);
  CheckItem(errorDisplay, CmdDefaultErrorsAbsolute, L(2));
  CheckItem(errorDisplay, CmdDefaultErrorsPercent, L(3));

  const int errorMethod = NewPopup(PopupDefaultErrorMethod);
  CheckItem(errorMethod, CmdDefaultErrorsProfile, L(116));
  CheckItem(errorMethod, CmdDefaultErrorsHessian, L(117));

  const int exportFormat = NewPopup(PopupExportFormat);
  // The export format popup only holds the decimal sign and separator popups, and both are always
  // enabled.
  Nested(exportFormat, kPopupEnabled, PopupDecimalSign, L(26));
  Nested(exportFormat, kPopupEnabled, PopupColumnSeparator, L(27));

  const int options = NewPopup(PopupOptions);
  Item(options, CmdLoadPresetting, M(5));
  Item(options, CmdSavePresetting, M(6));
  Separator(options);
  // The toolbar item's mark comes from G.ToolbarCheckFlag, the same flag that ToggleToolbar tests.
  MarkedItem(options, G.ToolbarCheckFlag, CmdToggleToolbar, L(51));
  Item(options, CmdCustomiseToolbar, L(89));
  Separator(options);
  Item(options, CmdDialogFont, Dots(L(50)));
  Separator(options);
  // Whether the language popup is enabled follows G.LanguagePopupFlag, unlike the other nested
  // popups, which are always enabled.
  Nested(options, G.LanguagePopupFlag, PopupLanguage, M(66));
  Separator(options);
  Nested(options, kPopupEnabled, PopupExportFormat, L(25));
  Separator(options);
  Item(options, CmdAveragingPoints, M(67));
  Separator(options);
  Nested(options, kPopupEnabled, PopupEnergyScale, M(68));
  Nested(options, kPopupEnabled, PopupIntensityUnit, M(69));
  Separator(options);
  Item(options, CmdScreenLineStyles, Dots(L(85)));
  Item(options, CmdScreenFonts, Dots(L(178)));
  Separator(options);
  Item(options, CmdPrinterLineStyles, Dots(L(210)));
  Item(options, CmdPrinterFonts, Dots(L(211)));
  Separator(options);
  Nested(options, kPopupEnabled, PopupSatellites, L(52));
  Separator(options);
  Nested(options, kPopupEnabled, PopupDefaultPeakModel, M(76));
  Nested(options, kPopupEnabled, PopupDefaultPeakRelation, L(1));
  Separator(options);
  Nested(options, kPopupEnabled, PopupDefaultErrorMethod, L(115));
  Nested(options, kPopupEnabled, PopupDefaultErrorDisplay, L(113));
}

void ApplyPresettingToScreen() {
  // Only open windows are redrawn, in rising order, and the dialog font is applied after them.
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen) RedrawWindow(w);
  UseDialogFont();
}

}  // namespace sorvan
