// The polynomial background with a Shirley term (kind 5), built from a
// window's background terms A..E (BackgroundTermValue), which the background
// fitted together with the peaks (fit/fit_background.h) takes too.
#pragma once
#include <string>
#include <vector>

#include "core/page_answers.h"

namespace sorvan {

struct BackgroundRun;

// Answers of the background polynomial page in DialogResult:
// core/page_answers.h.

// The background polynomial page, which the dialogs part owns and sets at
// start-up. It shows its page for window w and leaves its answer in
// DialogResult; false when the page could not open. A page not set counts as
// one that could not open.
struct BackgroundPages {
  bool (*polynomialPage)(int w, const std::string& caption) = nullptr;
};
BackgroundPages& BackgroundPageHooks();

// Window w's six background terms A..F at indices 1..6 (index 0 unused).
std::vector<double> BackgroundTerms(int w);

// Kind 5 over the cursor pair: a Shirley part towards A, the cubic
// B x + C x^2 + D x^3 and their normalised sum scaled from A up to the left
// end level. An interactive run starts from A = R and B = C = D = E = 1 and
// shows the background polynomial page, looping on its recompute and
// another-pass answers; a series run (BatchMode 1) keeps the window's terms
// and acts on the answer its template window gave.
void ComputePolyShirleyBackground(int w);
// The same for a recipe's run in batch use (ComputeBackgroundOfRun,
// processing/background_procedures.h): its Shirley passes, and the user's
// last background left as it was.
void PolyShirleyBackgroundOfRun(int w, const BackgroundRun& run);
// The answer of the background polynomial page: carries out DialogResult for window w: 1 subtracts the working background
// from the spectrum (column 2 keeps it), 273 keeps it as column 2; then the
// window is redrawn. A series run (BatchMode not 0) first computes the area
// and the preview state, as the page would have.
void ApplyBackgroundPolynomial(int w, const BackgroundRun* run = nullptr);

}  // namespace sorvan
