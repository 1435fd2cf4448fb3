// What the peak models of every line shape share (PeakFitModel, fit/peak_fit_models.h):
// the peaks' places in the fit vector, the background fitted with the peaks
// and its derivatives, and the limits of positions and widths.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "fit/background_terms.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"

namespace sorvan {

// The Shirley and loss term vectors are indexed by channel up to pointCount, and the loss kernel
// holds one value more; all start at 0 until RebuildBackgroundTerms fills them.
PeakFitModel::PeakFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount,
                           int first, int last, double energyStep)
    : peakCount_(peakCount),
      doublet_(doublet),
      backgroundFitted_(backgroundFitted),
      pointCount_(pointCount),
      first_(first),
      last_(last),
      energyStep_(energyStep),
      shirley_(pointCount + 1, 0.0),
      tougaard_(pointCount + 1, 0.0),
      lossKernel_(pointCount + 2, 0.0) {}

double PeakFitModel::Background(const double* p, int channel) const {
  if (!backgroundFitted_) return 0.0;
  // The six background entries follow the N = 10·peakCount peak entries, so the pointer passed
  // reaches p[N+1..N+6] as its entries 1..6 (two peaks: p[21..26]). The terms are read at distance
  // last_ - channel from the region's end.
  return FittedBackgroundValue(p + 10 * peakCount_, last_ - channel, shirley_[channel],
                               tougaard_[channel]);
}

void PeakFitModel::BackgroundDerivatives(int channel, double* d) const {
  double* t = d + 10 * peakCount_;
  if (!backgroundFitted_) {
    // Zeroing keeps an unfitted background's entries from moving the fit.
    for (int i = 1; i <= 6; ++i) t[i] = 0.0;
    return;
  }
  FittedBackgroundDerivatives(last_ - channel, shirley_[channel], tougaard_[channel], t);
}

void PeakFitModel::RebuildBackgroundTerms(const double* peakSum) {
  // Must run before Background or BackgroundDerivatives read the terms; whether the loss tail is
  // used is taken from tailUsed_ at this call.
  BuildFitBackgroundBasis(peakSum, pointCount_, first_, last_, energyStep_, tailUsed_,
                          shirley_.data(), tougaard_.data(), lossKernel_.data());
}

bool PeakFitModel::BackgroundFollowsPeaks(const double* p) const {
  const int N = 10 * peakCount_;
  // The Shirley weight p[N+5] always counts; the loss weight p[N+6] counts only while the tail is
  // used.
  return backgroundFitted_ && (p[N + 5] != 0.0 || (tailUsed_ && p[N + 6] != 0.0));
}

void PeakFitModel::AddBackgroundCoupling(const double* p, double* rows, std::size_t stride,
                                         bool keepRows, double* column, double* tail) const {
  const int N = 10 * peakCount_;
  const double E = p[N + 5];
  const double F = tailUsed_ ? p[N + 6] : 0.0;
  for (int k = 1; k <= N; ++k) {
    double* row = rows + k * stride;
    // A fixed entry's whole row, not just the region, is cleared so it adds nothing to the normal
    // equations.
    if (Fixed(k)) {
      std::fill(row, row + stride, 0.0);
      continue;
    }
    // Only the region first_..last_ of the row is saved to `column` before the row may be cleared,
    // so the derivative is built from the unchanged peak-sum derivative.
    std::copy(row + first_, row + last_ + 1, column + first_);
    if (!keepRows) std::fill(row + first_, row + last_ + 1, 0.0);
    AddBackgroundTermsDerivative(column, first_, last_, energyStep_, E, F, lossKernel_.data(),
                                 tail, row);
  }
}

bool PeakFitModel::HeightsMayDrop() const {
  if (!backgroundFitted_ || scale_ == nullptr) return true;
  const int N = 10 * peakCount_;
  // With no scale set, or an unfitted background, heights may always drop.
  return scale_[N + 5] == 0.0 && (!tailUsed_ || scale_[N + 6] == 0.0);
}

double PeakFitModel::RoomToLimit(const double* p, int k, bool up) const {
  double low = 0.0, high = 0.0;
  if (!RangeOf(p, k, &low, &high)) return std::numeric_limits<double>::infinity();
  // No stated range gives infinite room, so the step is not cut by this entry.
  return up ? high - p[k] : p[k] - low;
}

void PeakFitModel::KeepWithinRanges(double* p) const {
  for (int k = 1; k <= VariableCount(); ++k) {
    double low = 0.0, high = 0.0;
    if (!RangeOf(p, k, &low, &high)) continue;
    if (p[k] > high) p[k] = high;
    // The lower limit is applied last, so it wins when the limits cross.
    if (p[k] < low) p[k] = low;
  }
}

void PeakFitModel::FloorFree(double* p, int k) const {
  // Only free entries (nonzero scale) are lifted; with no scale set nothing changes.
  if (scale_ != nullptr && scale_[k] != 0.0 && p[k] <= 0.0) p[k] = kFreeFloor;
}

void PeakFitModel::ClampToLimits(double* p, int k) const {
  if (p[k] < lower_[k]) p[k] = lower_[k];
  if (p[k] > upper_[k]) p[k] = upper_[k];
}

void PeakFitModel::LimitPositionAndWidths(double* p, int D) const {
  if (p[D + 4] > upper_[D + 4]) p[D + 4] = upper_[D + 4];
  if (p[D + 4] < lower_[D + 4]) p[D + 4] = lower_[D + 4];
  // A linked partner position copies peak 1's, at the same offset from base 1.
  if (Linked(D + 5)) p[D + 5] = p[6];
  ClampToLimits(p, D + 6);
  if (p[D + 6] < 0.0) p[D + 6] = 1e-4;
  // Width entry 0.5 and a negative ratio give 1e-4 / 0.5 = 2e-4, a partner half width of 1e-4
  // channels.
  if (p[D + 7] < 0.0) p[D + 7] = p[D + 6] > 0.0 ? 1e-4 / p[D + 6] : 1e-4;
  if (Linked(D + 7)) p[D + 7] = p[8];
  ClampToLimits(p, D + 8);
}

double PeakFitModel::LineWidth(const double* p, int k) const {
  if (k > 10 * peakCount_) return 0.0;
  // j is the entry's offset within its peak and D the peak's base: k = 17 gives j = 6, D = 11.
  // Background entries past N are no width.
  const int j = (k - 1) % 10;
  const int D = k - j;
  if (j == kWidth) return WidthOf(p, D);
  if (j == kPartnerWidth && doublet_) return WidthOf(p, D) * p[k];
  return 0.0;
}

double PeakFitModel::StepFloor(const double* old, int k) const {
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  if (Fixed(k) || Linked(k)) return kNone;
  const double width = LineWidth(old, k);
  // A width or entry that is not positive, or NaN, sets no floor. Example: entry 2 on a 20-channel
  // line gives 2 · min(0.1, 0.05) = 0.1, one channel wide.
  if (!(width > 0.0) || !(old[k] > 0.0)) return kNone;
  // The entry scales its line's width: a tenth of it, or the entry that
  // makes the line one channel wide when that is lower.
  return old[k] * std::min(0.1, 1.0 / width);
}

double PeakFitModel::WidthEntryFor(const double* p, int k, double channels) const {
  if (Fixed(k) || Linked(k)) return 0.0;
  const double width = LineWidth(p, k);
  // The line width is proportional to the entry, so the entry scales linearly: entry 3 on a
  // 6-channel line gives 0.5 for one channel.
  return width > 0.0 && p[k] > 0.0 ? p[k] * channels / width : 0.0;
}

}  // namespace sorvan
