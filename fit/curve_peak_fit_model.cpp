// The peak model judged on whole curves (fit/peak_fit_models.h): each peak the curve
// of its line shape's row, derivatives by forward differences peak by peak,
// and the fitted background's Shirley and loss terms made from the peak sum.
#include <algorithm>
#include <cmath>

#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"

namespace sorvan {

namespace {

// The forward difference of an entry steps it by this share of its value
// (by kStepFromZero from 0).
constexpr double kStepShare = 1e-4;
constexpr double kStepFromZero = 1e-6;
// A position, and a partner's splitting, count channels from the
// spectrum's first point, so that their share grows with where a line lies
// and not with its shape: a survey's lines of low binding energy, 3,000
// channels on, stepped 0.3 of a channel across lines about a channel wide,
// and their fits ended up to 1.35 times above a minimum or at one with
// areas up to 6 % off. Their step is held to this share of the line's
// larger half width (the shape and width entries, the Gaussian and Lorentz
// half widths of a Doniach-Sunjic line).
constexpr double kPositionStepOfWidth = 1e-2;

}  // namespace

CurvePeakFitModel::CurvePeakFitModel(PeakCurveFunction curve, int peakCount, bool doublet,
                                     bool backgroundFitted, int pointCount, int first, int last,
                                     double energyStep)
    : PeakFitModel(peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep),
      curve_(curve),
      stride_(static_cast<std::size_t>(pointCount) + 1),
      curves_(static_cast<std::size_t>(peakCount) * stride_, 0.0),
      sum_(stride_, 0.0),
      jacobian_(static_cast<std::size_t>(10 * peakCount + 1) * stride_, 0.0),
      stepped_(stride_, 0.0),
      partner_(stride_, 0.0),
      scratchA_(stride_, 0.0),
      scratchB_(stride_, 0.0) {}

void CurvePeakFitModel::EvaluatePeak(const double* entries, double* curve) {
  curve_(entries, doublet_, pointCount_, first_, last_, curve, partner_.data(), scratchA_.data(),
         scratchB_.data());
}

void CurvePeakFitModel::PeakEntries(const double* p, int peak, double* entries) const {
  const double* own = p + 10 * (peak - 1) + 1;
  if (relative_ && peak > 1) {
    ResolveRelativePeak(p + 1, own, entries);
  } else {
    std::copy(own, own + 10, entries);
  }
}

void CurvePeakFitModel::EvaluateAll(const double* p) {
  std::fill(sum_.begin(), sum_.end(), 0.0);
  double entries[10];
  for (int peak = 1; peak <= peakCount_; ++peak) {
    double* curve = curves_.data() + (peak - 1) * stride_;
    PeakEntries(p, peak, entries);
    EvaluatePeak(entries, curve);
    for (int x = first_; x <= last_; ++x) sum_[x] += curve[x];
  }
}

void CurvePeakFitModel::RebuildBackground() {
  if (backgroundFitted_) RebuildBackgroundTerms(sum_.data());
}

double CurvePeakFitModel::PositionScale(const double* at, bool partner) const {
  return partner ? std::max(at[kShape] * at[kPartnerShape], at[kWidth] * at[kPartnerWidth])
                 : std::max(at[kShape], at[kWidth]);
}

void CurvePeakFitModel::Linearise(const double* p) {
  EvaluateAll(p);
  RebuildBackground();
  const int N = 10 * peakCount_;
  steppedVector_.assign(p, p + N + 7);
  double entries[10];
  // Forward difference of entry q seen through peak `peak`, added to row q;
  // its step held to kPositionStepOfWidth of `width` where that is not 0.
  auto difference = [&](int peak, int q, double width, double* row) {
    const double v = p[q];
    double step = v != 0.0 ? kStepShare * v : kStepFromZero;
    if (width > 0.0 && std::fabs(step) > kPositionStepOfWidth * width) {
      step = std::copysign(kPositionStepOfWidth * width, step);
    }
    steppedVector_[q] = v + step;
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
    // The main line's half width (PositionScale) bounds the step of its
    // position, the partner's that of the splitting. The position moves the
    // partner too, so a partner's narrower one bounds its step as well: a
    // Doniach-Sunjic doublet whose partner's Lorentz width was 1/140 of a
    // channel, its position stepped by 6e-3 of a channel, crept along its
    // valley and ended 1.25e-3 of chi-square above the minimum a solver
    // reaches from there.
    double at[10];
    PeakEntries(p, peak, at);
    const double partnerWidth = PositionScale(at, true);
    double lineWidth = PositionScale(at, false);
    if (doublet_ && at[kPartnerHeight] != 0.0 && partnerWidth > 0.0) {
      lineWidth = std::min(lineWidth, partnerWidth);
    }
    for (int j = 0; j < 10; ++j) {
      const double width = j == kPosition ? lineWidth : j == kPartnerPosition ? partnerWidth : 0.0;
      // A fixed entry never moves: its derivative is not needed.
      if (!Fixed(D + j)) difference(peak, D + j, width, jacobian_.data() + (D + j) * stride_);
      // In a relative table the other peaks read peak 1's main entries.
      const bool readsFirst = j == 0 || j == 2 || j == 4 || j == 6 || j == 8;
      if (relative_ && peak > 1 && readsFirst && !Fixed(1 + j)) {
        difference(peak, 1 + j, width, jacobian_.data() + (1 + j) * stride_);
      }
    }
  }
  // The Shirley and loss terms are made from the peak sum: a peak entry
  // moves them too, by E dS + F dT, which its column takes in. (The row of
  // a fixed entry holds zeros already.)
  if (!BackgroundFollowsPeaks(p)) return;
  AddBackgroundCoupling(p, jacobian_.data(), stride_, true, stepped_.data(), scratchA_.data());
}

double CurvePeakFitModel::ValueAndDerivatives(const double* p, int channel, double* d) {
  const int N = 10 * peakCount_;
  for (int q = 1; q <= N; ++q) d[q] = jacobian_[q * stride_ + channel];
  BackgroundDerivatives(channel, d);
  return sum_[channel] + Background(p, channel);
}

// A trial (and the start) is judged with the background that its own peaks
// make: the Shirley and loss terms are rebuilt from the trial's peak sum.
void CurvePeakFitModel::PrepareTrial(const double* p) {
  EvaluateAll(p);
  RebuildBackground();
}

double CurvePeakFitModel::Value(const double* p, int channel) {
  return sum_[channel] + Background(p, channel);
}

void CurvePeakFitModel::ApplyLimits(double* p) {
  for (int k = 1; k <= 10 * peakCount_; ++k) {
    ClampToLimits(p, k);
    if (Linked(k)) p[k] = p[LinkSource(k)];
  }
}

}  // namespace sorvan
