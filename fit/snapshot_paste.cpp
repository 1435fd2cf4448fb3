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
    // The evaluation runs under the window's line shape; the user's own
    // defaults for new windows come back afterwards.
    const Byte savedModel = G.DefaultPeakModel;
    const Byte savedRelative = G.DefaultRelativeMode;
    G.BatchMode = BatchEvaluateOnly;
    G.DefaultPeakModel = win.PeakModel;
    G.DefaultRelativeMode = win.RelativeMode;
    G.FitPeakCount = win.PeakCount;
    G.FitTypeName = win.PeakType;
    RunFitSequence(v);
    G.BatchMode = BatchInteractive;
    G.FitRunState = FitIdle;
    G.DefaultPeakModel = savedModel;
    G.DefaultRelativeMode = savedRelative;
  }
  G.CurrentWindow = static_cast<Byte>(v);
  RedrawWindow(v);
  return v;
}


}  // namespace sorvan
