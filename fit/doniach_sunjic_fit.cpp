// The Doniach-Sunjic line shape: the limits of its model for the
// Levenberg-Marquardt iteration (the model itself is the one of every shape
// judged on whole curves, fit/curve_peak_fit_model.cpp, with the
// Doniach-Sunjic curve), and its row with its rules and fit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/line_shapes.h"
#include "fit/background_terms.h"
#include "fit/chi_square.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"

namespace sorvan {

namespace {

// The narrowest Gaussian half width, in channels.
constexpr double kGaussianFloor = 0.5;
// The floors of the Lorentz half widths, in channels: a free line's
// (negative widths come back as this), and a partner's (its width ratio
// comes back as this over the main width); in a relative table peak 1's
// width, a later peak's width ratio and every partner's.
constexpr double kLorentzFloor = 1e-6;
constexpr double kRelativeLorentzFloor = 1e-4;
// An entry this share of its limit (of 1, for a limit nearer 0) or less
// from that limit lies on it.
constexpr double kHair = 1e-12;

}  // namespace

DoniachSunjicFitModel::DoniachSunjicFitModel(PeakCurveFunction curve, int peakCount, bool doublet,
                                             bool backgroundFitted, int pointCount, int first, int last,
                                             double energyStep)
    : CurvePeakFitModel(curve, peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep) {}

bool DoniachSunjicFitModel::KeptOffItsLimit(int k) const {
  if (k > 10 * peakCount_ || (k - 1) % 10 != kHeight) return false;
  // A later peak's height in a relative table is a ratio that its limits may
  // let turn negative; one whose limits keep it from 0 is a height as any.
  return !relative_ || k == 1 || (lower_ != nullptr && lower_[k] >= 0.0);
}

bool DoniachSunjicFitModel::RangeOf(const double* p, int k, double* low, double* high) const {
  if (lower_ == nullptr || k > 10 * peakCount_ || Linked(k)) return false;
  const int j = (k - 1) % 10;
  const bool later = relative_ && k > 10;
  if (j == kPartnerWidth) {
    // A partner's Lorentz width ratio down to its floor over the width it
    // multiplies.
    const double width = p[k - 1];
    if (!doublet_ || !(width > 0.0)) return false;
    *low = (relative_ ? kRelativeLorentzFloor : kLorentzFloor) / width;
    *high = std::numeric_limits<double>::infinity();
    return true;
  }
  // A splitting has no limit.
  if (j == kPartnerPosition) return false;
  *low = lower_[k];
  *high = upper_[k];
  switch (j) {
    case kHeight:
      // A free height is kept off 0 (a line of height 0 has no derivatives
      // by its shape): at kFreeFloor, or peak 1's at 1e-5 in a relative
      // table, whose later height ratios keep only their limits; a fixed one
      // keeps its value, 0 included, and only a negative one is lifted
      // (ApplyLimits).
      if (Fixed(k)) return true;
      if (!relative_) *low = std::max(*low, kFreeFloor);
      if (k == 1 && relative_) *low = std::max(*low, 1e-5);
      return true;
    case kShape:
      *low = std::max(*low, relative_ ? 1e-4 : kGaussianFloor);
      return true;
    case kWidth:
      *low = std::max(*low, relative_ ? kRelativeLorentzFloor : kLorentzFloor);
      return true;
    case kAsymmetry:
      *low = std::max(*low, 0.0);
      if (later && p[9] > 0.0) *high = std::min(*high, 0.5 / p[9]);
      return true;
    case kPosition:
      return true;
    default:
      return false;
  }
}

void DoniachSunjicFitModel::OntoLimitsAHairAway(double* p) const {
  for (int k = 1; k <= 10 * peakCount_; ++k) {
    double low = 0.0, high = 0.0;
    if (Fixed(k) || KeptOffItsLimit(k) || !RangeOf(p, k, &low, &high) || !(high > low)) continue;
    if (std::isfinite(low) && p[k] > low && p[k] - low <= kHair * std::max(std::fabs(low), 1.0)) p[k] = low;
    if (std::isfinite(high) && p[k] < high && high - p[k] <= kHair * std::max(std::fabs(high), 1.0)) p[k] = high;
  }
}

double DoniachSunjicFitModel::PositionScale(const double* at, bool partner) const {
  const double lorentz = at[kWidth] * at[kPartnerWidth];
  return partner && lorentz > 0.0 ? lorentz : CurvePeakFitModel::PositionScale(at, partner);
}

void DoniachSunjicFitModel::ApplyLimits(double* p) {
  OntoLimitsAHairAway(p);
  KeepWithinRanges(p);
  for (int peak = 0; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    if (p[D] < 0.0) p[D] = 1e-4;
    if (p[D + 1] < 0.0) p[D + 1] = 1e-4;
    if (Linked(D + 1)) p[D + 1] = p[2];
    // The partner's Gaussian is at least half a channel wide too.
    if (p[D + 2] * p[D + 3] <= 0.5) p[D + 3] = 0.5 / p[D + 2];
    // A copy of peak 1's ratio keeps its own peak's partner limits too: the
    // peak's entry yields, as a fixed ratio holds it.
    if (Linked(D + 3)) {
      p[D + 3] = p[4];
      if (p[D + 2] * p[D + 3] < 0.5) p[D + 2] = 0.5 / p[D + 3];
    }
    if (Linked(D + 5)) p[D + 5] = p[6];
    if (Linked(D + 7)) p[D + 7] = p[8];
    if (p[D + 9] * p[D + 8] > 0.5) p[D + 9] = 0.5 / p[D + 8];
    if (p[D + 9] < 0.0) p[D + 9] = 0.0;
    if (Linked(D + 9)) {
      p[D + 9] = p[10];
      if (p[D + 8] * p[D + 9] > 0.5) p[D + 8] = 0.5 / p[D + 9];
    }
  }
}

DoniachSunjicRelativeFitModel::DoniachSunjicRelativeFitModel(PeakCurveFunction curve, int peakCount,
                                                             bool doublet, bool backgroundFitted,
                                                             int pointCount, int first, int last,
                                                             double energyStep)
    : DoniachSunjicFitModel(curve, peakCount, doublet, backgroundFitted, pointCount, first, last,
                            energyStep) {
  relative_ = true;
}

void DoniachSunjicRelativeFitModel::ApplyLimits(double* p) {
  OntoLimitsAHairAway(p);
  // Peak 1 holds absolute values, the later peaks ratios and offsets.
  KeepWithinRanges(p);
  if (p[1] < 0.0) p[1] = 1e-5;
  if (p[2] < 0.0) p[2] = 1e-7;
  if (p[4] <= 0.0) p[4] = 1e-4;
  if (p[10] < 0.0) p[10] = 0.0;
  if (p[9] * p[10] > 0.5) p[10] = 0.5 / p[9];
  for (int peak = 1; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    if (p[D + 1] <= 0.0) p[D + 1] = 1e-4;
    if (Linked(D + 1)) p[D + 1] = p[2];
    if (p[D + 3] < 0.0) p[D + 3] = 1e-4;
    if (Linked(D + 3)) p[D + 3] = p[4];
    if (Linked(D + 5)) p[D + 5] = p[6];
    if (Linked(D + 7)) p[D + 7] = p[8];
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
// (9, 10) are kept from 0, and the partner asymmetry ratio (10) so that its
// product with the asymmetry (9) is at most 1/2.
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

void DoniachSunjicFit(WindowFitKind& kind, bool relative) {
  kind.allocate = AllocFitArraysDoniachSunjic;
  FillWholeCurveFit<DoniachSunjicFitModel, DoniachSunjicRelativeFitModel>(kind, DoniachSunjicPeakCurve, relative);
}

}  // namespace

LineShape DoniachSunjicShape() {
  LineShape s;
  s.name = MenuText(63);
  s.defaultParameterSet = &GlobalRecord::ParameterSet2Path;
  s.shapeHead = MessageText(42);
  s.widthHead = MessageText(43);
  s.shapePercentHead = LabelText(104);
  s.widthPercentHead = LabelText(103);
  s.shapePrintedHead = MessageText(121);
  s.widthPrintedHead = MessageText(122);
  s.shapeReportHead = MessageText(121);
  s.widthReportHead = MessageText(122);
  s.shapeErrorReportHead = MessageText(42);
  s.widthErrorReportHead = MessageText(43);
  s.shapeErrorPercentReportHead = LabelText(104);
  s.widthErrorPercentReportHead = LabelText(103);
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
