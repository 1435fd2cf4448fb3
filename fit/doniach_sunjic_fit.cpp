// The Doniach-Sunjic line shape: its model for the Levenberg-Marquardt
// iteration, with forward-difference derivatives, and its row with its rules
// and fit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/line_shapes.h"
#include "fit/background_terms.h"
#include "fit/chi_square.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"

namespace sorvan {

namespace {

// The narrowest Gaussian half width, in channels.
constexpr double kGaussianFloor = 0.5;
// An entry this share of its limit (of 1, for a limit nearer 0) or less
// from that limit lies on it.
constexpr double kHair = 1e-12;

}  // namespace

DoniachSunjicFitModel::DoniachSunjicFitModel(int peakCount, bool doublet, bool backgroundFitted,
                                             int pointCount, int first, int last,
                                             double energyStep)
    : PeakFitModel(peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep),
      stride_(static_cast<std::size_t>(pointCount) + 1),
      curves_(static_cast<std::size_t>(peakCount) * stride_, 0.0),
      sum_(stride_, 0.0),
      jacobian_(static_cast<std::size_t>(10 * peakCount + 1) * stride_, 0.0),
      stepped_(stride_, 0.0),
      partner_(stride_, 0.0),
      scratchA_(stride_, 0.0),
      scratchB_(stride_, 0.0) {}

void DoniachSunjicFitModel::EvaluatePeak(const double* entries, double* curve) {
  DoniachSunjicPeakCurve(entries, doublet_, pointCount_, first_, last_, curve, partner_.data(),
                         scratchA_.data(), scratchB_.data());
}

void DoniachSunjicFitModel::PeakEntries(const double* p, int peak, double* entries) const {
  const double* own = p + 10 * (peak - 1) + 1;
  if (relative_ && peak > 1) {
    ResolveRelativePeak(p + 1, own, entries);
  } else {
    std::copy(own, own + 10, entries);
  }
}

void DoniachSunjicFitModel::EvaluateAll(const double* p) {
  std::fill(sum_.begin(), sum_.end(), 0.0);
  double entries[10];
  for (int peak = 1; peak <= peakCount_; ++peak) {
    double* curve = curves_.data() + (peak - 1) * stride_;
    PeakEntries(p, peak, entries);
    EvaluatePeak(entries, curve);
    for (int x = first_; x <= last_; ++x) sum_[x] += curve[x];
  }
}

void DoniachSunjicFitModel::RebuildBackground() {
  if (backgroundFitted_) RebuildBackgroundTerms(sum_.data());
}

void DoniachSunjicFitModel::Linearise(const double* p) {
  EvaluateAll(p);
  RebuildBackground();
  const int N = 10 * peakCount_;
  steppedVector_.assign(p, p + N + 7);
  double entries[10];
  // Forward difference of entry q seen through peak `peak`, added to row q.
  auto difference = [&](int peak, int q, double* row) {
    const double v = p[q];
    steppedVector_[q] = v != 0.0 ? v + 1e-4 * v : 1e-6;
    const double divisor = steppedVector_[q] - v;
    PeakEntries(steppedVector_.data(), peak, entries);
    steppedVector_[q] = v;
    EvaluatePeak(entries, stepped_.data());
    const double* curve = curves_.data() + (peak - 1) * stride_;
    for (int x = first_; x <= last_; ++x) row[x] += (stepped_[x] - curve[x]) / divisor;
  };
  std::fill(jacobian_.begin(), jacobian_.end(), 0.0);
  for (int peak = 1; peak <= peakCount_; ++peak) {
    const int D = 10 * (peak - 1) + 1;
    for (int j = 0; j < 10; ++j) {
      // A fixed entry never moves: its derivative is not needed.
      if (!Fixed(D + j)) difference(peak, D + j, jacobian_.data() + (D + j) * stride_);
      // In a relative table the other peaks read peak 1's main entries.
      const bool readsFirst = j == 0 || j == 2 || j == 4 || j == 6 || j == 8;
      if (relative_ && peak > 1 && readsFirst && !Fixed(1 + j)) {
        difference(peak, 1 + j, jacobian_.data() + (1 + j) * stride_);
      }
    }
  }
  // The Shirley and loss terms are made from the peak sum: a peak entry
  // moves them too, by E dS + F dT, which its column takes in. (The row of
  // a fixed entry holds zeros already.)
  if (!BackgroundFollowsPeaks(p)) return;
  AddBackgroundCoupling(p, jacobian_.data(), stride_, true, stepped_.data(), scratchA_.data());
}

double DoniachSunjicFitModel::ValueAndDerivatives(const double* p, int channel, double* d) {
  const int N = 10 * peakCount_;
  for (int q = 1; q <= N; ++q) d[q] = jacobian_[q * stride_ + channel];
  BackgroundDerivatives(channel, d);
  return sum_[channel] + Background(p, channel);
}

// A trial (and the start) is judged with the background that its own peaks
// make: the Shirley and loss terms are rebuilt from the trial's peak sum.
void DoniachSunjicFitModel::PrepareTrial(const double* p) {
  EvaluateAll(p);
  RebuildBackground();
}

double DoniachSunjicFitModel::Value(const double* p, int channel) {
  return sum_[channel] + Background(p, channel);
}

bool DoniachSunjicFitModel::RangeOf(int k, double* low, double* high) const {
  if (relative_ || lower_ == nullptr || k > 10 * peakCount_ || Linked(k)) return false;
  *low = lower_[k];
  *high = upper_[k];
  switch ((k - 1) % 10) {
    case kHeight:
      *low = std::max(*low, kFreeFloor);
      return true;
    case kShape:
      *low = std::max(*low, kGaussianFloor);
      return true;
    case kWidth:
    case kAsymmetry:
      *low = std::max(*low, 0.0);
      return true;
    case kPosition:
      return true;
    default:
      return false;
  }
}

double DoniachSunjicFitModel::RoomToLimit(const double* p, int k, bool up) const {
  double low = 0.0, high = 0.0;
  if (!RangeOf(k, &low, &high)) return std::numeric_limits<double>::infinity();
  return up ? high - p[k] : p[k] - low;
}

void DoniachSunjicFitModel::OntoLimitsAHairAway(double* p) const {
  for (int k = 1; k <= 10 * peakCount_; ++k) {
    double low = 0.0, high = 0.0;
    if (Fixed(k) || KeptOffItsLimit(k) || !RangeOf(k, &low, &high) || !(high > low)) continue;
    if (p[k] > low && p[k] - low <= kHair * std::max(std::fabs(low), 1.0)) p[k] = low;
    if (p[k] < high && high - p[k] <= kHair * std::max(std::fabs(high), 1.0)) p[k] = high;
  }
}

void DoniachSunjicFitModel::ApplyLimits(double* p) {
  OntoLimitsAHairAway(p);
  for (int peak = 0; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    FloorFree(p, D);
    ClampToLimits(p, D);
    if (p[D] < 0.0) p[D] = 1e-4;
    if (p[D + 1] < 0.0) p[D + 1] = 1e-4;
    if (Linked(D + 1)) p[D + 1] = p[2];
    ClampToLimits(p, D + 2);
    // The Gaussian is at least half a channel wide, its partner's too.
    if (p[D + 2] < kGaussianFloor) p[D + 2] = kGaussianFloor;
    if (p[D + 2] * p[D + 3] <= 0.5) p[D + 3] = 0.5 / p[D + 2];
    // A copy of peak 1's ratio keeps its own peak's partner limits too: the
    // peak's entry yields, as a fixed ratio holds it.
    if (Linked(D + 3)) {
      p[D + 3] = p[4];
      if (p[D + 2] * p[D + 3] < 0.5) p[D + 2] = 0.5 / p[D + 3];
    }
    if (p[D + 4] > upper_[D + 4]) p[D + 4] = upper_[D + 4];
    if (p[D + 4] < lower_[D + 4]) p[D + 4] = lower_[D + 4];
    if (Linked(D + 5)) p[D + 5] = p[6];
    ClampToLimits(p, D + 6);
    if (p[D + 6] < 0.0) p[D + 6] = 1e-6;
    if (p[D + 7] * p[D + 6] < 0.0) p[D + 7] = 1e-6 / p[D + 6];
    if (Linked(D + 7)) p[D + 7] = p[8];
    ClampToLimits(p, D + 8);
    if (p[D + 9] * p[D + 8] > 0.5) p[D + 9] = 0.5 / p[D + 8];
    if (p[D + 9] < 0.0) p[D + 9] = 0.0;
    if (p[D + 8] < 0.0) p[D + 8] = 0.0;
    if (Linked(D + 9)) {
      p[D + 9] = p[10];
      if (p[D + 8] * p[D + 9] > 0.5) p[D + 8] = 0.5 / p[D + 9];
    }
  }
}

DoniachSunjicRelativeFitModel::DoniachSunjicRelativeFitModel(int peakCount, bool doublet,
                                                             bool backgroundFitted, int pointCount,
                                                             int first, int last, double energyStep)
    : DoniachSunjicFitModel(peakCount, doublet, backgroundFitted, pointCount, first, last,
                            energyStep) {
  relative_ = true;
}

void DoniachSunjicRelativeFitModel::ApplyLimits(double* p) {
  // Peak 1 holds absolute values.
  ClampToLimits(p, 1);
  if (p[1] < 0.0) p[1] = 1e-5;
  if (p[2] < 0.0) p[2] = 1e-7;
  ClampToLimits(p, 3);
  if (p[3] <= 0.0) p[3] = 1e-4;
  if (p[4] <= 0.0) p[4] = 1e-4;
  LimitPositionAndWidths(p, 1);
  if (p[9] * p[10] > 0.5) p[10] = 0.5 / p[9];
  if (p[9] < 0.0) p[9] = 0.0;
  if (p[10] < 0.0) p[10] = 0.0;
  for (int peak = 1; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    ClampToLimits(p, D);  // a height ratio may turn negative when its limits allow
    if (p[D + 1] <= 0.0) p[D + 1] = 1e-4;
    if (Linked(D + 1)) p[D + 1] = p[2];
    ClampToLimits(p, D + 2);
    if (p[D + 2] <= 0.0) p[D + 2] = 1e-4;
    if (p[D + 3] < 0.0) p[D + 3] = 1e-4;
    if (Linked(D + 3)) p[D + 3] = p[4];
    LimitPositionAndWidths(p, D);
    if (p[D + 8] * p[9] > 0.5) p[D + 8] = 0.5 / p[9];
    if (p[D + 8] < 0.0) p[D + 8] = 0.0;
    if (p[D + 8] * p[D + 9] * p[9] > 0.5) p[D + 9] = 0.5 / (p[D + 8] * p[9]);
    if (p[D + 9] < 0.0) p[D + 9] = 0.0;
    if (Linked(D + 9)) {
      p[D + 9] = p[10];
      if (p[D + 8] * p[D + 9] * p[9] > 0.5) p[D + 8] = 0.5 / (p[D + 9] * p[9]);
    }
  }
  const int N = 10 * peakCount_;
  if (p[N + 5] < 0.0) p[N + 5] = 0.0;
}

// The Doniach-Sunjic line shape's row (core/line_shapes.h): its rules and its
// fit. Columns 3 and 4 are a second (Gaussian) width in eV, half widths in
// channels in the fit vector; an empty upper limit takes the region's span,
// the full width at half maximum is the sum of both widths; the asymmetries
// (9, 10) are ratios from 0 whose product with the width stays below 1/2.
namespace {

double HalfWidthInChannels(double step) { return 1.0 / step / 2.0; }
double WidthInEv(double entry, double step) { return 2.0 * entry * step; }
double UnboundRatio(double ratio, double) { return ratio; }
double PartnerWidthError(double, double error, double step) { return std::fabs(WidthInEv(error, step)); }

void CompleteWidthLimits(PeakCells peak, bool relative, double span) {
  auto& L = peak.lower;
  auto& U = peak.upper;
  for (int j : {3, 4}) {
    if (U[j] <= 0) U[j] = span;
  }
  for (int j : {3, 4, 7, 8}) {
    if (L[j] < 0) L[j] = 1e-8;
    if (U[j] < 0) U[j] = 1e-8;
  }
  for (int j : {9, 10}) {
    if (U[j] >= 0.5) U[j] = 0.5;
    if (relative) {
      if (L[j] <= 0) L[j] = 0;
    } else if (L[j] <= -0.5) {
      L[j] = -0.5;
    }
  }
}

void CompleteRelativeWidthLimits(PeakCells peak, const Table<double, 10>& first, double firstShape, double span) {
  auto& L = peak.lower;
  auto& U = peak.upper;
  auto& V = peak.value;
  if (U[3] <= 0 && firstShape > 0) U[3] = span / firstShape;
  if (L[9] <= 0) L[9] = 0;
  if (first[9] * V[9] * V[10] >= 0.5) V[10] = FitRatio(0.5, V[9] * first[9]);
}

double WidthsAdd(double width, double shape) { return width + shape; }

template <bool kRelative>
void EvaluateAndDraw(int w) {
  EvaluatePeaksDoniachSunjic(w, kRelative, true);
}

template <bool kRelative>
void EvaluateCurve(int w) {
  EvaluatePeaksDoniachSunjic(w, kRelative, false);
}

void DoniachSunjicFit(WindowFitKind& kind, bool relative) {
  kind.allocate = AllocFitArraysDoniachSunjic;
  kind.makeModel = relative ? MakeFitModel<DoniachSunjicRelativeFitModel> : MakeFitModel<DoniachSunjicFitModel>;
  kind.evaluatePeaks = relative ? EvaluateAndDraw<true> : EvaluateAndDraw<false>;
  kind.evaluateCurve = relative ? EvaluateCurve<true> : EvaluateCurve<false>;
  kind.chiSquare = ChiSquareFromCurve;
  kind.residuals = ChiSquareModel::Curve;
  kind.acceptOnlySmaller = true;
}

}  // namespace

LineShape DoniachSunjicShape() {
  LineShape s;
  s.name = MenuText(63);
  s.defaultParameterSet = &GlobalRecord::ParameterSet2Path;
  s.shapeHead = MessageText(42);
  s.asymmetryHead = MessageText(43);
  s.shapePercentHead = LabelText(104);
  s.asymmetryPercentHead = LabelText(103);
  s.shapePrintedHead = MessageText(121);
  s.asymmetryPrintedHead = MessageText(122);
  s.shapeReportHead = MessageText(121);
  s.asymmetryReportHead = MessageText(122);
  s.shapeErrorReportHead = MessageText(42);
  s.asymmetryErrorReportHead = MessageText(43);
  s.shapeErrorPercentReportHead = LabelText(104);
  s.asymmetryErrorPercentReportHead = LabelText(103);
  s.rules.shapeUnit = HalfWidthInChannels;
  s.rules.shapeInTable = WidthInEv;
  s.rules.partnerRatioInBounds = UnboundRatio;
  s.rules.partnerShapeError = PartnerWidthError;
  s.rules.completeLimits = CompleteWidthLimits;
  s.rules.completeRelativeLimits = CompleteRelativeWidthLimits;
  s.rules.fwhm = WidthsAdd;
  s.rules.errorHold = ErrorRunHold::EntriesOnLimits;
  s.fit = DoniachSunjicFit;
  return s;
}

}  // namespace sorvan
