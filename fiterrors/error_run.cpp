// The steps both error analyses share (see error_run.h).
#include "fiterrors/error_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/line_shapes.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "fit/chi_square.h"
#include "fit/fit_background.h"
#include "fit/fit_curves.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"
#include "fiterrors/hessian_errors.h"
#include "platform/surfaces.h"

namespace sorvan {

// Background state 2 (defined, kept) or 4 (fitted with the peaks); any other state leaves the data
// as it is loaded.
bool DefinedOrFittedBackground(int w) {
  return Win[w].BackgroundState == BackgroundDefined || Win[w].BackgroundState == BackgroundFitted;
}

bool FittedBackground(int w) { return BackgroundFittedWithPeaks(w); }

// A window that was already closed when the run started never counts as closed here; only the
// fit's stop request ends such a run.
bool ErrorRunWindowClosed(int w, bool wasOpen) {
  return G.FitRunState == FitStopRequested || (wasOpen && !Win[w].WindowOpen);
}

void EstimationFailed(int w) {
  G.ErrorRunState = ErrorsFailed;
  ShowMessageNoted(MessageEstimationFailed, w);
}

// These copies are what AreaErrorsFromShiftedSet compares the redraw of the shifted set against,
// so they must be taken before any entry of G.FitVector is moved.
void RecordAreasAtErrorRun(int w) {
  WindowRecord& win = Win[w];
  for (int p = 1; p <= win.PeakCount; ++p) {
    win.AreaAtErrorRun[p] = win.PeakArea[p];
    win.PartnerAreaAtErrorRun[p] = win.PartnerArea[p];
  }
}

// P is 10 entries per peak plus 6 background terms, so P = 26 gives 2 peaks. Index 0 stays 0, and
// a held entry has scale 0, which fabs keeps at 0.
std::vector<double> FreeEntryScales(int P) {
  const int peaks = (P - 6) / 10;
  const double* scale = G.ParameterScale.begin();
  std::vector<double> s(P + 1, 0.0);
  for (int k = 1; k <= P; ++k)
    s[k] = LinkedPeakEntry(scale, peaks, k) ? 0.0 : std::fabs(scale[k]);
  return s;
}

namespace {

// Calls take(k, source) for every linked entry k of w's peaks that the
// scales reach, with the entry it takes its value from.
template <class Take>
void ForEachLinkedEntry(int w, Take take) {
  const int peaks = Win[w].PeakCount;
  const double* scale = G.ParameterScale.begin();
  // k starts at 11, so the entries of peak 1 are never taken as linked; the bound on
  // ParameterScale.Upper() keeps a short scale array from being read past its end.
  for (int k = 11; k <= 10 * peaks && k <= G.ParameterScale.Upper(); ++k)
    if (const int source = LinkedPeakSource(scale, peaks, k)) take(k, source);
}

}  // namespace

void CopyLinkedEntries(int w, double* x) {
  ForEachLinkedEntry(w, [x](int k, int source) { x[k] = x[source]; });
}

void LinkedEntriesTakeTheirSourcesErrors(int w) {
  CheckedMatrix<double>& errors = Win[w].ParamErrors;
  std::vector<Byte>& atLimit = Win[w].ErrorAtLimit;
  const int marks = static_cast<int>(atLimit.size());
  ForEachLinkedEntry(w, [&errors, &atLimit, marks](int k, int source) {
    // A matrix or mark vector too small to hold k or its source is left alone for that entry
    // rather than grown.
    if (errors.Contains(k, k)) errors(k, k) = errors(source, source);
    if (k < marks && source < marks) atLimit[k] = atLimit[source];
  });
}

void SizeErrorMatrix(CheckedMatrix<double>& m, int P) {
  // A matrix large enough in both dimensions is left as it is; only a smaller one is resized.
  if (m.RowUpper() < P || m.ColUpper() < P) m.Resize(P, P);
}

// The pass flag is set only around the drawing; the background is rebuilt after it, from the peaks
// just drawn.
void ErrorDisplayPass(int w) {
  G.FitDisplayPass = 1;
  plat::SetDrawingWindow(w);
  DrawFitPicture(w);
  if (FittedBackground(w)) RebuildFitBackground(w);
  G.FitDisplayPass = 0;
}

namespace {

// The model curve of w's kind of fit where its statistics read one, and the
// fitted background rebuilt from the peaks; linked entries take their
// sources' values first, as the fit gives them after every step, so that a
// source moved by a run moves its copies with it.
WindowFitKind CurveAndBackground(int w) {
  // Links first, then the curve, then the background: the curve must see the copied values, and
  // the fitted background is built from that curve.
  CopyLinkedEntries(w, G.FitVector.begin());
  const WindowFitKind kind = WindowFitKindOf(w);
  if (kind.evaluateCurve) kind.evaluateCurve(w);
  if (FittedBackground(w)) RebuildFitBackground(w);
  return kind;
}

}  // namespace

// The value is the one the kind's chiSquare left in G.ChiSquare, at G.FitVector after its links
// were copied.
double ErrorChiSquare(int w) {
  CurveAndBackground(w).chiSquare(w);
  return G.ChiSquare;
}

void ApplyFitBounds(int w, double* x, const double* lower, const double* upper, const double* scale) {
  // A fresh model of w's kind is made for each call; x is changed in place.
  std::unique_ptr<FitModel> model = MakeWindowFitModel(w);
  model->SetLimits(lower, upper, scale);
  model->ApplyLimits(x);
}

void FitArrays::Save() {
  vector.assign(G.FitVector.begin(), G.FitVector.begin() + G.FitVector.size());
  scale.assign(G.ParameterScale.begin(), G.ParameterScale.begin() + G.ParameterScale.size());
  lower.assign(G.FitLowerLimits.begin(), G.FitLowerLimits.begin() + G.FitLowerLimits.size());
  upper.assign(G.FitUpperLimits.begin(), G.FitUpperLimits.begin() + G.FitUpperLimits.size());
}

namespace {

// Resize takes the last index, so size - 1 gives as many elements as `from` holds, index 0
// included.
void Put(const std::vector<double>& from, CheckedVector<double>& to) {
  if (to.size() != from.size()) to.Resize(static_cast<long long>(from.size()) - 1);
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

void FitArrays::Restore() const {
  Put(vector, G.FitVector);
  Put(scale, G.ParameterScale);
  Put(lower, G.FitLowerLimits);
  Put(upper, G.FitUpperLimits);
}

template <class Self, class Move>
void StoredFit::EachRecordField(Self& self, WindowRecord& win, Move move) {
  move(win.ParameterValue, self.values_);
  move(win.HasFit, self.hasFit_);
  move(win.FitBackgroundState, self.fitBackgroundState_);
  move(win.BackgroundTermValue, self.terms_);
  move(win.PeakArea, self.areas_);
  move(win.PartnerArea, self.partnerAreas_);
  move(win.FitChi2, self.chi2_);
  move(win.FitReducedChi2, self.reducedChi2_);
  move(win.FitSerialCorrelation, self.serialCorrelation_);
  move(win.FitTrialCount, self.trialCount_);
  move(win.ComponentMax, self.componentMax_);
  move(win.ResidualMin, self.residualMin_);
  move(win.ResidualMax, self.residualMax_);
}

StoredFit::StoredFit(int w) : w_(w), components_(SlotComponents[w]) {
  EachRecordField(*this, Win[w], [](const auto& field, auto& kept) { kept = field; });
  const ColumnMatrix<double>& data = SlotData[w];
  // Column 2 of the slot data is kept only when the matrix has it; otherwise background_ stays
  // empty and Restore writes nothing to it.
  if (data.ColUpper() >= 2) {
    for (long long i = 0; i <= data.RowUpper(); ++i) background_.push_back(data(i, 2));
  }
}

void StoredFit::Restore() const {
  EachRecordField(*this, Win[w_], [](auto& field, const auto& kept) { field = kept; });
  SlotComponents[w_] = components_;
  ColumnMatrix<double>& data = SlotData[w_];
  const long long rows = static_cast<long long>(background_.size());
  // The background column is written back only when its row count is still the one taken at the
  // start; otherwise it is left as it is.
  if (data.ColUpper() >= 2 && data.RowUpper() + 1 == rows) {
    // Written only where it differs: an empty column stays without memory.
    const ColumnMatrix<double>& now = data;
    for (long long i = 0; i < rows; ++i) {
      const double value = background_[static_cast<std::size_t>(i)];
      if (now(i, 2) != value) data(i, 2) = value;
    }
  }
}

bool PrepareErrorData(int w, std::vector<double>& backgroundCopy) {
  WindowRecord& win = Win[w];
  const int points = win.SpectrumHeader.PointCount;
  const int N = 10 * win.PeakCount;
  // A zero energy step would make every area and eV value 0, and no points leaves nothing to fit.
  if (win.SpectrumHeader.EnergyStep == 0.0 || points < 1) {
    ShowMessage(MessageUnexpectedData, w);
    return false;
  }
  // The fit arrays must reach entry N + 6 (the vector and the scales) and N (the limits) for the
  // 10 entries per peak and the 6 background terms that the run reads.
  if (win.PeakCount < 1 || win.RegionStart < 1 || win.RegionEnd > points ||
      win.RegionEnd < win.RegionStart || G.FitVector.Upper() < N + 6 ||
      G.ParameterScale.Upper() < N + 6 || G.FitLowerLimits.Upper() < N ||
      G.FitUpperLimits.Upper() < N) {
    ShowStepFailure(MessageInconsistent, w, FitFailureText(FitFailure::RegionOutside));
    return false;
  }
  DimFitWorkColumns(w, points);
  if (DefinedOrFittedBackground(w)) {
    // The background is taken off the target channel by channel; backgroundCopy then holds points
    // + 1 values (index 0 unused), e.g. 501 for 500 points.
    for (int i = 1; i <= points; ++i) WorkFitTarget[i] -= WorkBackground[i];
    backgroundCopy.assign(WorkBackground.begin(), WorkBackground.begin() + points + 1);
  }
  if (FitPageHooks().reloadSourceData && !FitPageHooks().reloadSourceData(w)) return false;
  if (!LoadWindowSource(w)) {
    ShowMessage(MessageUnexpectedData, w);
    return false;
  }
  WeightsFromRawCounts(w, points);
  return true;
}


double LoweredBackgroundArea(int w, const double* x0, const double* s,
                             const std::vector<double>& backgroundCopy) {
  if (!FittedBackground(w)) return 0;
  WindowRecord& win = Win[w];
  const int N = 10 * win.PeakCount;
  double* x = G.FitVector.begin();
  // A held term has s = 0 and stays at its start value; only free terms are lowered.
  for (int i = 1; i <= 6; ++i) x[N + i] = x0[N + i] - s[N + i] * win.ParamErrors(N + i, N + i);
  RebuildFitBackground(w);
  const int points = win.SpectrumHeader.PointCount;
  double v0 = 0;
  // With an empty backgroundCopy the sum is 0; a difference of 12 counts summed over the channels
  // at a step of 0.1 eV gives 1.2.
  for (int i = 1; i <= points && i < static_cast<int>(backgroundCopy.size()); ++i)
    v0 += std::fabs(backgroundCopy[i] - WorkBackground[i]);
  return v0 * win.SpectrumHeader.EnergyStep;
}

void HoldErrorsAndShiftPeaks(int w, const double* x0, const double* s) {
  WindowRecord& win = Win[w];
  const int n = win.PeakCount;
  const int N = 10 * n;
  const int P = N + 6;
  std::vector<double> e(P + 1, 0.0);
  // The errors are worked on as a plain copy of the diagonal and written back only after both
  // holds, so that the partner-share hold sees the errors the limit hold left.
  for (int k = 1; k <= P; ++k) e[k] = win.ParamErrors(k, k);
  HoldErrorsToTheFartherLimit(N, x0, G.FitLowerLimits.begin(), G.FitUpperLimits.begin(), s, e.data());
  if (LineShapeOfWindow(w).rules.errorHold == ErrorRunHold::PartnerShares)
    HoldPartnerShareErrors(n, win.RelativeMode == PeaksRelative, x0, e.data());
  for (int k = 1; k <= P; ++k) win.ParamErrors(k, k) = e[k];
  LinkedEntriesTakeTheirSourcesErrors(w);
  // Every peak entry moved away from zero by its error (a linked one with
  // its source, by the bounds).
  double* x = G.FitVector.begin();
  // Entries are moved away from zero so that every height and width grows: x0 = -3 with error 0.5
  // gives -3.5, and x0 = 0 is moved up.
  for (int k = 1; k <= N; ++k) x[k] = x0[k] >= 0 ? x0[k] + s[k] * e[k] : x0[k] - s[k] * e[k];
  ApplyFitBounds(w, x, G.FitLowerLimits.begin(), G.FitUpperLimits.begin(), G.ParameterScale.begin());
}

void AreaErrorsFromShiftedSet(int w, double v0) {
  WindowRecord& win = Win[w];
  const int n = win.PeakCount;
  const double step = win.SpectrumHeader.EnergyStep;
  ErrorDisplayPass(w);
  const bool doublet = IsDoubletWindow(w);
  const bool fitted = FittedBackground(w);
  double shifted = 0;
  double total = 0;
  for (int p = 1; p <= n; ++p) {
    // The redraw of the shifted set fills the area sums in channels; times the step they are areas
    // comparable to the ones recorded at the start.
    shifted += G.PeakAreaSums[p] * step;
    total += win.AreaAtErrorRun[p];
    if (doublet) {
      shifted += G.PartnerAreaSums[p] * step;
      total += win.PartnerAreaAtErrorRun[p];
    }
  }
  // The lowered background's area adds to the shifted total, since a lower background leaves that
  // area to the peaks.
  if (fitted) shifted += v0;
  win.TotalArea = total;
  const double dT = std::fabs(shifted - total);
  auto areaErrors = [&](double sum, double atRun, double& areaError, double& shareError) {
    areaError = std::fabs(sum * step - atRun);
    if (total == 0) {
      // Without a total area there is no share.
      shareError = kEmptyResultCell;
      return;
    }
    // The background's area is shared out in proportion to each peak's area at the start.
    if (fitted) areaError += v0 * atRun / total;
    // The error of the share atRun / total: with areaError 2, atRun 40, total 100 and dT 5 it is
    // 0.02 + 40 * 5 / 10000 = 0.04.
    shareError = areaError / total + atRun * dT / (total * total);
  };
  for (int p = 1; p <= n; ++p) {
    areaErrors(G.PeakAreaSums[p], win.AreaAtErrorRun[p], win.AreaError[p], win.AreaShareError[p]);
    if (doublet) {
      areaErrors(G.PartnerAreaSums[p], win.PartnerAreaAtErrorRun[p], win.PartnerAreaError[p],
                 win.PartnerShareError[p]);
    }
  }
}

}  // namespace sorvan
