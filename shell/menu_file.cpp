// The File menu (see shell/menu_file.h).
#include "shell/menu_file.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/program_exit.h"
#include "core/store.h"
#include "dialogs/block_choice_page.h"
#include "dialogs/spectrum_choice_page.h"
#include "import/formats.h"
#include "import/place.h"
#include "import/project.h"
#include "processing/revert.h"
#include "report/bitmap_export.h"
#include "report/export_table.h"
#include "report/print_page.h"
#include "report/print_pages.h"
#include "shell/auger_list_window.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

// The import prelude: ImportFormat[0] := code, SpectraReadSaved :=
// SpectraReadCount (not for the test spectrum), SpectraReadCount := 0,
// CommandId := command, the reader for a new file, given the command, then
// the placing.
void ImportWithFormat(int code, int command) {
  Win[0].ImportFormat = static_cast<Byte>(code);
  if (command != CmdImportTestSpectrum) G.SpectraReadSaved = G.SpectraReadCount;
  G.SpectraReadCount = 0;
  // The command that runs, as other commands note theirs; the reader is
  // given it and does not read it from there.
  G.CommandId = static_cast<Int16>(command);
  RunImportReader(code, 0, command);
  PlaceImportedSpectra();
}

// Every import of File > Import and the transmission function
// (CmdImportTransmissionFunction): the reader of the format whose menu
// command is `command` (its row, import/formats.h), through
// ImportWithFormat. A format whose reader is not built in does nothing.
void OnImport(int command) {
  const ImportFormatInfo* format = FindImportCommand(command);
  if (format == nullptr || format->reader == nullptr) return;
  ImportWithFormat(format->code, command);
}

// File > Test spectrum: the VAMAS reader, asking in the test-spectra folder.
void OnImportTestSpectrum(int command) { ImportWithFormat(Vamas, command); }

// The spectrum choice again for the file in the store.
void OnOpenFileBlocks(int) {
  ShowSpectrumChoicePage();
  if (G.ChosenBlockCount > 0) UpdateMenuState(G.CurrentWindow);
  if (G.DialogResult == AnswerOk) PlaceChosenSpectra();
}

// The block choice again for the depth profile in the store.
void OnOpenDepthProfileBlocks(int) {
  ShowBlockChoicePage(G.CurrentWindow);
  if (G.DialogResult != AnswerOk) return;
  EraseImportedSpectra();
  ReadChosenDepthProfileRegions();
  ShowSpectrumChoicePage();
  if (G.ChosenBlockCount > 0) UpdateMenuState(G.CurrentWindow);
  if (G.DialogResult == AnswerOk) PlaceChosenSpectra();
}

void OnExportSpectrumTable(int) {
  if (CurrentWindowIsOpen()) RunSpectrumTableCommand(G.CurrentWindow);
}

void OnOpenProject(int) { LoadProject(); }

// Save project and Save project as: SaveProject reads which one from
// CommandId.
void OnSaveProject(int command) {
  G.CommandId = static_cast<Int16>(command);
  SaveProject();
}

void OnOpenAugerList(int) { LoadAugerParameterList(); }

void OnPrinterSetup(int) { ShowPrinterSetup(); }

void OnPrintWindow(int) {
  if (CurrentWindowIsOpen()) RunPrintCommand(G.CurrentWindow);
}

void OnExportBitmap(int) {
  if (CurrentWindowIsOpen()) ExportWindowBitmap();
}

void OnRevertSpectrum(int) { RevertSpectrum(G.CurrentWindow); }

// The menu's exit writes the default presetting and the satellites, then
// asks; the toolbar's writes only the current presetting before it asks.
void OnExit(int) { RunExitCommand(); }

void OnToolbarExit(int) { RunToolbarExit(); }

// Toolbar action 1: the import of the format read last, through its file
// dialog. The format's own import command, also after the test spectrum (a
// VAMAS file).
void OnReadLastFormatAgain(int) {
  const int code = Win[0].ImportFormat;
  const ImportFormatInfo* format = FindImportFormat(code);
  if (FormatOfCode(code) != code || format == nullptr || format->reader == nullptr) return;
  ImportWithFormat(code, format->command);
}

