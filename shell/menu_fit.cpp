// The Fit menu (see shell/menu_fit.h).
#include "shell/menu_fit.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/parameter_set.h"
#include "core/peak_type.h"
#include "fit/fit_background.h"
#include "fit/window_fit.h"
#include "fiterrors/error_analysis.h"
#include "fiterrors/pages/doublet_start_page.h"
#include "fiterrors/pages/peak_count_page.h"
#include "fiterrors/pages/peak_limits_page.h"
#include "fiterrors/pages/peak_start_page.h"
#include "fiterrors/start_values.h"
#include "report/fit_tables.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/run_lock.h"

namespace sorvan {

namespace {

// The start page of w's peak type; a type that is neither shows none.
void ShowStartPageOfType(int w) {
  switch (PeakTypeOf(Win[w].PeakType)) {
    case PeakTypeSinglet: ShowPeakStartPage(w); break;
    case PeakTypeDoublet: ShowDoubletStartPage(w); break;
    case PeakTypeNeither: break;
  }
}

// A new fit of peak type `typeText` (MessageTexts 47 single peaks, 52
// doublets) on the current window: peak count, limits and start pages, then
// the fit sequence.
void NewFit(const std::string& typeText) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  Win[w].PeakType = typeText;
  G.FitTypeName = Win[w].PeakType;
  G.MaxPeaksText = "15";
  ShowPeakCountPage(w);
  // The window closed while the count page waited: there is nothing to set up.
  if (!Win[w].WindowOpen) return;
  // Peaks that would start on one another, or outside the region, and
  // doublets without partners get start values a fit can separate.
  SpreadStartValues(w);
  // The limits page follows whatever the count page answered.
  ShowPeakLimitsPage(w);
  if (G.DialogResult == AnswerOk) ShowStartPageOfType(w);
  if (G.DialogResult == AnswerOk) {
    RunFitSequence(w);
    G.FitRunState = FitIdle;
  }
}

void OnNewFitSinglets(int) { NewFit(PeakTypeName(PeakTypeSinglet)); }

void OnNewFitDoublets(int) { NewFit(PeakTypeName(PeakTypeDoublet)); }

void OnFitFromParameterFile(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  LoadParameterSetFile(w);
  if (G.ParameterFileName.empty()) return;
  if (Win[w].BackgroundState == BackgroundLoaded) SetUpFitBackground(w);
  if (G.DialogResult == AnswerOk || G.DialogResult == AnswerFitBackgroundSubtract) ShowPeakLimitsPage(w);
  if (G.DialogResult == AnswerOk) ShowStartPageOfType(w);
  G.FitTypeName = Win[w].PeakType;
  if (G.DialogResult == AnswerOk) RunFitSequence(w);
  G.FitRunState = FitIdle;
}

// The start page of the window's own peak type, which becomes the type set
// up last.
void OnEditStartValues(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  G.FitPeakCount = Win[w].PeakCount;
  G.FitTypeName = Win[w].PeakType;
  ShowStartPageOfType(w);
}

void OnEditPeakLimits(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  ShowPeakLimitsPage(w);
}

void OnEditFitBackground(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  SetUpFitBackground(w);
}

void OnRunFit(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  RunFitSequence(w);
  G.FitRunState = FitIdle;
}

// EstimateErrorsOfWindow (fiterrors/error_analysis.h).
void OnEstimateErrors(int) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  const LongRunLock lock;
  EstimateErrorsOfWindow(w);
  // The run may have made the error matrix available (or taken it away):
  // the menu and toolbar show it at once, not when the window next gets the
  // focus.
  if (Win[w].WindowOpen) UpdateMenuState(w);
}

// RunErrorMatrixCommand (report/fit_tables.h).
void OnExportErrorMatrix(int) { RunErrorMatrixCommand(); }

// Toolbar action 28. Before the first fit the type is neither text and
// nothing happens: no page, and no fit started by an earlier page's answer.
// A change of language carries the type over to the new wording
// (CarryOverStoredNames, shell/menu_options.cpp), so the repeat still works.
void OnNewFitOfLastType(int) {
  if (PeakTypeOf(G.FitTypeName) != PeakTypeNeither) NewFit(G.FitTypeName);
}

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdNewFitSinglets,                 Fit,            Current, Always,               0, OnNewFitSinglets},
    {CmdNewFitDoublets,                 Fit,            Current, Always,               0, OnNewFitDoublets},
    {CmdFitFromParameterFile,           Fit,            Current, Spectrum,            29, OnFitFromParameterFile},
    {CmdEditPeakLimits,                 Fit,            Current, Spectrum,            30, OnEditPeakLimits},
    // The toolbar gives the start values as an action of its own, with the
    // same steps.
    {CmdEditStartValues,                Fit,            Current, Spectrum,            31, OnEditStartValues,
                                                                                          OnEditStartValues},
    {CmdEditFitBackground,              Fit,            Current, FitBackground,       32, OnEditFitBackground},
    {CmdRunFit,                         Fit,            Current, Spectrum,            33, OnRunFit},
    {CmdEstimateErrors,                 Fit,            Current, ErrorEstimate,       34, OnEstimateErrors},
    {CmdExportErrorMatrix,              Fit,            Current, ErrorMatrix,         35, OnExportErrorMatrix},
    // The toolbar's new fit of the peak type set up last, without a menu item
    // (the command table puts it behind the menus' rows).
    {0,                                 Fit,            Current, Spectrum,            28, OnNewFitOfLastType},
};
// clang-format on

}  // namespace

void AppendFitMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildFitMenu() {
  using namespace menu_items;
  const int newFit = NewPopup(PopupNewFit);
  Item(newFit, CmdNewFitSinglets, M(38));
  Item(newFit, CmdNewFitDoublets, M(39));

  const int fit = NewPopup(PopupFit);
  Nested(fit, G.SpectrumPopupsFlag, PopupNewFit, M(40));
  Item(fit, CmdFitFromParameterFile, M(41));
  Separator(fit);
  Item(fit, CmdEditPeakLimits, M(42));
  Item(fit, CmdEditStartValues, M(43));
  Separator(fit);
  Item(fit, CmdEditFitBackground, M(44));
  Separator(fit);
  Item(fit, CmdRunFit, M(45));
  Separator(fit);
  Item(fit, CmdEstimateErrors, L(99));
  Item(fit, CmdExportErrorMatrix, L(118));
}

}  // namespace sorvan
