// The Gauss-Lorentz line shape: its models for the Levenberg-Marquardt
// iteration, with analytic derivatives (peaks independent, and peaks relative
// to the first), and its row with its rules and fit.
#include <algorithm>
#include <cmath>

#include "core/line_shapes.h"
#include "core/model_codes.h"
#include "fit/background_terms.h"
#include "fit/chi_square.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"

namespace sorvan {

GaussLorentzFitModel::GaussLorentzFitModel(int peakCount, bool doublet, bool backgroundFitted,
                                           int pointCount, int first, int last, double energyStep)
    : PeakFitModel(peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep),
      peakSum_(pointCount + 1, 0.0),
      termsFor_(10 * peakCount + 1, 0.0) {}

void GaussLorentzFitModel::BuildTerms(const double* p) {
  if (!backgroundFitted_) return;
  const int N = 10 * peakCount_;
  // A trial that is accepted has built them already; the set before it is
  // kept too, for a round that goes back to it after a rejected trial.
  auto same = [&](const std::vector<double>& built) {
    return std::equal(p + 1, p + N + 1, built.begin() + 1);
  };
  if (termsValid_ && same(termsFor_)) return;
  auto swapSets = [&] {
    std::swap(termsFor_, spare_.termsFor);
    std::swap(peakSum_, spare_.peakSum);
    std::swap(shirley_, spare_.shirley);
    std::swap(tougaard_, spare_.tougaard);
    std::swap(termsValid_, spare_.valid);
  };
  if (spare_.valid && same(spare_.termsFor)) {
    swapSets();
    return;
  }
  if (termsValid_) swapSets();
  if (peakSum_.size() != static_cast<std::size_t>(pointCount_) + 1) {
    peakSum_.assign(pointCount_ + 1, 0.0);
    shirley_.assign(pointCount_ + 1, 0.0);
    tougaard_.assign(pointCount_ + 1, 0.0);
    termsFor_.assign(N + 1, 0.0);
  }
  // The Shirley and loss terms follow the peak sum of the parameters, as
  // drawn.
  for (int x = first_; x <= last_; ++x) {
    double sum = 0.0;
    for (int peak = 0; peak < peakCount_; ++peak) {
      sum += GaussLorentzDrawnPeakValue(PeakEntries(p, peak), doublet_, x);
    }
    peakSum_[x] = sum;
  }
  RebuildBackgroundTerms(peakSum_.data());
  std::copy(p, p + N + 1, termsFor_.begin());
  termsValid_ = true;
  ++termBuilds_;
}

void GaussLorentzFitModel::Linearise(const double* p) {
  coupled_ = false;
  if (!backgroundFitted_) return;
  BuildTerms(p);
  // S and T are made from the peaks, so the model's derivative by a peak
  // entry θ holds, beside the peak's own, E dS/dθ + F dT/dθ. Without them
  // the steps would treat S and T as fixed and the fit would stop where the
  // peaks suit the terms of their own sum, not at the minimum.
  if (!BackgroundFollowsPeaks(p)) return;
  coupled_ = true;
  const int N = 10 * peakCount_;
  const std::size_t stride = static_cast<std::size_t>(pointCount_) + 1;
  if (coupling_.size() != (N + 1) * stride) coupling_.assign((N + 1) * stride, 0.0);
  if (tailScratch_.size() != stride) tailScratch_.assign(stride, 0.0);
  if (columnScratch_.size() != stride) columnScratch_.assign(stride, 0.0);
  derivativeScratch_.assign(N + 7, 0.0);
  double* d = derivativeScratch_.data();
  // The terms are made from the peaks as drawn, so their derivatives are
  // those of the drawn peaks: a line narrower than its drawing floor moves
  // them as a line that wide (its width not at all). Taken from the peaks
  // of the fit instead, the derivatives of a spike below the floor pointed
  // the steps away from the minimum, and coarse doublets ended up to 0.5 %
  // above it with every entry converged.
  for (int x = first_; x <= last_; ++x) {
    PeakValueAndDerivatives(p, x, d, true);
    for (int k = 1; k <= N; ++k) coupling_[k * stride + x] = d[k];
  }
  // Each row holds d(drawn peak sum)/dθ; it becomes E dS/dθ + F dT/dθ.
  AddBackgroundCoupling(p, coupling_.data(), stride, false, columnScratch_.data(),
                        tailScratch_.data());
}

double GaussLorentzFitModel::PeakValueAndDerivatives(const double* p, int channel, double* d,
                                                     bool drawn) {
  const auto peakWithDerivatives =
      drawn ? GaussLorentzDrawnPeakWithDerivatives : GaussLorentzPeakWithDerivatives;
  double value = 0.0;
  for (int peak = 0; peak < peakCount_; ++peak) {
    const int base = 10 * peak + 1;
    value += peakWithDerivatives(p + base, doublet_, channel, d + base);
  }
  return value;
}

double GaussLorentzFitModel::ValueAndDerivatives(const double* p, int channel, double* d) {
  const double value = PeakValueAndDerivatives(p, channel, d, false);
  if (coupled_) {
    const std::size_t stride = static_cast<std::size_t>(pointCount_) + 1;
    for (int k = 1; k <= 10 * peakCount_; ++k) d[k] += coupling_[k * stride + channel];
  }
  BackgroundDerivatives(channel, d);
  return value + Background(p, channel);
}

double GaussLorentzFitModel::Value(const double* p, int channel) {
  double value = 0.0;
  for (int peak = 0; peak < peakCount_; ++peak) {
    value += GaussLorentzPeakValue(p + 10 * peak + 1, doublet_, channel);
  }
  return value + Background(p, channel);
}

void GaussLorentzFitModel::LimitHeightsAndShareFloor(double* p, int D) const {
  FloorFree(p, D);
  ClampToLimits(p, D);
  if (p[D] < 0.0) p[D] = 1e-4;
  FloorFree(p, D + 1);
  if (p[D + 1] < 0.0) p[D + 1] = 1e-4;
  if (Linked(D + 1)) p[D + 1] = p[2];
  FloorFree(p, D + 2);
  ClampToLimits(p, D + 2);
  if (p[D + 2] < 0.0) p[D + 2] = 1e-4;
}

bool GaussLorentzFitModel::LinearEntry(const double* p, int k) const {
  if (!HeightsMayDrop() || BackgroundFollowsPeaks(p)) return false;
  const int N = 10 * peakCount_;
  return k <= N ? (k - 1) % 10 == kHeight : k <= N + 4;
}

bool GaussLorentzFitModel::StuckOnLimit(int k, bool up) const {
  return !up && k <= 10 * peakCount_ && (k - 1) % 10 == kShape;
}

double GaussLorentzFitModel::LinkedShareLimit(const double* p, int D) const {
  const double ratio = ShareFactor(p, D) * p[1 + kPartnerShape];
  return D > 1 && Linked(D + kPartnerShape) && ratio > 0.0 ? 1.0 / ratio
                                                           : std::numeric_limits<double>::infinity();
}

double GaussLorentzFitModel::MovingLimit(const double* p, int k, int* toward, double* rate) const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  if (!doublet_ || k > 10 * peakCount_ || Linked(k)) return kNone;
  const int D = k - (k - 1) % 10;
  if (k == D + kPartnerShape) {
    // 1 over the share; for a later peak of a relative table the share
    // entry is a ratio to peak 1's, whose own change the limit follows
    // at the trial.
    const double share = ShareOf(p, D);
    if (!(share > 0.0)) return kNone;
    *toward = D + kShape;
    *rate = -1.0 / (share * p[D + kShape]);
    return 1.0 / share;
  }
  if (k == D + kShape) {
    // Only where the ratio it copies holds it lower than its other limits.
    const double limit = LinkedShareLimit(p, D);
    if (!std::isfinite(limit) || !(limit < ShareCeiling(p, D))) return kNone;
    *toward = 1 + kPartnerShape;
    *rate = -limit / p[1 + kPartnerShape];
    return limit;
  }
  return kNone;
}

