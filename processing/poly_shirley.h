// The numeric routine of the polynomial background with a Shirley term. Like
// processing/kernels/backgrounds.h it works on plain arrays indexed by point
// number (index 0 unused, points 1..n) and knows nothing of windows. The
// start of the background fitted together with the peaks is the fit's
// (fit/background_terms.h).
#pragma once
#include <span>

namespace sorvan {

// The polynomial background with a Shirley term over first..last:
//   P_i = B x + C x^2 + D x^3 with x = last - i, divided by its largest
//       value (but by at least 1),
//   q_i = P_i + E (F_i - A) / M_S, M_S the largest F_i - A (at least 1),
//   b_i = A + (left - A) q_i / M_Q, M_Q the largest q_i (from 0),
// where F is the Shirley part (a Shirley pass towards A). The background
// rises from about A at `last` to `left` where q is largest. When M_Q is 0
// (nothing to scale by) or the range has a single point, b is flat at A.
// `terms` holds A..E at indices 1..5 (index 0 unused).
void PolyShirleyFromShirleyPart(std::span<const double> shirleyPart, std::span<double> b,
                                int first, int last, double left, const double* terms);

}  // namespace sorvan