// The place of the import items that stand in `menu`.
ImportItemPlace ImportPlaceOf(CommandGroup menu) {
  return menu == CommandGroup::Transmission ? ImportItemPlace::TransmissionMenu : ImportItemPlace::ImportPopup;
}

}  // namespace

void AppendImportRows(std::vector<CommandRow>& rows, CommandGroup menu) {
  for (const ImportFormatInfo* f : ImportFormats())
    if (f->item.place == ImportPlaceOf(menu))
      rows.push_back({f->command, menu, /*actsOnCurrentWindow=*/false, Enabling::Always, 0, OnImport});
}

void AppendImportItems(int popup, CommandGroup menu) {
  using namespace menu_items;
  for (const ImportFormatInfo* f : ImportFormats()) {
    if (f->item.place != ImportPlaceOf(menu)) continue;
    if (f->item.separatorBefore) Separator(popup);
    Item(popup, f->command, f->item.group == ImportItemGroup::MenuTexts ? M(f->item.text) : L(f->item.text));
  }
}

namespace {

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdExportSpectrumTable,            File,           Current, Window,               2, OnExportSpectrumTable},
    {CmdOpenProject,                    File,           Any,     Always,               3, OnOpenProject},
    {CmdSaveProject,                    File,           Any,     Window,               4, OnSaveProject},
    {CmdSaveProjectAs,                  File,           Any,     Window,               0, OnSaveProject},
    {CmdOpenAugerList,                  File,           Any,     Always,               5, OnOpenAugerList},
    {CmdPrinterSetup,                   File,           Any,     Always,               0, OnPrinterSetup},
    {CmdPrintWindow,                    File,           Current, Window,               6, OnPrintWindow},
    {CmdExportBitmap,                   File,           Current, Window,               7, OnExportBitmap},
    {CmdImportTestSpectrum,             File,           Any,     Always,               8, OnImportTestSpectrum},
    {CmdOpenFileBlocks,                 File,           Any,     FileBlocks,           9, OnOpenFileBlocks},
    {CmdOpenDepthProfileBlocks,         File,           Any,     DepthProfile,        10, OnOpenDepthProfileBlocks},
    {CmdRevertSpectrum,                 File,           Current, Revert,              11, OnRevertSpectrum},
    {CmdExit,                           File,           Any,     Always,              12, OnExit,
                                                                                          OnToolbarExit},
    // The toolbar's reading of the format read last again, without a menu
    // item (the command table puts it behind the menus' rows).
    {0,                                 File,           Any,     Always,               1, OnReadLastFormatAgain},
};
// clang-format on

}  // namespace

void AppendFileMenuRows(std::vector<CommandRow>& rows) {
  // The import formats' items first, in the order of the format table.
  AppendImportRows(rows, CommandGroup::File);
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildFileMenu() {
  using namespace menu_items;
  const int import = NewPopup(PopupImport);
  AppendImportItems(import, CommandGroup::File);

  const int file = NewPopup(PopupFile);
  Nested(file, kPopupEnabled, PopupImport, M(5));
  Separator(file);
  Item(file, CmdExportSpectrumTable, L(12));
  Separator(file);
  Item(file, CmdOpenProject, L(78));
  Item(file, CmdSaveProject, L(79));
  Item(file, CmdSaveProjectAs, L(220));
  Separator(file);
  Item(file, CmdOpenAugerList, L(83));
  Separator(file);
  Item(file, CmdPrinterSetup, M(8));
  Item(file, CmdPrintWindow, M(9));
  Separator(file);
  Item(file, CmdExportBitmap, L(76));
  Separator(file);
  Item(file, CmdImportTestSpectrum, M(11));
  Item(file, CmdOpenFileBlocks, M(12));
  Item(file, CmdOpenDepthProfileBlocks, L(20));
  Item(file, CmdRevertSpectrum, M(13));
  Separator(file);
  Item(file, CmdExit, M(14));
}

}  // namespace sorvan
