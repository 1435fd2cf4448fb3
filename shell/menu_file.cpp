// The File menu (see shell/menu_file.h).
#include "shell/menu_file.h"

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
#include "shell/menu_state.h"

namespace sorvan {

void AppendImportRows(std::vector<CommandRow>& rows, CommandGroup menu) {
  const ImportItemPlace place =
      menu == CommandGroup::Transmission ? ImportItemPlace::TransmissionMenu : ImportItemPlace::ImportPopup;
  for (const ImportFormatInfo* f : ImportFormats())
    if (f->item.place == place)
      rows.push_back({f->command, menu, /*actsOnCurrentWindow=*/false, Enabling::Always, 0, OnImport});
}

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

void OnImport(int command) {
  const ImportFormatInfo* format = FindImportCommand(command);
  if (format == nullptr || format->reader == nullptr) return;
  ImportWithFormat(format->code, command);
}

void OnImportTestSpectrum(int command) { ImportWithFormat(Vamas, command); }

void OnOpenFileBlocks(int) {
  ShowSpectrumChoicePage();
  if (G.ChosenBlockCount > 0) UpdateMenuState(G.CurrentWindow);
  if (G.DialogResult == AnswerOk) PlaceChosenSpectra();
}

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

void OnExit(int) { RunExitCommand(); }

void OnToolbarExit(int) { RunToolbarExit(); }

// The format's own import command, also after the test spectrum (a VAMAS file).
void OnReadLastFormatAgain(int) {
  const int code = Win[0].ImportFormat;
  const ImportFormatInfo* format = FindImportFormat(code);
  if (FormatOfCode(code) != code || format == nullptr || format->reader == nullptr) return;
  ImportWithFormat(code, format->command);
}

}  // namespace sorvan
