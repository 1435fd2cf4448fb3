// The peak models of the fits (fit/lm_fit.h's FitModel): what they share
// (the fit-vector layout, limits and links, the fitted background's Shirley
// and loss terms built from the peak sum), the Gauss-Lorentz models with
// their analytic derivatives, and the models judged on whole curves with the
// Doniach-Sunjic ones among them.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "fit/lm_fit.h"
#include "fit/peak_models.h"

namespace sorvan {

// What the peak models share: peakCount peaks (singlets or doublets) in the
// fit-vector layout, peak p at base 10(p-1)+1 and the six background terms
// at N+1..N+6; the limits and scales of the entries; and, when the
// background is fitted, its Shirley and loss terms built from the peak sum.
class PeakFitModel : public FitModel {
 public:
  PeakFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount, int first,
               int last, double energyStep);
  int VariableCount() const override { return 10 * peakCount_ + 6; }
  void SetLimits(const double* lower, const double* upper, const double* scale) override {
    lower_ = lower;
    upper_ = upper;
    scale_ = scale;
  }
  void SetTailUsed(bool used) override { tailUsed_ = used; }
  int LinkSource(int k) const override { return LinkedPeakSource(scale_, peakCount_, k); }
  // Not with the Shirley or loss term of a fitted background free.
  bool HeightsMayDrop() const override;
  // A free height (or Gauss-Lorentz share) never rests on 0: a line of
  // height 0 has no derivatives by its shape, and the Shirley and loss terms
  // built from it vanish. Such an entry at or below 0 is lifted to
  // kFreeFloor before the limits take it (a lower limit above it still holds).
  // The Doniach-Sunjic relative model keeps peak 1's free height at 1e-5 or
  // above instead, and later peaks' height ratios only within their limits.
  static constexpr double kFreeFloor = 1e-4;
  // A line's width (main or partner) shrinks at most tenfold in one trial,
  // and a line wider than ten channels to one channel wide at most: far
  // below a channel the sampled line is the spike at its nearest channel
  // whatever its width, with no derivative by the width to come back with,
  // and a step that threw it there would leave it.
  double StepFloor(const double* old, int k) const override;
  // The value of a free width entry (a main line's or a partner's width
  // ratio) that makes its line `channels` wide; 0 for another entry.
  double WidthEntryFor(const double* p, int k, double channels) const override;
  // The room of entry k within the range RangeOf states for it (infinity
  // where it states none).
  double RoomToLimit(const double* p, int k, bool up) const override;
 protected:
  // The range of entry k of p: its limits and the floors the model keeps;
  // false where it states none. The step keeps to it (RoomToLimit), and a
  // model's limits may keep every entry within it (KeepWithinRanges).
  virtual bool RangeOf(const double* /*p*/, int /*k*/, double* /*low*/, double* /*high*/) const {
    return false;
  }
  // Keeps each entry whose range RangeOf states within it, entry by entry in
  // order, so that a range that moves with an earlier entry (a partner width
  // ratio's with the width, a later peak's asymmetry with peak 1's) is taken
  // at that entry's kept value.
  void KeepWithinRanges(double* p) const;
  // The half width in channels of the line that entry k widens (0 for an
  // entry that is no width).
  double LineWidth(const double* p, int k) const;
  // Peaks 2..n hold ratios and offsets to peak 1 (set by the relative
  // models).
  bool relative_ = false;
  // The half width of the main line of the peak at base D (for a later peak
  // of a relative table, its ratio times peak 1's width).
  double WidthOf(const double* p, int D) const { return p[D + kWidth] * (relative_ && D > 1 ? p[7] : 1.0); }
  void FloorFree(double* p, int k) const;
  // The fitted background at `channel` (0 when it is not fitted).
  double Background(const double* p, int channel) const;
  // Derivatives of the background terms at `channel` into d[N+1..N+6].
  void BackgroundDerivatives(int channel, double* d) const;
  // Rebuilds the Shirley and loss terms from a peak sum over the region.
  void RebuildBackgroundTerms(const double* peakSum);
  // Whether the fitted background moves with the peaks: its Shirley or loss
  // term has a weight in p.
  bool BackgroundFollowsPeaks(const double* p) const;
  // How the background moves with each peak entry θ: row θ of `rows`
  // (θ = 1..N, `stride` apart) holds d(peak sum)/dθ over the region and
  // gets E dS/dθ + F dT/dθ added, or, without `keepRows`, instead. The row
  // of a fixed entry becomes 0. `column` and `tail` are scratch of `stride`
  // values.
  void AddBackgroundCoupling(const double* p, double* rows, std::size_t stride, bool keepRows,
                             double* column, double* tail) const;
  bool Fixed(int k) const { return scale_ != nullptr && scale_[k] == 0.0; }
  // Entry k within its lower and upper limit (the upper one wins when they
  // cross).
  void ClampToLimits(double* p, int k) const;
  // The limits of the peak at base D that the tables share: its position
  // within its limits (the lower one wins when they cross), its width within
  // its limits with a negative one set to 1e-4, a negative partner width
  // ratio set to 1e-4 over the width entry (1e-4 when that is not positive),
  // its asymmetry within its limits; a partner position or width linked to
  // peak 1's takes it.
  void LimitPositionAndWidths(double* p, int D) const;
  int peakCount_;
  bool doublet_;
  bool backgroundFitted_;
  bool tailUsed_ = true;
  int pointCount_, first_, last_;
  double energyStep_;
  const double* lower_ = nullptr;
  const double* upper_ = nullptr;
  const double* scale_ = nullptr;
  std::vector<double> shirley_, tougaard_, lossKernel_;
};

