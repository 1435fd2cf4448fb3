// Parameter errors of a fitted window from a chi-square profile: each free
// variable is held at steps of a first estimate of its error away from the
// fitted value, upward and downward, the other variables refitted at every
// step, until chi-square is no longer below the fitted minimum plus 1 or the
// fit's limits move the held variable; the error is the larger excursion
// (never less than the first estimate). A walk is cut after
// kMostProfileSteps steps in one direction, so that a flat profile inside
// wide limits cannot walk for ever (the progress page's Stop ends a long run
// sooner). An error whose excursion a
// limit or the cut ended is a lower bound and is marked as such in the window
// (`ErrorAtLimit`). The
// area errors and the error table follow as after the curvature analysis. A
// refit that finds a chi-square clearly below the fit's own is remembered and
// offered to the user at the end.
#pragma once

namespace sorvan {

// Chi-square rise that ends the search, and the margin by which a refit must
// beat the fit to count as a better one.
inline constexpr double kProfileThreshold = 1.0;
inline constexpr double kBetterFitMargin = 0.1;
// The most steps of one direction of a walk.
inline constexpr int kMostProfileSteps = 1000;

// The window procedures (w's fit arrays sized and loaded): the progress page
// (its Stop button ends the run after the current refit), the profile, the
// error table, and the question whether a better set found meanwhile is to be
// taken over. Whatever happens, the iteration limit and the number of fit
// rounds are those of before the run, and the program is out of batch use.
// A first estimate that is not a positive finite number shows message 10 and
// leaves ErrorRunState 2. An accepted better set becomes the window's fit,
// leaves ProgressKey 27 (no error pages) and the error table invalid; true
// then. Only a set the fit itself keeps (its bounds, no entry held, move
// none of its entries) is offered.
bool EstimateErrorsProfile(int w);

}  // namespace sorvan
