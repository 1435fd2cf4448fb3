// The background fitted together with the peaks: its formula, and rebuilding
// its Shirley and loss terms and its curve from the current peak sum and
// coefficients.
#pragma once

namespace sorvan {

// The fitted background at a point b channels from the region's end, from its
// six terms t[1..6] (A..F) and the point's Shirley and loss terms S and T:
// A + B b + C b^2 + D b^3 + E S + F T. The fit models, the window's curve and
// the background's start all take it from here.
inline double FittedBackgroundValue(const double* t, double b, double shirley, double tougaard) {
  return t[1] + b * (t[2] + b * (t[3] + b * t[4])) + t[5] * shirley + t[6] * tougaard;
}

// Its derivatives by the six terms into d[1..6]: 1, b, b^2, b^3, S and T.
inline void FittedBackgroundDerivatives(double b, double shirley, double tougaard, double* d) {
  d[1] = 1.0;
  d[2] = b;
  d[3] = b * b;
  d[4] = b * b * b;
  d[5] = shirley;
  d[6] = tougaard;
}

// Recomputes WorkShirleyShape (S), WorkTougaardShape (T) and WorkBackground
// over window w's region from WorkFitSum and the coefficients A..F in
// G.FitVector(N+1..N+6), and keeps WorkFitTarget equal to the data minus
// that background. During a display pass the curve is stored as column 2.
// The loss tail is built only when its coefficient is free or not 0.
void RebuildFitBackground(int w);

}  // namespace sorvan
