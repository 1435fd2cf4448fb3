// The event handlers of this subsystem, entered into the event registry, the
// pages that the fits of the fit subsystem and the transmission function's
// grid search show, and the error table a project load builds.
#include "core/events.h"
#include "core/model.h"
#include "display/page_picking.h"
#include "fit/lm_fit.h"
#include "fit/window_fit.h"
#include "fiterrors/error_table.h"
#include "fiterrors/pages/doublet_start_page.h"
#include "fiterrors/pages/error_pages.h"
#include "fiterrors/pages/iteration_page.h"
#include "fiterrors/pages/peak_count_page.h"
#include "fiterrors/pages/peak_limits_page.h"
#include "fiterrors/pages/peak_start_page.h"
#include "fiterrors/pages/progress_page.h"
#include "import/project_load_steps.h"
#include "processing/revert.h"
#include "processing/transmission.h"

namespace sorvan {

void RegisterFitErrorEvents() {
  RegisterProgressPageEvents();
  RegisterIterationPageEvents();
  RegisterPeakCountPageEvents();
  RegisterPeakLimitsPageEvents();
  RegisterPeakStartPageEvents();
  RegisterDoubletStartPageEvents();
  RegisterErrorPageEvents();
  FitPages& pages = FitPageHooks();
  pages.iterationLimitPage = [](int) { ShowIterationLimitPage(); };
  pages.reloadSourceData = ReloadSourceData;
  // The progress page of the transmission function's grid search.
  TransmissionPages& transmission = TransmissionPageHooks();
  transmission.openProgress = [](double maximum) {
    ShowProgressPage();
    SetProgressMaximum(maximum);
  };
  transmission.showProgress = ShowProgressValue;
  transmission.progressStopAsked = PollProgressStop;
  transmission.closeProgress = CloseProgressPage;
  // A pick in a spectrum window hands the cursor's values to the open start
  // value page.
  StartValuePicks& picks = StartValuePickHooks();
  picks.peakStart = [](int) { cmd145_Click(); };
  picks.doubletStart = [](int w) {
    TakeDoubletHeightAtPointer(w);
    PickDoubletRow(w, 8);
  };
  // A project load builds a window's error table from its stored errors.
  ProjectLoadHooks().buildErrorTable = BuildErrorTable;
}

}  // namespace sorvan
