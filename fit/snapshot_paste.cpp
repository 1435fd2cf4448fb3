// Pasting a snapshot into the lowest free window.
#include "fit/snapshot_paste.h"

#include "core/count_rate.h"
#include "core/free_window.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/redraw.h"
#include "fit/window_fit.h"
#include "processing/snapshot.h"

namespace sorvan {

int PasteSpectrumSnapshot() {
  const int v = LowestFreeWindow();
  if (RefuseWhenNoFreeWindow(v)) return 0;
  if (ReadSpectrumSnapshot(v) != SnapshotRead::Ok) return 0;
  WindowRecord& win = Win[v];
  const int n = WindowPointCount(v);
  if (G.CpsMode == 1) {
    const double f = CountsPerSecondDivisor(win.SpectrumHeader);
    for (int i = 1; i <= n; ++i) WorkData[i] /= f;
  }
  G.ImportedIndex = win.SourceSpectrumIndex;
  OpenRestoredSpectrum(v);
  if (win.HasFit != 0) {
    // The fit is evaluated, not iterated, under the window's own line shape
    // and peak mode, which RunFitSequence reads from the window; the user's
    // defaults for new windows play no part. RunFitSequence ends out of
    // batch use.
    G.BatchMode = BatchEvaluateOnly;
    G.FitPeakCount = win.PeakCount;
    G.FitTypeName = win.PeakType;
    RunFitSequence(v);
    G.FitRunState = FitIdle;
  }
  G.CurrentWindow = static_cast<Byte>(v);
  RedrawWindow(v);
  return v;
}

}  // namespace sorvan
