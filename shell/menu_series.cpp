// The Series menu (see shell/menu_series.h): the processing series (its
// windows chosen here, its work in fit/series.h), reverting every
// window, the four views built from chosen windows, and the commands that
// hand their work to the energy page and the fit reports.
#include "shell/menu_series.h"

#include <iterator>
#include <vector>

#include "core/free_window.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "dialogs/window_choice_page.h"
#include "display/multi_windows.h"
#include "display/views.h"
#include "display/windows.h"
#include "processing/pages/calibration_page.h"
#include "processing/revert.h"
#include "fit/series.h"
#include "platform/files.h"
#include "report/fit_report.h"
#include "report/fit_tables.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/run_lock.h"

namespace sorvan {

namespace {

// True when the chosen windows can form one view: at least two, all on the
// energy grid of the first (energy shift, point count, step and start
// energy) and all fitted or all unfitted.
bool ChosenWindowsMatch() {
  const int count = G.ChosenWindowCount;
  if (count < 1) return true;  // a cancelled page: nothing to compare
  const WindowRecord& first = Win[static_cast<int>(G.ChosenWindows[1])];
  for (int i = 1; i <= count; ++i) {
    const WindowRecord& c = Win[static_cast<int>(G.ChosenWindows[i])];
    if (c.EnergyShift != first.EnergyShift ||
        c.SpectrumHeader.PointCount != first.SpectrumHeader.PointCount ||
        c.SpectrumHeader.EnergyStep != first.SpectrumHeader.EnergyStep ||
        c.SpectrumHeader.StartEnergy != first.SpectrumHeader.StartEnergy || count < 2 ||
        c.HasFit != first.HasFit) {
      return false;
    }
  }
  return true;
}

// A new view window of `kind` (2 colour map, 3 stacked, 4 waterfall, 5
// mirrored waterfall) from windows the user chooses; the menu's command ends
// with the new window's menu state (`updateMenu`), the toolbar's does not.
void RunViewCommand(int kind, bool updateMenu) {
  G.ExcludedWindow = 0;
  ShowWindowChoicePage(G.ExcludedWindow, G.LabelTexts[33]);
  if (!ChosenWindowsMatch()) {
    ShowMessageNoted(MessageWindowsDiffer, G.SeriesTemplateWindow);
    return;
  }
  if (G.DialogResult != AnswerOk || G.ChosenWindowCount < 1) return;
  const int v = LowestFreeWindow();
  if (RefuseWhenNoFreeWindow(v)) return;
  Win[v].WindowKind = static_cast<Byte>(kind);
  // Named after the last file opened, as this system writes its path.
  OpenSpectrumWindow(v, plat::ShownPath(G.FileDialogResult));
  BuildMultiSpectrumWindow(v);
  switch (kind) {
    case ColourMap: DrawColourMapView(v, G.FrameColour); break;
    case StackedCurves: DrawStackedView(v, G.FrameColour); break;
    case Waterfall: DrawWaterfallView(v, G.FrameColour); break;
    default: DrawMirroredWaterfallView(v, G.FrameColour); break;
  }
  if (updateMenu) UpdateMenuState(v);
}

// Repeats the processing of the current window (the template) on each window
// the user chooses (RunSeries, fit/series.h), after the summary
// message, with the menu bar locked. The menu's series first tiles the
// windows (`arrangeWindows`), the toolbar's does not.
void ProcessSeries(bool arrangeWindows) {
  G.SeriesTemplateWindow = G.CurrentWindow;
  const int T = G.SeriesTemplateWindow;
  if (!IsSpectrumWindow(T)) return;
  ShowWindowChoicePage(T, G.LabelTexts[33]);
  if (G.DialogResult != AnswerOk) return;
  // The page's list may be used again by the steps; the series keeps its own.
  std::vector<int> targets;
  for (int i = 1; i <= G.ChosenWindowCount; ++i) targets.push_back(static_cast<int>(G.ChosenWindows[i]));

  ShowMessageNoted(MessageProcessingSummary, T);
  // No other command starts while the series works through its windows.
  const LongRunLock lock;
  RunSeries(T, targets, arrangeWindows);
}

// Reverts every open window, in rising order, each followed by its menu
// state.
void RevertAllWindows() {
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen) continue;
    RevertSpectrum(w);
    UpdateMenuState(w);
  }
  // Each window reverted set the menus, the toolbar and the cursor pair to
  // itself; they describe the window commands act on.
  if (Win[G.CurrentWindow].WindowOpen) UpdateMenuState(G.CurrentWindow);
}