double GaussLorentzFitModel::RoomToLimit(const double* p, int k, bool up) const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const int N = 10 * peakCount_;
  if (k > N) return k == N + 5 && !up ? p[k] : kNone;
  if (lower_ == nullptr || Linked(k)) return kNone;
  double low = lower_[k], high = upper_[k];
  switch ((k - 1) % 10) {
    case kHeight:
      low = std::max(low, kFreeFloor);
      break;
    case kPartnerHeight:
      // A free ratio, lifted off 0 as a height is: a partner of height 0
      // has no derivatives by its splitting, share or width.
      if (!doublet_) return kNone;
      low = kFreeFloor;
      high = kNone;
      break;
    case kPartnerPosition:
      // A splitting has no limit.
      return kNone;
    case kShape:
      low = std::max(low, kFreeFloor);
      high = std::min(ShareCeiling(p, k - kShape), LinkedShareLimit(p, k - kShape));
      break;
    case kPosition:
    case kAsymmetry:
      break;
    case kWidth:
      low = std::max(low, 0.0);
      break;
    case kPartnerWidth: {
      // A free ratio down to its floor: the partner 1e-4 of a channel wide.
      const double width = WidthOf(p, k - kPartnerWidth);
      if (!doublet_ || !(width > 0.0)) return kNone;
      low = kPartnerWidthFloor / width;
      high = kNone;
      break;
    }
    default:
      return kNone;
  }
  return up ? high - p[k] : p[k] - low;
}

