// The fit of a window: its fit arrays set up, its peak table loaded into the
// fit vector, the iteration of fit/lm_fit.h run against the window's data
// with redraws, caption progress and Esc between steps, and the result stored
// back into the peak table. The window's line shape (PeakModel) and peak mode
// (RelativeMode) choose what each step does in one place, WindowFitKindOf.
#pragma once

#include <functional>
#include <memory>

#include "fit/chi_square.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"

namespace sorvan {

// Pages of other subsystems that the fit shows, and the shell's part at the
// end of a fit sequence; they register themselves at start-up. A page not
// registered is not shown: the iteration-limit question then keeps the
// current limits, the fit-finished page answers 2 (done), the fit background
// page counts as one that could not open.
struct FitPages {
  void (*iterationLimitPage)(int w) = nullptr;  // sets IterationLimit, FitRounds, DialogResult
  void (*fitFinishedPage)(int w) = nullptr;     // sets DialogResult
  // The fit background page of the set-up (fit/fit_background.h): sets
  // DialogResult; false when the page could not open.
  bool (*fitBackgroundPage)(int w) = nullptr;
  // Makes w's source the spectrum loaded in the imported store (re-reading
  // its file when another one was read since); false when it cannot.
  bool (*reloadSourceData)(int w) = nullptr;
  // After RunFitSequence on a window that is still open: the menu and the
  // toolbar offer at once what the fit made available (the error estimate).
  void (*fitSequenceEnded)(int w) = nullptr;
};
FitPages& FitPageHooks();

// Sizes the fit's work columns for window w and loads its data (column 1)
// and background (column 2) over its points.
void DimFitWorkColumns(int w, int points);
// After each trial of an iteration: the count in the window's caption while
// it is open, then the key pressed meanwhile (kept in FitKey and returned).
int ShowTrialAndPollKey(int w, double iteration);

// What one kind of fit (line shape and peak mode) brings to the window: how
// its arrays are sized, its table loaded and stored, its model built, its
// peaks drawn and its statistics judged.
struct WindowFitKind {
  void (*allocate)(int w) = nullptr;  // sizes the fit arrays of the line shape
  bool (*load)(int w) = nullptr;      // peak table into the fit vector
  void (*store)(int w) = nullptr;     // fit vector back into the peak table
  // Builds the model for window w from the set-up fit arrays.
  std::function<std::unique_ptr<FitModel>(int w)> makeModel;
  std::function<void(int w)> evaluatePeaks;  // fills WorkFitSum and the area sums, draws the peaks
  // The same values with nothing drawn, for a picture a long run leaves out;
  // empty where the kind always draws (Doniach-Sunjic, whose drawing keeps
  // the peak curves).
  void (*evaluatePeakValues)(int w) = nullptr;
  // Fills WorkFitSum without drawing, for statistics that read the curve
  // (Doniach-Sunjic); empty where the statistics evaluate the peaks themselves.
  std::function<void(int w)> evaluateCurve;
  void (*chiSquare)(int w) = nullptr;  // statistics into G
  ChiSquareModel residuals = ChiSquareModel::GaussLorentz;  // what chiSquare compares
  // A shape judged on whole curves (ChiSquareModel::Curve): the curve of one
  // of its peaks, which its model, its evaluation and the error analyses draw
  // (all filled from it by FillWholeCurveFit).
  PeakCurveFunction peakCurve = nullptr;
  bool acceptOnlySmaller = false;  // forward-difference derivatives
};

// The fit of a shape judged on whole curves, every slot that draws a curve
// filled from its one curve, so that the fit, the drawing, the peak areas and
// the error runs draw the same thing: the model the fit runs (`Model` for
// independent peaks, `RelativeModel` for peaks relative to the first, each
// made with the curve), the drawn evaluation (which fills the area sums), the
// evaluation the statistics read, and the curve of the error runs' model;
// chi-square compares whole curves, and the forward differences of the model
// accept only a smaller chi-square. The shape's fit adds its arrays.
template <class Model, class RelativeModel>
void FillWholeCurveFit(WindowFitKind& kind, PeakCurveFunction curve, bool relative);

// The kind of fit of a line shape (PeakModelCode) and peak mode, filled by
// the fit of the shape's row (`LineShape::fit`, core/line_shapes.h; its model
// and evaluation stand in its file of fit/), with peaks independent or
// relative to the first. A code without a row is fitted as Gauss-Lorentz.
WindowFitKind FitKind(int shape, bool relative);
// Whether line shape `shape` has a row with a fit.
bool HasFitOfShape(int shape);
// The kind that window w's PeakModel and RelativeMode name (a mode other than
// PeaksRelative is independent peaks). The fits, the start pages and the
// error analyses ask this one function.
WindowFitKind WindowFitKindOf(int w);
// The picture of window w's fit with the parameters in G.FitVector: frame,
// spectrum, background, peaks (evaluated as w's kind evaluates them), sum
// and residuals, in the order of a redraw of the window.
void DrawFitPicture(int w);

// Whether window w's six background terms are fitted with its peaks (its
// BackgroundState is Fitted). The fits and the error analyses ask this one
// function.
bool BackgroundFittedWithPeaks(int w);
// The model `Model` (a PeakFitModel of fit/peak_fit_models.h) of window w's fit over
// its region, with peaks singlets or doublets and the background terms
// fitted or not; a line shape's fit makes its models with it. Limits and
// scales are not set.
template <class Model>
std::unique_ptr<FitModel> MakeFitModel(int w);
// The same for the kind the window's PeakModel and RelativeMode name.
std::unique_ptr<FitModel> MakeWindowFitModel(int w);

// Runs the fit of window w, whose fit arrays are set up and loaded: data and
// weights, the iteration with a redraw and caption progress between steps,
// Esc to stop, the rounds, the fit-finished page, and storing. Refuses (with
// a message) a window whose energy step is 0 (message 3), whose raw counts
// cannot be had (message 3) or whose region leaves no degree of freedom
// (message 9). A window closed meanwhile ends the fit with nothing stored.
FitOutcome RunWindowFit(int w, const WindowFitKind& kind);

// The fit of one kind on window w, whatever its PeakModel and RelativeMode,
// on the fit arrays and fit vector the caller set up (the tests run the fit
// step alone with these).
void FitPeaksGaussLorentz(int w);
void FitPeaksGaussLorentzRelative(int w);
void FitPeaksDoniachSunjic(int w);

// The steps of a window's fit, each for w's own kind:
// the fit arrays of its line shape, and its peak table loaded into the fit
// vector for its peak mode.
void SetUpAndLoadFit(int w);
// The peak table into the fit vector again (the arrays already sized).
void LoadFitOfWindow(int w);
// The fit vector back into the peak table.
void StoreFitOfWindow(int w);
// Runs the fit (BatchMode decides whether it iterates and asks).
void RunFitOfWindow(int w);
// The whole sequence: set up, load and run, then out of batch use, and the
// shell told (FitPages::fitSequenceEnded) while w is open. A line shape
// without a row or a peak mode other than 0 or 1 skips the step it selects.
void RunFitSequence(int w);

// The numbers of window w a peak model is built from.
struct FitModelFrame {
  int peakCount = 0;
  bool doublet = false;
  bool backgroundFitted = false;
  int pointCount = 0, first = 0, last = 0;
  double energyStep = 0;
};
FitModelFrame FitModelFrameOf(int w);

template <class Model>
std::unique_ptr<FitModel> MakeFitModel(int w) {
  const FitModelFrame f = FitModelFrameOf(w);
  return std::make_unique<Model>(f.peakCount, f.doublet, f.backgroundFitted, f.pointCount, f.first, f.last,
                                 f.energyStep);
}

template <class Model, class RelativeModel>
void FillWholeCurveFit(WindowFitKind& kind, PeakCurveFunction curve, bool relative) {
  kind.makeModel = [curve, relative](int w) -> std::unique_ptr<FitModel> {
    const FitModelFrame f = FitModelFrameOf(w);
    if (relative) {
      return std::make_unique<RelativeModel>(curve, f.peakCount, f.doublet, f.backgroundFitted, f.pointCount,
                                             f.first, f.last, f.energyStep);
    }
    return std::make_unique<Model>(curve, f.peakCount, f.doublet, f.backgroundFitted, f.pointCount, f.first,
                                   f.last, f.energyStep);
  };
  kind.evaluatePeaks = [curve, relative](int w) { EvaluatePeaksWithCurve(w, curve, relative, true); };
  kind.evaluateCurve = [curve, relative](int w) { EvaluatePeaksWithCurve(w, curve, relative, false); };
  kind.chiSquare = ChiSquareFromCurve;
  kind.residuals = ChiSquareModel::Curve;
  kind.peakCurve = curve;
  kind.acceptOnlySmaller = true;
}

}  // namespace sorvan
