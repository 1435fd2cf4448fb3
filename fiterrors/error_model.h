// The model behind the chi-square of an error run, evaluated at fit vectors
// near the one the run started from. A curvature step moves one or two
// entries, so most peaks (and, unless a term moved, the fitted background)
// are those of the start: they are kept from it and only what moved is built
// again. The residuals are those a whole rebuild of the same model gives, to
// the last bit.
#pragma once

#include <vector>

#include "fit/chi_square.h"
#include "fit/peak_models.h"
#include "fiterrors/hessian_errors.h"

namespace sorvan {

// For the benchmarks and tests: while set, every evaluation builds every peak
// and the background again, as a model that keeps nothing would.
void SetErrorModelRebuildsEverything(bool everything);

class ErrorModel {
 public:
  // Window w as the run has set it up (data, weights and background of the
  // fit, and a display pass at the start), at the fit vector G.FitVector.
  explicit ErrorModel(int w);

  // The weighted residuals (model - target) / sigma, times the root of the
  // counts factor, at x[1..P] (its linked entries taken from their sources
  // first, as the fit gives them), over the region: only the span returned
  // (the channels whose model may have changed) is written, and the other
  // channels keep what the caller's r held, so that an r that holds the
  // residuals at the start holds those at x afterwards. The first call, at
  // the start, writes the whole region. Their squares sum to the window's
  // chi-square.
  ChannelSpan Residuals(const double* x, std::vector<double>& r);

 private:
  // The curve of peak p (1-based) from its entries into `curve` over the
  // region (a shape judged on whole curves: its row's curve over all points,
  // its region part kept).
  void BuildPeak(int p, const double* entries, std::vector<double>& curve);
  // Shirley and loss shapes from the peak sum `sum`, and the background
  // from them and the terms t[1..6], into the trial's vectors.
  void BuildBackground(const std::vector<double>& sum, const double* t, bool tail, bool shapes);

  int w_ = 0, n_ = 0, P_ = 0, first_ = 0, last_ = 0, points_ = 0;
  ChiSquareModel kind_ = ChiSquareModel::GaussLorentz;  // how a peak is evaluated
  PeakCurveFunction peakCurve_ = nullptr;  // the curve of a shape judged on whole curves
  bool relative_ = false, doublet_ = false, fitted_ = false;
  double root_ = 1;
  bool started_ = false;
  // Per channel: the data (less a defined background; the plain data when
  // the background is fitted) and the weights.
  std::vector<double> data_, sigma_;
  // The start: each peak's entries as an independent peak's and its curve,
  // the fitted background's terms, whether its loss shape is built, its
  // shapes and curve.
  std::vector<std::vector<double>> entries_, curve_;
  std::vector<double> terms_;
  bool tail_ = false;
  std::vector<double> shirley_, tougaard_, background_;
  // The trial: the vector with its links, the curves of the peaks that
  // moved, the peak sum, shapes and background built for it.
  std::vector<double> x_;
  std::vector<std::vector<double>> trialCurve_;
  std::vector<char> moved_;
  std::vector<double> sum_, trialShirley_, trialTougaard_, trialBackground_;
  std::vector<double> partner_, scratchA_, scratchB_, kernel_;
};

}  // namespace sorvan