// Partner entries of peaks 2..n marked linked follow peak 1 (Linked).
void GaussLorentzFitModel::ApplyLimits(double* p) {
  for (int peak = 0; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    LimitHeightsAndShareFloor(p, D);
    if (p[D + 2] > 1.0) p[D + 2] = 1.0;
    if (p[D + 3] < 0.0) p[D + 3] = 1e-4;
    if (p[D + 2] * p[D + 3] > 1.0) p[D + 3] = 1.0 / p[D + 2];
    if (Linked(D + 3)) {
      // The copy of peak 1's ratio keeps the partner share within 1 too:
      // the share yields, as a fixed ratio holds it.
      p[D + 3] = p[4];
      p[D + 2] = std::min(p[D + 2], LinkedShareLimit(p, D));
    }
    LimitPositionAndWidths(p, D);
    if (Linked(D + 9)) p[D + 9] = p[10];
  }
  const int N = 10 * peakCount_;
  if (p[N + 5] < 0.0) p[N + 5] = 0.0;
}

void GaussLorentzRelativeFitModel::Resolve(const double* p) {
  const std::size_t size = 10 * static_cast<std::size_t>(peakCount_) + 1;
  if (resolved_.size() != size) resolved_.assign(size, 0.0);
  std::copy(p + 1, p + 11, resolved_.begin() + 1);
  for (int peak = 1; peak < peakCount_; ++peak) {
    ResolveRelativePeak(p + 1, p + 10 * peak + 1, resolved_.data() + 10 * peak + 1);
  }
}

void GaussLorentzRelativeFitModel::Linearise(const double* p) {
  Resolve(p);
  GaussLorentzFitModel::Linearise(p);
}

