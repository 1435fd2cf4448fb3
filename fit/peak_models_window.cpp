// Peak curves of a window's fit: evaluation into the work vectors, the area
// sums, the component columns and the drawing of each peak.
#include <algorithm>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "fit/fit_curves.h"
#include "fit/fit_vector.h"
#include "fit/peak_models.h"
#include "platform/surfaces.h"

namespace sorvan {

namespace {

void EnsureSized(CheckedVector<double>& v, int points) {
  if (v.Upper() < points) v.Resize(points);
}

// Area sums are indexed by peak from 1, so both vectors must reach n; a larger vector keeps its
// size.
void EnsureAreaSums(int n) {
  if (G.PeakAreaSums.Upper() < n) G.PeakAreaSums.Resize(n);
  if (G.PartnerAreaSums.Upper() < n) G.PartnerAreaSums.Resize(n);
}

// Entries of peak `peak` (0-based) as an independent peak: resolved from
// peak 1 in a relative table.
void PeakEntries(int peak, bool relative, double* out) {
  IndependentPeakEntries(G.FitVector.begin(), peak, relative, out);
}

// Shared body of the four public Gauss-Lorentz evaluators: `relative` resolves each peak from peak
// 1, and `draw` draws each curve. Values are computed only over the region clipped to 1..points.
// The guard requires the fit vector to hold all 10 n entries, entry 1 at index 1.
void EvaluateGaussLorentz(int w, bool relative, bool draw) {
  const WindowRecord& win = Win[w];
  const int n = win.PeakCount;
  const int points = win.SpectrumHeader.PointCount;
  // On an empty spectrum or a short fit vector the work vectors and sums are left untouched.
  if (points < 1 || G.FitVector.Upper() < 10 * n) return;
  plat::SetDrawingWindow(w);
  EnsureSized(WorkFitSum, points);
  EnsureSized(WorkPeak, points);
  EnsureAreaSums(n);
  WorkFitSum.fill(0.0);
  // Cleared here because the peak loop only adds to them.
  for (int p = 1; p <= n; ++p) G.PeakAreaSums[p] = G.PartnerAreaSums[p] = 0.0;
  const bool partners = IsDoubletWindow(w);
  const int first = std::max<int>(1, win.RegionStart);
  const int last = std::min<int>(points, win.RegionEnd);
  double e[10];
  for (int p = 1; p <= n; ++p) {
    PeakEntries(p - 1, relative, e);
    const GaussLorentzLine main = GaussLorentzMainLine(e);
    const GaussLorentzLine partner = GaussLorentzPartnerLine(e);
    // Cleared for every peak, so points outside the region stay 0 in the curve that is stored and
    // drawn.
    WorkPeak.fill(0.0);
    for (int k = first; k <= last; ++k) {
      // The main line goes into PeakAreaSums and the partner into PartnerAreaSums, while WorkPeak
      // and WorkFitSum get their sum; a singlet adds no partner.
      double v = GaussLorentzValue(main, k, WidthFloor::Drawing);
      G.PeakAreaSums[p] += v;
      if (partners) {
        const double vp = GaussLorentzValue(partner, k, WidthFloor::Drawing);
        v += vp;
        G.PartnerAreaSums[p] += vp;
      }
      WorkPeak[k] = v;
      WorkFitSum[k] += v;
    }
    if (G.FitDisplayPass == 1) StoreWorkPeak(w, p);
    if (draw) DrawRegionCurve(w, WorkPeak, kPeakCurveKind, false);
  }
}

// Peak p (1..n) drawn by `curve`; adds to WorkFitSum and the area sums (the
// caller clears them once per evaluation).
void EvaluateCurvePeak(int w, PeakCurveFunction curve, int p, bool relative) {
  const WindowRecord& win = Win[w];
  const int points = win.SpectrumHeader.PointCount;
  // For example, p = 3 gives D = 21, so the guard needs entries 21..30, that is Upper() >= 30.
  const int D = 10 * (p - 1) + 1;  // the peak's first entry in the fit vector
  if (points < 1 || p < 1 || G.FitVector.Upper() < D + 9) return;
  for (CheckedVector<double>* v :
       {&WorkPeak, &WorkFitSum, &WorkShirleyShape, &WorkTougaardShape, &WorkScratch}) {
    EnsureSized(*v, points);
  }
  EnsureAreaSums(p);
  double e[10];
  PeakEntries(p - 1, relative, e);
  // WorkTougaardShape receives the partner curve; WorkShirleyShape and WorkScratch serve as the
  // curve's work room.
  const PeakCurveSums sums = curve(
      e, IsDoubletWindow(w), points, win.RegionStart, win.RegionEnd, WorkPeak.begin(),
      WorkTougaardShape.begin(), WorkShirleyShape.begin(), WorkScratch.begin());
  G.PeakAreaSums[p] += sums.peakSum;
  G.PartnerAreaSums[p] += sums.partnerSum;
  const int first = std::max<int>(1, win.RegionStart);
  const int last = std::min<int>(points, win.RegionEnd);
  // Only the region enters the fit sum, although WorkPeak covers every point.
  for (int c = first; c <= last; ++c) WorkFitSum[c] += WorkPeak[c];
  // The partner curve is cleared once it has been summed, so WorkTougaardShape is left zero.
  WorkTougaardShape.fill(0.0);
  if (G.FitDisplayPass == 1) StoreWorkPeak(w, p);
}

}  // namespace

void EvaluatePeaksGaussLorentz(int w) { EvaluateGaussLorentz(w, false, true); }
void EvaluatePeaksGaussLorentzRelative(int w) { EvaluateGaussLorentz(w, true, true); }
void EvaluatePeakValuesGaussLorentz(int w) { EvaluateGaussLorentz(w, false, false); }
void EvaluatePeakValuesGaussLorentzRelative(int w) { EvaluateGaussLorentz(w, true, false); }

// The sums are cleared once here, and each EvaluateCurvePeak then adds its peak.
void EvaluatePeaksWithCurve(int w, PeakCurveFunction curve, bool relative, bool draw) {
  const WindowRecord& win = Win[w];
  const int n = win.PeakCount;
  const int points = win.SpectrumHeader.PointCount;
  EnsureSized(WorkFitSum, points);
  EnsureAreaSums(n);
  WorkFitSum.fill(0.0);
  for (int p = 1; p <= n; ++p) G.PeakAreaSums[p] = G.PartnerAreaSums[p] = 0.0;
  if (draw && (G.PeakCurves.RowUpper() < n || G.PeakCurves.ColUpper() < points))
    G.PeakCurves.Resize(n, points);
  for (int p = 1; p <= n; ++p) {
    // Peak 1 always holds absolute entries, so only later peaks are resolved.
    EvaluateCurvePeak(w, curve, p, relative && p > 1);
    if (draw) {
      // The whole row is copied, including points outside the region.
      for (int c = 1; c <= points; ++c) G.PeakCurves(p, c) = WorkPeak[c];
    }
  }
  if (draw) DrawPeakCurves(w);
}

}  // namespace sorvan
