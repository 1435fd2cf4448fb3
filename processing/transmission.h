// The transmission function of a spectrum window on its grid, the
// coefficients an editor starts from, and the pages the function's editor
// (fit/transmission_editor.h) and its determination from reference lines
// (processing/transmission_lines.h) show.
//
// The function is IERF(E) = a0 + a1 x + a2 x^2 + a3 x^3 + a4 x^4 + b1 E^b2,
// x = (E - 1000) / 1000, with the coefficients c1..c7 = a0..a4, b1, b2 in
// Win[w].TransmissionCoef (c8..c10 are carried along unused). All curves lie
// on the 1361-point grid of 200..1560 eV in steps of 1 eV.
#pragma once

namespace sorvan {

// The grid point of 1000 eV, where the reference is scaled to the data.
inline constexpr int kTransmissionPointAt1000eV = 801;

// IERF at point i (1..1361) of the grid from coef[1..7], exponent as given.
double TransmissionGridValue(const double* coef, int point);
// G.TransmissionCurve(1..1361) from coef[1..7].
void ComputeTransmissionCurve(const double* coef);

// The coefficients an editor starts from: a0 = 1, b1 = 1, b2 = -0.5 free,
// every other coefficient 0 and fixed (mark -1).
void ResetTransmissionCoefficients(int w);

// True when window w shows an imported transmission-parameter file (its
// source path ends in "trm", in any case).
bool ShowsTransmissionFile(int w);

// The pages of the transmission function, which the dialogs part (the
// coefficient and reference-line pages, dialogs/transmission_pages.h) and the
// fit errors part (the progress page, fiterrors/pages/progress_page.h) own and
// set at start-up. A page not set is not shown: DialogResult stays as it was,
// and the grid search runs without a bar that could stop it.
struct TransmissionPages {
  // Page 35x for window w; its buttons set DialogResult 352 (recompute),
  // 353 (fit) and 354 (cancel).
  void (*coefficientPage)(int w) = nullptr;
  // Page 38x for window w: the percentages of the reference lines.
  void (*referenceIntensityPage)(int w) = nullptr;
  // The progress page of the grid search: opened with the bar's maximum,
  // showing ProgressValue, polled for its Cancel (true: stop), closed.
  void (*openProgress)(double maximum) = nullptr;
  void (*showProgress)() = nullptr;
  bool (*progressStopAsked)() = nullptr;
  void (*closeProgress)() = nullptr;
};
TransmissionPages& TransmissionPageHooks();
// Page 35x through its hook.
void ShowTransmissionCoefficients(int w);

}  // namespace sorvan