// Linearise has resolved the entries of p.
double GaussLorentzRelativeFitModel::PeakValueAndDerivatives(const double* p, int channel, double* d,
                                                             bool drawn) {
  const auto peakWithDerivatives =
      drawn ? GaussLorentzDrawnPeakWithDerivatives : GaussLorentzPeakWithDerivatives;
  for (int k = 1; k <= 10 * peakCount_; ++k) d[k] = 0.0;
  double value = 0.0;
  double own[10];
  for (int peak = 0; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    if (peak == 0) {
      value += peakWithDerivatives(p + 1, doublet_, channel, d + 1);
      continue;
    }
    // Derivatives with respect to the peak's absolute quantities, then
    // handed on: a product to each factor times the others, a sum unchanged.
    value += peakWithDerivatives(resolved_.data() + D, doublet_, channel, own);
    const double* e = p + D;
    for (int j : {kPartnerHeight, kPartnerShape, kPartnerPosition, kPartnerWidth, kPartnerAsymmetry}) {
      d[D + j] = own[j];
    }
    for (int j : {kHeight, kShape, kWidth, kAsymmetry}) {
      d[D + j] = own[j] * p[1 + j];
      d[1 + j] += own[j] * e[j];
    }
    d[D + kPosition] = own[kPosition];
    d[1 + kPosition] += own[kPosition];
  }
  return value;
}

// A trial is judged with the background terms of its own peaks.
void GaussLorentzRelativeFitModel::PrepareTrial(const double* p) {
  Resolve(p);
  BuildTerms(p);
}

double GaussLorentzRelativeFitModel::Value(const double* p, int channel) {
  double value = 0.0;
  for (int peak = 0; peak < peakCount_; ++peak) {
    const double* e = resolved_.data() + 10 * peak + 1;
    value += doublet_ ? GaussLorentzRelativePeakValue(e, peak == 0, channel)
                      : GaussLorentzValue(GaussLorentzMainLine(e), channel,
                                          peak == 0 ? WidthFloor::ChiSquareMain
                                                    : WidthFloor::ChiSquarePartner);
  }
  return value + Background(p, channel);
}

double GaussLorentzRelativeFitModel::ShareCeiling(const double* p, int D) const {
  if (D == 1) return GaussLorentzFitModel::ShareCeiling(p, D);
  return p[3] > 0.0 ? std::min(upper_[D + kShape], 1.0 / p[3]) : upper_[D + kShape];
}

void GaussLorentzRelativeFitModel::ApplyLimits(double* p) {
  // Peak 1 holds absolute values.
  FloorFree(p, 1);
  ClampToLimits(p, 1);
  if (p[1] < 0.0) p[1] = 1e-5;
  FloorFree(p, 2);
  if (p[2] < 0.0) p[2] = 1e-7;
  FloorFree(p, 3);
  ClampToLimits(p, 3);
  if (p[3] < 0.0) p[3] = 1e-4;
  if (p[3] > 1.0) p[3] = 1.0;
  if (p[4] < 0.0) p[4] = 1e-4;
  if (p[3] * p[4] > 1.0) p[4] = 1.0 / p[3];
  LimitPositionAndWidths(p, 1);
  for (int peak = 1; peak < peakCount_; ++peak) {
    const int D = 10 * peak + 1;
    LimitHeightsAndShareFloor(p, D);
    if (p[D + 2] * p[3] > 1.0) p[D + 2] = 1.0 / p[3];
    if (p[D + 3] < 0.0) p[D + 3] = 1e-4;
    if (p[3] * p[D + 2] * p[D + 3] > 1.0) p[D + 3] = 1.0 / (p[D + 2] * p[3]);
    if (Linked(D + 3)) {
      // The copy of peak 1's ratio keeps the partner share within 1 too:
      // the share ratio yields.
      p[D + 3] = p[4];
      p[D + 2] = std::min(p[D + 2], LinkedShareLimit(p, D));
    }
    LimitPositionAndWidths(p, D);
    if (Linked(D + 9)) p[D + 9] = p[10];
  }
  const int N = 10 * peakCount_;
  if (p[N + 5] < 0.0) p[N + 5] = 0.0;
}

