// The model of an error run, built again only where the fit vector moved
// (see error_model.h).
#include "fiterrors/error_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "fit/background_terms.h"
#include "fit/chi_square.h"
#include "fit/fit_background.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"
#include "fiterrors/error_run.h"

namespace sorvan {

namespace {

// When set, every Residuals call rebuilds each peak curve and the background shapes over the whole
// region, as the first call does.
bool g_rebuildEverything = false;

// Compares raw bytes, so values are equal only when bit-identical; a mismatch only costs a rebuild
// of that peak.
bool SameValues(const double* a, const double* b, int count) {
  return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

}  // namespace

void SetErrorModelRebuildsEverything(bool everything) { g_rebuildEverything = everything; }

ErrorModel::ErrorModel(int w) : w_(w) {
  const WindowRecord& win = Win[w];
  n_ = win.PeakCount;
  // Ten entries per peak plus six background terms, with x_ counted from 1; for 3 peaks P_ is 36
  // and x_ holds 37 values.
  P_ = 10 * n_ + 6;
  first_ = win.RegionStart;
  last_ = win.RegionEnd;
  points_ = win.SpectrumHeader.PointCount;
  const WindowFitKind fitKind = WindowFitKindOf(w);
  kind_ = fitKind.residuals;
  peakCurve_ = fitKind.peakCurve;
  relative_ = win.RelativeMode == PeaksRelative;
  doublet_ = IsDoubletWindow(w);
  fitted_ = BackgroundFittedWithPeaks(w);
  root_ = std::sqrt(CountsFactor(w));
  // Channel-indexed arrays cover both the spectrum's points and the region end, so any channel up
  // to either can be read.
  const std::size_t size = static_cast<std::size_t>(std::max(points_, last_)) + 1;
  data_.assign(size, 0.0);
  sigma_.assign(size, 1.0);
  for (int c = first_; c <= last_; ++c) {
    // A fitted background is taken back off the data at every evaluation.
    data_[c] = fitted_ ? WorkFitTarget[c] + WorkBackground[c] : WorkFitTarget[c];
    sigma_[c] = WorkSigma[c];
  }
  // Per-peak rows are indexed from 1; row 0 stays unused.
  entries_.assign(n_ + 1, std::vector<double>(10, 0.0));
  curve_.assign(n_ + 1, std::vector<double>(size, 0.0));
  trialCurve_ = curve_;
  moved_.assign(n_ + 1, 0);
  sum_.assign(size, 0.0);
  x_.assign(G.FitVector.begin(), G.FitVector.begin() + P_ + 1);
  // Linked entries are filled into x_ before each peak's entries are derived, the same order
  // Residuals uses, so base and trial curves come from alike vectors.
  CopyLinkedEntries(w, x_.data());
  for (int p = 1; p <= n_; ++p) {
    IndependentPeakEntries(x_.data(), p - 1, relative_, entries_[p].data());
    BuildPeak(p, entries_[p].data(), curve_[p]);
  }
  // Without a fitted background no background arrays are sized and residuals compare the peaks
  // with the data alone.
  if (!fitted_) return;
  for (auto* v : {&shirley_, &tougaard_, &background_, &trialShirley_, &trialTougaard_, &trialBackground_, &kernel_})
    v->assign(size + 1, 0.0);
  // terms_ starts at index 10*n_, so terms_[1..6] line up with the six background terms
  // x_[10n+1..10n+6] compared in Residuals.
  terms_.assign(x_.begin() + 10 * n_, x_.begin() + P_ + 1);
  tail_ = LossTermUsed(w, x_.data());
  // Gauss-Lorentz: the Shirley and loss shapes follow the peak sum of the
  // last picture, which the statistics do not change; a shape judged on whole
  // curves: the sum of the peaks evaluated.
  if (kind_ == ChiSquareModel::Curve) {
    for (int p = 1; p <= n_; ++p)
      for (int c = first_; c <= last_; ++c) sum_[c] += curve_[p][c];
  } else {
    for (int c = first_; c <= last_; ++c) sum_[c] = WorkFitSum[c];
  }
  // BuildBackground writes into the trial arrays; copying them makes this first build the base
  // that later calls fall back on.
  BuildBackground(sum_, terms_.data(), tail_, true);
  shirley_ = trialShirley_;
  tougaard_ = trialTougaard_;
  background_ = trialBackground_;
}

void ErrorModel::BuildPeak(int p, const double* entries, std::vector<double>& curve) {
  if (kind_ == ChiSquareModel::Curve) {
    for (auto* v : {&partner_, &scratchA_, &scratchB_})
      if (static_cast<int>(v->size()) < points_ + 1) v->assign(points_ + 1, 0.0);
    // The curve the window's line shape was fitted with.
    peakCurve_(entries, doublet_, points_, first_, last_, curve.data(), partner_.data(), scratchA_.data(),
               scratchB_.data());
    return;
  }
  for (int c = first_; c <= last_; ++c) curve[c] = ChiSquarePeakValue(kind_, entries, p - 1, doublet_, c);
}

void ErrorModel::BuildBackground(const std::vector<double>& sum, const double* t, bool tail, bool shapes) {
  if (shapes) {
    BuildFitBackgroundBasis(sum.data(), points_, first_, last_, Win[w_].SpectrumHeader.EnergyStep, tail,
                            trialShirley_.data(), trialTougaard_.data(), kernel_.data());
  }
  const std::vector<double>& s = shapes ? trialShirley_ : shirley_;
  const std::vector<double>& l = shapes ? trialTougaard_ : tougaard_;
  FitBackgroundCurve(std::span<double>(trialBackground_), std::span<const double>(s), std::span<const double>(l),
                     first_, last_, t);
}

// Returns the half-open span of channels written into r; outside it r keeps what an earlier call
// wrote there, which still holds because every peak's curve there equals its base curve and the
// background is unchanged.
ChannelSpan ErrorModel::Residuals(const double* x, std::vector<double>& r) {
  std::copy(x, x + P_ + 1, x_.begin());
  CopyLinkedEntries(w_, x_.data());
  // The first call rebuilds everything, which fills r over the whole region.
  const bool everything = g_rebuildEverything || !started_;
  // The channels whose model may have changed.
  int lo = everything ? first_ : last_ + 1;
  int hi = everything ? last_ : first_ - 1;
  bool anyMoved = false;
  double e[10];
  for (int p = 1; p <= n_; ++p) {
    IndependentPeakEntries(x_.data(), p - 1, relative_, e);
    moved_[p] = everything || !SameValues(e, entries_[p].data(), 10);
    if (!moved_[p]) continue;
    anyMoved = true;
    std::vector<double>& trial = trialCurve_[p];
    BuildPeak(p, e, trial);
    const std::vector<double>& base = curve_[p];
    for (int c = first_; c <= last_; ++c) {
      // Trials are compared with the curves built at construction, never updated, so the span
      // covers every channel that differs from the start, not just from the previous call.
      if (trial[c] == base[c]) continue;
      lo = std::min(lo, c);
      hi = std::max(hi, c);
    }
  }
  const std::vector<double>* background = &background_;
  if (fitted_) {
    const double* t = x_.data() + 10 * n_;
    const bool tail = LossTermUsed(w_, x_.data());
    // The Shirley and loss shapes of a fit judged on whole curves follow the
    // peaks; those of the Gauss-Lorentz fits the sum they were built from at
    // the start.
    const bool wholeCurves = kind_ == ChiSquareModel::Curve;
    // Shapes are rebuilt when the loss term switches on or off, or, for whole-curve fits, when any
    // peak moved, since the Shirley and loss shapes follow the peak sum.
    const bool shapes = everything || tail != tail_ || (wholeCurves && anyMoved);
    // Any change of shapes or of the six terms redraws the background, so the whole region is
    // recomputed.
    if (shapes || !SameValues(t + 1, terms_.data() + 1, 6)) {
      if (shapes && wholeCurves) {
        std::fill(sum_.begin(), sum_.end(), 0.0);
        for (int p = 1; p <= n_; ++p) {
          const std::vector<double>& curve = moved_[p] ? trialCurve_[p] : curve_[p];
          for (int c = first_; c <= last_; ++c) sum_[c] += curve[c];
        }
      }
      BuildBackground(sum_, t, tail, shapes);
      background = &trialBackground_;
      lo = first_;
      hi = last_;
    }
  }
  // r is only grown, never shrunk, so it can be reused across calls.
  if (r.size() < static_cast<std::size_t>(last_) + 1) r.assign(static_cast<std::size_t>(last_) + 1, 0.0);
  // Nothing changed: an empty span at first_, with r untouched.
  if (lo > hi) return {static_cast<std::size_t>(first_), static_cast<std::size_t>(first_)};
  // Holds one pointer per peak, so n_ must not exceed kMaxPeaks.
  const double* source[kMaxPeaks + 1] = {};
  for (int p = 1; p <= n_; ++p) source[p] = moved_[p] ? trialCurve_[p].data() : curve_[p].data();
  for (int c = lo; c <= hi; ++c) {
    double model = 0.0;
    for (int p = 1; p <= n_; ++p) model += source[p][c];
    const double target = fitted_ ? data_[c] - (*background)[c] : data_[c];
    // Weighted residual; e.g. model 120, target 100, sigma 10 and root_ 1 give 2.
    r[c] = root_ * (model - target) / sigma_[c];
  }
  // From here on calls rebuild only the peaks that moved.
  started_ = true;
  return {static_cast<std::size_t>(lo), static_cast<std::size_t>(hi) + 1};
}

}  // namespace sorvan
