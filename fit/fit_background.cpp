// The background fitted together with the peaks.
#include "fit/fit_background.h"

#include <algorithm>

#include "core/model.h"
#include "core/store.h"
#include "fit/background_terms.h"

namespace sorvan {

// Rebuilds the background fitted alongside the peaks. LossTermUsed reads fit-vector entry N+6 (its
// value, or a nonzero parameter scale there) to decide whether the loss shape is built.
// RebuildFitBackground adds the previous background back into WorkFitTarget, rebuilds the shapes
// from WorkFitSum and the coefficients after entry N, then subtracts the new curve.
bool LossTermUsed(int w, const double* x) {
  const int N = 10 * Win[w].PeakCount;
  return x[N + 6] != 0.0 || (N + 6 <= G.ParameterScale.Upper() && G.ParameterScale[N + 6] != 0.0);
}

void RebuildFitBackground(int w) {
  const WindowRecord& win = Win[w];
  const int points = win.SpectrumHeader.PointCount;
  const int first = std::max<int>(1, win.RegionStart);
  const int last = std::min<int>(points, win.RegionEnd);
  const int N = 10 * win.PeakCount;
  // Leaves every work vector untouched when the region is empty or the fit vector does not reach
  // coefficient N+6.
  if (points < 1 || last < first || N + 6 > G.FitVector.Upper()) return;
  for (CheckedVector<double>* v : {&WorkFitTarget, &WorkBackground, &WorkFitSum, &WorkShirleyShape,
                                   &WorkTougaardShape, &WorkScratch}) {
    if (v->Upper() < points) v->Resize(points);
  }
  // WorkFitTarget holds data minus the previous background, so restoring it first keeps old
  // backgrounds from piling up.
  for (int i = first; i <= last; ++i) WorkFitTarget[i] += WorkBackground[i];
  const double* t = G.FitVector.begin() + N;
  const bool tail = LossTermUsed(w, G.FitVector.begin());
  BuildFitBackgroundBasis(WorkFitSum.begin(), points, first, last, win.SpectrumHeader.EnergyStep,
                          tail, WorkShirleyShape.begin(), WorkTougaardShape.begin(),
                          WorkScratch.begin());
  // The second argument counts points back from the region's end: 0 at i = last.
  for (int i = last; i >= first; --i) {
    WorkBackground[i] = FittedBackgroundValue(t, last - i, WorkShirleyShape[i], WorkTougaardShape[i]);
  }
  if (G.FitDisplayPass == 1) StoreWorkBackground(w, 2);
  for (int i = first; i <= last; ++i) WorkFitTarget[i] -= WorkBackground[i];
}

}  // namespace sorvan