// The Gauss-Lorentz line shape's row (core/line_shapes.h): its rules and its
// fit. Columns 3 and 4 are Lorentz shares within 0..1, the asymmetries (9,
// 10) lie within -1..1, the full width at half maximum is the width.
namespace {

double ShareUnit(double) { return 1.0; }
double ShareInTable(double entry, double) { return entry; }
double PartnerShareInBounds(double ratio, double share) { return ratio * share > 1.0 ? 1.0 / share : ratio; }
double PartnerShareError(double product, double error, double) {
  return LimitPartnerShareError(product, std::fabs(error));
}

void CompleteShareLimits(PeakCells peak, bool relative, double) {
  auto& L = peak.lower;
  auto& U = peak.upper;
  auto& V = peak.value;
  if (!relative && U[2] <= 0) U[2] = 0;
  for (int j : {3, 4}) {
    if (U[j] <= 0 || U[j] >= 1) U[j] = 1;
    if (L[j] >= 1 || L[j] <= 0) L[j] = 0;
  }
  for (int j : {9, 10}) {
    if (U[j] <= -1 || U[j] >= 1) U[j] = 1;
    if (L[j] >= 1 || L[j] <= -1) L[j] = -1;
  }
  if (!relative) {
    if (V[4] >= 1) V[4] = 1;
    if (V[4] <= 0) V[4] = 0;
  }
}

void CompleteRelativeShareLimits(PeakCells peak, const Table<double, 10>& first, double firstShape, double) {
  auto& U = peak.upper;
  auto& V = peak.value;
  // An absolute share up to 1.
  if (U[3] <= 0) U[3] = firstShape > 0 ? 1.0 / firstShape : 1.0;
  if (V[4] <= 0) V[4] = 0.0001;
  if (first[3] * V[3] * V[4] >= 1) V[4] = FitRatio(1.0, first[3] * V[3]);
}

double WidthIsFwhm(double width, double) { return width; }

void GaussLorentzFit(WindowFitKind& kind, bool relative) {
  kind.allocate = AllocFitArraysGaussLorentz;
  kind.makeModel = relative ? MakeFitModel<GaussLorentzRelativeFitModel> : MakeFitModel<GaussLorentzFitModel>;
  kind.evaluatePeaks = relative ? EvaluatePeaksGaussLorentzRelative : EvaluatePeaksGaussLorentz;
  kind.evaluatePeakValues = relative ? EvaluatePeakValuesGaussLorentzRelative : EvaluatePeakValuesGaussLorentz;
  kind.chiSquare = relative ? ChiSquareGaussLorentzRelative : ChiSquareGaussLorentz;
  kind.residuals = relative ? ChiSquareModel::GaussLorentzRelative : ChiSquareModel::GaussLorentz;
}

}  // namespace

LineShape GaussLorentzShape() {
  LineShape s;
  s.name = MenuText(62);
  s.defaultParameterSet = &GlobalRecord::ParameterSet1Path;
  s.shapeHead = MessageText(38);
  s.widthHead = MessageText(40);
  s.shapeRange = "(0...1)";
  s.shapePercentHead = MessageText(38);
  s.widthPercentHead = MessageText(127);
  s.shapePrintedHead = MessageText(38);
  s.widthPrintedHead = MessageText(127);
  s.shapeReportHead = MessageText(122);
  s.widthReportHead = MessageText(127);
  s.shapeErrorReportHead = MessageText(122);
  s.widthErrorReportHead = MessageText(40);
  s.shapeErrorPercentReportHead = MessageText(122);
  s.widthErrorPercentReportHead = MessageText(127);
  s.rules.shapeUnit = ShareUnit;
  s.rules.shapeInTable = ShareInTable;
  s.rules.partnerRatioInBounds = PartnerShareInBounds;
  s.rules.partnerShapeError = PartnerShareError;
  s.rules.completeLimits = CompleteShareLimits;
  s.rules.completeRelativeLimits = CompleteRelativeShareLimits;
  s.rules.fwhm = WidthIsFwhm;
  s.rules.errorHold = ErrorRunHold::PartnerShares;
  s.fit = GaussLorentzFit;
  return s;
}

}  // namespace sorvan