// The energy page for the offset shared by all windows.
void OnCorrectEnergyAll(int) {
  // The shared offset needs no open window.
  G.CommandId = CmdCorrectEnergyAll;
  ShowEnergyValuePage(IsSpectrumWindow(G.CurrentWindow) ? G.CurrentWindow : 1);
}

void OnRevertAllWindows(int) { RevertAllWindows(); }
void OnExportAllSpectra(int) { ExportAllSpectra(); }

// The fit report and the fit table, and the error report and table
// (report/fit_report.h, report/fit_tables.h).
void OnPrintFitReport(int) { RunFitReportCommand(false); }
void OnExportFitTable(int) { RunFitTableCommand(false); }
void OnPrintFitErrorReport(int) { RunFitReportCommand(true); }
void OnExportFitErrorTable(int) { RunFitTableCommand(true); }
void OnProcessSeries(int) { ProcessSeries(true); }
void OnStackedView(int) { RunViewCommand(StackedCurves, true); }
void OnWaterfallView(int) { RunViewCommand(Waterfall, true); }
void OnMirroredWaterfallView(int) { RunViewCommand(MirroredWaterfall, true); }
void OnColourMapView(int) { RunViewCommand(ColourMap, true); }

// The toolbar's series and views (actions 43 to 47): the series tiles no
// windows, and a view ends without the menu state.
void OnToolbarSeries(int) { ProcessSeries(false); }
void OnToolbarStackedView(int) { RunViewCommand(StackedCurves, false); }
void OnToolbarWaterfallView(int) { RunViewCommand(Waterfall, false); }
void OnToolbarMirroredWaterfallView(int) { RunViewCommand(MirroredWaterfall, false); }
void OnToolbarColourMapView(int) { RunViewCommand(ColourMap, false); }

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdCorrectEnergyAll,               Series,         Any,     Spectrum,            36, OnCorrectEnergyAll},
    {CmdRevertAllWindows,               Series,         Any,     Spectrum,            37, OnRevertAllWindows},
    {CmdExportAllSpectra,               Series,         Any,     Spectrum,            38, OnExportAllSpectra},
    {CmdPrintFitReport,                 Series,         Any,     Spectrum,            39, OnPrintFitReport},
    {CmdExportFitTable,                 Series,         Any,     Spectrum,            40, OnExportFitTable},
    {CmdPrintFitErrorReport,            Series,         Any,     Spectrum,            41, OnPrintFitErrorReport},
    {CmdExportFitErrorTable,            Series,         Any,     Spectrum,            42, OnExportFitErrorTable},
    // The series and the views of the toolbar neither tile the windows nor
    // end with the menu state.
    {CmdProcessSeries,                  Series,         Current, Spectrum,            43, OnProcessSeries,
                                                                                          OnToolbarSeries},
    {CmdStackedView,                    Series,         Any,     Spectrum,            44, OnStackedView,
                                                                                          OnToolbarStackedView},
    {CmdWaterfallView,                  Series,         Any,     Spectrum,            45, OnWaterfallView,
                                                                                          OnToolbarWaterfallView},
    {CmdMirroredWaterfallView,          Series,         Any,     Spectrum,            46, OnMirroredWaterfallView,
                                                                                          OnToolbarMirroredWaterfallView},
    {CmdColourMapView,                  Series,         Any,     Spectrum,            47, OnColourMapView,
                                                                                          OnToolbarColourMapView},
};
// clang-format on

}  // namespace

void AppendSeriesMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildSeriesMenu() {
  using namespace menu_items;
  const int series = NewPopup(PopupSeries);
  Item(series, CmdCorrectEnergyAll, L(13));
  Item(series, CmdRevertAllWindows, L(24));
  Separator(series);
  Item(series, CmdExportAllSpectra, L(40));
  Separator(series);
  Item(series, CmdPrintFitReport, M(10));
  Item(series, CmdExportFitTable, L(45));
  Separator(series);
  Item(series, CmdPrintFitErrorReport, L(121));
  Item(series, CmdExportFitErrorTable, L(120));
  Separator(series);
  Item(series, CmdProcessSeries, L(23));
  Separator(series);
  Item(series, CmdStackedView, L(145));
  Item(series, CmdWaterfallView, L(148));
  Item(series, CmdMirroredWaterfallView, L(149));
  Item(series, CmdColourMapView, L(146));
}

}  // namespace sorvan