// The Gauss-Lorentz model of independent peaks (singlets or doublets) with
// the optional background terms, in the fit-vector layout.
class GaussLorentzFitModel : public PeakFitModel {
 public:
  GaussLorentzFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount,
                       int first, int last, double energyStep);
  // Builds the Shirley and loss terms of p's peaks (unless the last trial
  // built them for the same peaks) and, when E or F is not 0, how they move
  // with every free peak entry.
  void Linearise(const double* p) override;
  // The start and every trial are judged with the Shirley step and loss
  // tail of their own peaks.
  void PrepareStart(const double* p) override { BuildTerms(p); }
  void PrepareTrial(const double* p) override { BuildTerms(p); }
  double ValueAndDerivatives(const double* p, int channel, double* derivatives) override;
  double Value(const double* p, int channel) override;
  void ApplyLimits(double* p) override;

  void SetTailUsed(bool used) override {
    PeakFitModel::SetTailUsed(used);
    termsValid_ = spare_.valid = false;
  }
  bool KeptOffItsLimit(int k) const override { return k <= 10 * peakCount_ && (k - 1) % 10 == 0; }
  // A peak's height and the background's A, B, C and D, while the fitted
  // background's Shirley and loss terms are held at 0. (With a weight, they
  // move with every height, and the derivatives hold the coupling that
  // Linearise builds; free, their products with the heights are not linear.)
  bool LinearEntry(const double* p, int k) const override;
  // A Lorentz share on its floor.
  bool StuckOnLimit(int k, bool up) const override;
  // The room of a height, free partner height ratio, Lorentz share,
  // position, width, asymmetry or free partner width ratio (down to the
  // partner's floor) within its limits and floors, and of E above 0.
  double RoomToLimit(const double* p, int k, bool up) const override;
  // A doublet's partner share ratio up to 1 over its share, and the share of
  // a later peak whose ratio is linked to peak 1's up to 1 over that ratio.
  double MovingLimit(const double* p, int k, int* toward, double* rate) const override;
  const std::vector<double>& Shirley() const { return shirley_; }
  // The narrowest half width of a doublet's partner, in channels: a
  // negative width ratio comes back as this over the main width.
  static constexpr double kPartnerWidthFloor = 1e-4;
  // Times the peak sum and the Shirley and loss terms were built (for tests
  // and benchmarks of the work per step).
  int TermBuilds() const { return termBuilds_; }

 protected:
  // The peaks' part of the model at `channel` and its derivatives by the
  // peak entries, d[1..N]; Linearise has been called for p. With `drawn`,
  // those of the peaks as drawn, whose sum the Shirley and loss terms are
  // made from (GaussLorentzDrawnPeakWithDerivatives).
  virtual double PeakValueAndDerivatives(const double* p, int channel, double* d, bool drawn);
  // The absolute entries of peak `peak` (0-based) of p.
  virtual const double* PeakEntries(const double* p, int peak) const { return p + 10 * peak + 1; }
  // The Lorentz share of the peak at base D of p, and the factor its share
  // entry is multiplied by to give it (1; peak 1's share for a later peak of
  // a relative table).
  virtual double ShareFactor(const double* /*p*/, int /*D*/) const { return 1.0; }
  double ShareOf(const double* p, int D) const { return ShareFactor(p, D) * p[D + kShape]; }
  // The largest share entry of the later peak at base D whose partner share
  // ratio is linked to peak 1's: the one that keeps its partner share within
  // 1 (infinity when the ratio is not linked). The share yields to the
  // ratio it copies, as a fixed ratio holds it.
  double LinkedShareLimit(const double* p, int D) const;
  // The upper limit of the share entry of the peak at base D but for a
  // linked ratio: its own, and an absolute share of 1.
  virtual double ShareCeiling(const double* /*p*/, int D) const { return std::min(upper_[D + kShape], 1.0); }
  // The peak sum of p and the Shirley and loss terms built from it; nothing
  // when the terms were last built for the same peak entries.
  void BuildTerms(const double* p);
  // A free Lorentz share never rests on 0 either (PeakFitModel::FloorFree):
  // a product line of share 0 has a derivative by its share proportional to
  // that by its width, so that the share could not leave 0 again.
  // The floor both tables keep a peak's height, partner height and Lorentz
  // share at (peak base D): a free entry at or below 0 lifted to kFreeFloor,
  // the limits, and a negative entry (a fixed one too) set to 1e-4; a
  // partner height linked to peak 1's takes it (the step's RoomToLimit keeps
  // free heights and shares at kFreeFloor or above). The
  // share's upper bound differs between the tables and is the caller's.
  void LimitHeightsAndShareFloor(double* p, int D) const;
  std::vector<double> peakSum_;
  // The peak entries the terms were last built for.
  std::vector<double> termsFor_;
  bool termsValid_ = false;
  // The set built before (peak entries, peak sum, S and T).
  struct TermSet {
    std::vector<double> termsFor, peakSum, shirley, tougaard;
    bool valid = false;
  } spare_;
  int termBuilds_ = 0;
  // E dS/dθ + F dT/dθ per peak entry θ (rows of pointCount + 1), filled by
  // Linearise when `coupled_`.
  bool coupled_ = false;
  std::vector<double> coupling_, tailScratch_, columnScratch_, derivativeScratch_;
};

