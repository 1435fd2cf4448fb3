// Chi-square of a window's fit and its statistics line.
#include <cmath>
#include <vector>

#include "core/count_rate.h"
#include "core/model.h"
#include "core/store.h"
#include "display/run_redraws.h"
#include "fit/chi_square.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "fit/peak_models.h"
#include "platform/forms.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// The background's six terms follow the 10 entries of each peak at N+1..N+6; a term counts when
// its ParameterScale entry exists and is not 0, and none count unless the background is fitted.
int FreeBackgroundTerms(int w) {
  if (Win[w].BackgroundState != BackgroundFitted) return 0;
  int free = 0;
  const int N = 10 * Win[w].PeakCount;
  for (int i = 1; i <= 6; ++i) {
    if (N + i <= G.ParameterScale.Upper() && G.ParameterScale[N + i] != 0.0) ++free;
  }
  return free;
}

// The model of window w's fit over its region into model[first..last], as
// the chosen chi-square procedure compares it with the data. False when no
// data are set up for the region.
bool ModelCurve(int w, ChiSquareModel kind, std::vector<double>& model) {
  const WindowRecord& win = Win[w];
  const int first = win.RegionStart;
  const int last = win.RegionEnd;
  // The region must lie inside both WorkFitTarget and WorkSigma, or no statistics are made.
  if (first < 1 || last > WorkFitTarget.Upper() || last > WorkSigma.Upper()) return false;
  // Sized last + 1 so the curve is indexed by channel directly; entries below first stay 0.
  model.assign(static_cast<std::size_t>(last + 1), 0.0);
  const int n = Win[w].PeakCount;
  const double* p = G.FitVector.begin();
  // The curve procedure copies WorkFitSum and evaluates no peaks.
  if (kind == ChiSquareModel::Curve) {
    for (int x = first; x <= last; ++x) model[x] = WorkFitSum[x];
    return true;
  }
  const bool relative = kind == ChiSquareModel::GaussLorentzRelative;
  const bool doublet = IsDoubletWindow(w);
  std::vector<double> entries(10 * static_cast<std::size_t>(n) + 1, 0.0);
  for (int peak = 0; peak < n; ++peak) IndependentPeakEntries(p, peak, relative, entries.data() + 10 * peak);
  for (int x = first; x <= last; ++x) {
    double v = 0.0;
    // Summed in peak order from 0, as ChiSquarePeakValue's contract states, so the model matches
    // the one the procedure evaluates.
    for (int peak = 0; peak < n; ++peak) v += ChiSquarePeakValue(kind, entries.data() + 10 * peak, peak, doublet, x);
    model[x] = v;
  }
  return true;
}

void Statistics(int w, ChiSquareModel kind, double sumSquaresStart) {
  const WindowRecord& win = Win[w];
  std::vector<double> model;
  if (!ModelCurve(w, kind, model)) {
    // No data set up for this region: nothing to compare.
    G.ChiSquare = G.ReducedChiSquare = G.ResidualCorrelation = 0.0;
    return;
  }
  const FitStatistics s = ComputeFitStatistics(
      model.data(), WorkFitTarget.begin(), WorkSigma.begin(), win.RegionStart, win.RegionEnd,
      DegreesUsedByPeaks(win.PeakCount, IsDoubletWindow(w), FreeBackgroundTerms(w)),
      CountsFactor(w), sumSquaresStart);
  G.ChiSquare = s.chiSquare;
  G.ReducedChiSquare = s.reducedChiSquare;
  G.ResidualCorrelation = s.serialCorrelation;
}

}  // namespace

double CountsFactor(int w) {
  return G.CpsMode == 1 ? CountsPerSecondDivisor(Win[w].SpectrumHeader) : 1.0;
}

// Each sigma is the root of the rate that is shown: 400 counts with a factor of 4 give sqrt(100) =
// 10; a count of 0 or less gives sqrt(1e-8) = 1e-4, so no chi-square term divides by zero.
void WeightsFromRawCounts(int w, int points) {
  const double perSecond = CountsFactor(w);
  for (int i = 1; i <= points; ++i) {
    double value = WorkData[i] / perSecond;
    if (value <= 0.0) value = 1e-8;
    WorkSigma[i] = std::sqrt(value);
  }
}

void ChiSquareGaussLorentz(int w) { Statistics(w, ChiSquareModel::GaussLorentz, 0.0); }

void ChiSquareGaussLorentzRelative(int w) { Statistics(w, ChiSquareModel::GaussLorentzRelative, 0.0); }

// Starting the sum of squares at 1e-8 makes a perfect match against the curve give a correlation
// of 1, not 0.
void ChiSquareFromCurve(int w) { Statistics(w, ChiSquareModel::Curve, 1e-8); }

double ChiSquarePeakValue(ChiSquareModel kind, const double* entries, int peak, bool doublet, double channel) {
  // peak == 0 marks the first peak, which the relative model evaluates from its own entries while
  // the others read it.
  if (kind == ChiSquareModel::GaussLorentzRelative) return GaussLorentzRelativePeakValue(entries, peak == 0, channel);
  return GaussLorentzPeakValue(entries, doublet, channel);
}

namespace {
double g_shownIterations = 0;
}  // namespace

double ShownIterationCount() { return g_shownIterations; }

// A limit of 100 in round 2 at iteration 7 shows 207 trials.
void ShowFitStatistics(int w) { ShowFitStatistics(w, G.IterationLimit * G.FitRound + G.FitIteration); }

void ShowFitStatistics(int w, double trials) {
  g_shownIterations = trials;
  if (IsSpectrumWindow(w)) Win[w].FitTrialCount = trials;
  // The line is written out only when the caption shows it (during a long
  // run a few times a second).
  SetRunCaption(w, [trials, reduced = G.ReducedChiSquare, chi = G.ChiSquare, correlation = G.ResidualCorrelation] {
    // Runs when the caption is written and uses the figures captured at this call, so later
    // changes to the globals do not alter this line.
    G.StatusText = G.MessageTexts[89] + ": " + plat::NumberToText(trials) + "  " + G.MessageTexts[90] +
                   FitNumberText(reduced, 3) + " " + G.LabelTexts[128] + FitNumberText(chi, 3) + "  " +
                   G.MessageTexts[114] + FitNumberText(correlation, 4);
    return G.StatusText;
  });
}

}  // namespace sorvan
