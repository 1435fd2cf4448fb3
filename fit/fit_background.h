// The background fitted together with the peaks: its set-up before a fit
// (start terms, shapes and curve, the fit background page), rebuilding its
// Shirley and loss terms and its curve from the current peak sum and
// coefficients (by the formula of fit/background_terms.h), and its
// subtraction from the spectrum.
#pragma once

#include "core/page_answers.h"

namespace sorvan {

// Recomputes WorkShirleyShape (S), WorkTougaardShape (T) and WorkBackground
// over window w's region from WorkFitSum and the coefficients A..F in
// G.FitVector(N+1..N+6), and keeps WorkFitTarget equal to the data minus
// that background. During a display pass the curve is stored as column 2.
// The loss tail is built only when its coefficient is free or not 0.
void RebuildFitBackground(int w);

// Whether the loss shape T of window w's fitted background is built for the
// fit vector x: its coefficient F (x[N+6]) is not 0 or is free.
bool LossTermUsed(int w, const double* x);

// Answers of the fit background page: core/page_answers.h.

// Builds the Shirley and loss shapes and the curve of the fitted background
// over the window's region, stores the curve as column 2 and shows the fit
// background page until it gives a final answer. A window without a
// background (state 0) gets its start terms (unless a parameter set with
// background terms was read): A = R free, B = C = D = 0 fixed, E free and
// chosen so that A + E S meets the spectrum at the region's start, F = 0
// fixed. Nothing happens while the page's dialog window is busy; a window
// without an energy step is refused with message 3.
void SetUpFitBackground(int w);

// Subtracts the fitted-background curve stored as column 2 from the
// spectrum (state 1; the error results are no longer valid) and records
// the fitted background as the window's recipe.
void SubtractStoredFitBackground(int w);

// A series' repeat of a template whose fitted background was subtracted:
// the curve built from w's own terms A..F over its region, as the fit
// background page builds it, and subtracted at once.
void SubtractFittedBackground(int w);

}  // namespace sorvan