// Gauss-Lorentz peaks 2..n relative to peak 1 (heights, shares, widths and
// asymmetries as ratios, positions as offsets): the analytic derivatives of
// each line are handed to the fit entries by the chain rule, so a change of
// peak 1 is felt through every peak.
class GaussLorentzRelativeFitModel : public GaussLorentzFitModel {
 public:
  GaussLorentzRelativeFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount, int first,
                               int last, double energyStep)
      : GaussLorentzFitModel(peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep) {
    relative_ = true;
  }
  void Linearise(const double* p) override;
  void PrepareStart(const double* p) override { PrepareTrial(p); }
  void PrepareTrial(const double* p) override;
  double Value(const double* p, int channel) override;
  void ApplyLimits(double* p) override;
  // None: the heights of peaks 2..n are ratios to peak 1's, whose products
  // with it make the model other than linear in them.
  bool LinearEntry(const double* /*p*/, int /*k*/) const override { return false; }

 protected:
  double PeakValueAndDerivatives(const double* p, int channel, double* derivatives, bool drawn) override;
  double ShareFactor(const double* p, int D) const override { return D == 1 ? 1.0 : p[3]; }
  // A later peak's Lorentz share is a ratio to peak 1's: it may rise to the
  // lower of its upper limit and 1 over peak 1's share.
  double ShareCeiling(const double* p, int D) const override;
  const double* PeakEntries(const double*, int peak) const override {
    return resolved_.data() + 10 * peak + 1;
  }

 private:
  void Resolve(const double* p);
  std::vector<double> resolved_;  // absolute entries of every peak, fit-vector layout
};

// A peak model judged on whole curves: each peak is the curve of its line
// shape's row (`WindowFitKind::peakCurve`, a PeakCurveFunction of
// fit/peak_models.h) over the region, with the optional background terms, in
// the fit-vector layout of the Gauss-Lorentz model. Its derivatives are
// forward differences, peak by peak: only the stepped peak is evaluated
// again. A line shape with a curve of its own makes its model of this one
// with its curve (`CurvePeakFitModelOf` below, through `FillWholeCurveFit`)
// and keeps every entry within its limits, or derives its own rules of
// ApplyLimits.
class CurvePeakFitModel : public PeakFitModel {
 public:
  CurvePeakFitModel(PeakCurveFunction curve, int peakCount, bool doublet, bool backgroundFitted,
                    int pointCount, int first, int last, double energyStep);
  void Linearise(const double* p) override;
  double ValueAndDerivatives(const double* p, int channel, double* derivatives) override;
  void PrepareTrial(const double* p) override;
  double Value(const double* p, int channel) override;
  // Every entry within its limits, a linked entry equal to peak 1's.
  void ApplyLimits(double* p) override;

