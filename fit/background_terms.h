// The formula of the background fitted together with the peaks, on plain
// numbers: the fit models, the window's curve (fit/fit_background.h) and the
// background's start (processing/poly_shirley.h) all take it from here.
#pragma once

namespace sorvan {

// The fitted background at a point b channels from the region's end, from its
// six terms t[1..6] (A..F) and the point's Shirley and loss terms S and T:
// A + B b + C b^2 + D b^3 + E S + F T.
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

}  // namespace sorvan
