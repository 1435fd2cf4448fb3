// The Fit menu (see shell/menu_fit.h).
#include "shell/menu_fit.h"

#include <string>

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

// Steps 1 to 4 of a new fit with peak type `typeText`; `startPage` asks for
// the start values.
void NewFit(const std::string& typeText) {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  Win[w].PeakType = typeText;
  G.FitTypeName = Win[w].PeakType;
  G.MaxPeaksText = "15";
  ShowPeakCountPage(w);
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

}  // namespace

void RunNewFit(const std::string& typeText) { NewFit(typeText); }

void OnNewFitSinglets(int) { RunNewFit(G.MessageTexts[PeakTypeSinglet]); }

void OnNewFitDoublets(int) { RunNewFit(G.MessageTexts[PeakTypeDoublet]); }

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

void OnExportErrorMatrix(int) { RunErrorMatrixCommand(); }

// Before the first fit (or after a change of language) the type is neither
// text and nothing happens: no page, and no fit started by an earlier page's
// answer.
void OnNewFitOfLastType(int) {
  if (PeakTypeOf(G.FitTypeName) != PeakTypeNeither) RunNewFit(G.FitTypeName);
}

}  // namespace sorvan