 protected:
  // The absolute entries of peak `peak` (1..n) of p.
  void PeakEntries(const double* p, int peak, double* entries) const;
  void EvaluatePeak(const double* entries, double* curve);
  void EvaluateAll(const double* p);
  // The Shirley and loss terms of a fitted background from the peak sum of
  // the last evaluation.
  void RebuildBackground();
  // The half width of a peak's main line (or of its `partner`), of its
  // absolute entries `at`, on whose scale its curve changes with its
  // position: the larger of its shape and width entries.
  virtual double PositionScale(const double* at, bool partner) const;
  PeakCurveFunction curve_;
  std::size_t stride_;
  std::vector<double> curves_, sum_, jacobian_, stepped_, partner_, scratchA_, scratchB_;
  std::vector<double> steppedVector_;
};

// The model of a line shape judged on whole curves, with peaks independent
// or (`kRelative`) relative to the first, for a shape without limits of its
// own (`FillWholeCurveFit`, fit/window_fit.h, makes it with the curve).
template <bool kRelative>
class CurvePeakFitModelOf : public CurvePeakFitModel {
 public:
  CurvePeakFitModelOf(PeakCurveFunction curve, int peakCount, bool doublet, bool backgroundFitted, int pointCount,
                      int first, int last, double energyStep)
      : CurvePeakFitModel(curve, peakCount, doublet, backgroundFitted, pointCount, first, last, energyStep) {
    relative_ = kRelative;
  }
};

// The Doniach-Sunjic model of independent peaks (singlets or doublets): the
// shape entry is the Gaussian half width, the width entry the Lorentz half
// width, in channels; its limits keep the Gaussian half width (and the
// partner's) at least half a channel (1e-4 in a relative table), the
// asymmetry at least 0 and within its limits, and the partner's asymmetry
// (asymmetry times ratio) at most 1/2.
class DoniachSunjicFitModel : public CurvePeakFitModel {
 public:
  DoniachSunjicFitModel(PeakCurveFunction curve, int peakCount, bool doublet, bool backgroundFitted,
                        int pointCount, int first, int last, double energyStep);
  // With the Doniach-Sunjic curve, for a model made on its own (the window's
  // fit makes it through FillWholeCurveFit with its row's curve).
  DoniachSunjicFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount, int first, int last,
                        double energyStep)
      : DoniachSunjicFitModel(DoniachSunjicPeakCurve, peakCount, doublet, backgroundFitted, pointCount, first,
                              last, energyStep) {}
  void ApplyLimits(double* p) override;
  // A peak's height (a later peak's height in a relative table only when its
  // lower limit keeps it from 0: it is a ratio that its limits may let turn
  // negative).
  bool KeptOffItsLimit(int k) const override;

 protected:
  // The range of a height, Gaussian width, position, Lorentz width,
  // asymmetry or partner Lorentz width ratio within its limits and floors,
  // so that the fit holds an entry pressed against one and lets it go when
  // the step draws it back inside, and ApplyLimits keeps it there; in a
  // relative table of peak 1's entries and of the later peaks' ratios and
  // offsets.
  bool RangeOf(const double* p, int k, double* low, double* high) const override;
  // Puts a free entry that a step left a hair off a limit (1e-12 of the
  // limit, or of 1) onto it, but a height, which stays off its floor. Left there,
  // an asymmetry at 1e-20 cut every later step to that hair and was
  // reflected off it again, so that the fit crept, where on the limit it
  // is held while the step presses it outward and let go when it points
  // inside.
  void OntoLimitsAHairAway(double* p) const;
  // A partner's Lorentz half width (where it is not 0): the line is sampled
  // at the channels before its Gaussian broadening, so a Lorentz core
  // narrower than a channel moves its weight between channels on its own
  // scale, whatever the Gaussian width. A main line's is the larger half
  // width: held to its Lorentz width too, three fits of two lines with the
  // fitted background that had reached their minima ended 0.2 % above one,
  // or at one with a line's area 5 % and 10 % off the solver's.
  double PositionScale(const double* at, bool partner) const override;
};

// Doniach-Sunjic peaks 2..n relative to peak 1. The forward differences of
// peak 1's entries are also taken through every other peak, so that moving
// peak 1 moves the group.
class DoniachSunjicRelativeFitModel : public DoniachSunjicFitModel {
 public:
  DoniachSunjicRelativeFitModel(PeakCurveFunction curve, int peakCount, bool doublet, bool backgroundFitted,
                                int pointCount, int first, int last, double energyStep);
  DoniachSunjicRelativeFitModel(int peakCount, bool doublet, bool backgroundFitted, int pointCount, int first,
                                int last, double energyStep)
      : DoniachSunjicRelativeFitModel(DoniachSunjicPeakCurve, peakCount, doublet, backgroundFitted, pointCount,
                                      first, last, energyStep) {}
  void ApplyLimits(double* p) override;
};

}  // namespace sorvan
