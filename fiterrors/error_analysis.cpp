// The error command's chain: analysis, then the error pages.
#include "fiterrors/error_analysis.h"

#include "core/model.h"
#include "core/model_codes.h"
#include "core/peak_type.h"
#include "fit/fit_vector.h"
#include "fit/window_fit.h"
#include "fiterrors/error_run.h"
#include "fiterrors/hessian_errors.h"
#include "fiterrors/pages/error_pages.h"
#include "fiterrors/profile_errors.h"

namespace sorvan {

void EstimateErrorsOfWindow(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  G.FitPeakCount = win.PeakCount;
  G.FitTypeName = win.PeakType;
  if (win.ErrorTableValid == 0) {
    // Only the run now made says which errors a limit ended.
    win.ErrorAtLimit.clear();
    // The fit as it stands, taken before the set-up, which sizes (and so
    // clears) the window's component columns.
    const StoredFit fit(w);
    SetUpAndLoadFit(w);
    bool betterSetTaken = false;
    if (win.ErrorMethod == ErrorMethodHessian) {
      EstimateErrorsHessian(w);
    } else if (win.ErrorMethod == ErrorMethodProfile) {
      betterSetTaken = EstimateErrorsProfile(w);
    }
    // No error run changes the fit: the run stores the fitted values back
    // through the fit vector, whose load and store may round them, and its
    // steps draw into the component columns; the fit goes back as it was,
    // unless the user took over a better set or the window went away.
    if (!betterSetTaken && win.WindowOpen && G.FitRunState != FitStopRequested) fit.Restore();
  }
  // A failed estimation (message 10 shown) opens no error page.
  const bool showPages =
      G.ProgressKey != ProgressCancelled && G.FitRunState != FitStopRequested && G.ErrorRunState != ErrorsFailed && win.WindowOpen;
  if (showPages) {
    const PeakTypeCode type = PeakTypeOf(win.PeakType);
    if (type != PeakTypeNeither) {
      if (win.BackgroundState == BackgroundFitted) ShowBackgroundErrorPage(w);
      type == PeakTypeSinglet ? ShowPeakErrorPage(w) : ShowDoubletErrorPage(w);
    }
  }
  G.ErrorRunState = ErrorsIdle;
  G.ProgressKey = ProgressIdle;
  G.FitRunState = FitIdle;
}

}  // namespace sorvan
