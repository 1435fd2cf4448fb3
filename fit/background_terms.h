// The formula of the background fitted together with the peaks, on plain
// numbers: its terms, their basis built from the peak sum and how that basis
// moves with a peak entry; the fit models, the window's curve
// (fit/fit_background.h) and the background's start all take it from here. The start's shapes and curve
// work, like processing/kernels/backgrounds.h, on plain arrays indexed by
// point number (index 0 unused, points 1..n) and know nothing of windows.
#pragma once
#include <span>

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

// The six background terms fitted with the peaks: A + B b + C b^2 + D b^3 +
// E S + F T, b the distance in channels from the region's end, S the running
// sum of the peak sum from the region's end, T the loss tail of the peak sum
// with the universal loss cross-section (B = 2866 eV^2, C = 1643 eV^2).
// Builds S and T over [first, last] from peakSum; zero elsewhere.
// `lossKernel` is scratch of last - first + 2 values. With withTail false T
// is left zero. T is one correlation over the region (TailSums: direct sums
// for a short region, O(n log n) by the FFT for a longer one).
void BuildFitBackgroundBasis(const double* peakSum, int pointCount, int first, int last,
                             double energyStep, bool withTail, double* shirley, double* tougaard,
                             double* lossKernel);

// How the Shirley and loss terms move with one peak entry: S and T are sums
// of the peak sum, so their derivatives by the entry are the same sums of
// the derivative of the peak sum (`column`, over [first, last]). Adds
// E dS + F dT to out[first..last] (out may be column itself). `lossKernel`
// is the kernel BuildFitBackgroundBasis left (used when F is not 0),
// `scratch` holds last - first + 1 values.
void AddBackgroundTermsDerivative(const double* column, int first, int last, double energyStep,
                                 double E, double F, const double* lossKernel, double* scratch,
                                 double* out);

// The two shapes of the fitted background before a fit, from the spectrum
// y over first..last less the constant A:
//   S_i = sum over j = i..last of (y_j - A)      (plain running sum)
//   T_i = 2866 * step * sum over j = i..last of (y_j - A) K((j - i + 1) step)
// with K(E) = E / (E^2 + 1643)^2; both 0 outside the range. `shirley` and
// `tougaard` must hold n + 1 values (n = y.size() - 1).
void FitBackgroundStartShapes(std::span<const double> y, double constant, int first, int last,
                              double step, std::span<double> shirley, std::span<double> tougaard);

// The fitted background from its six terms (indices 1..6: A, B, C, D, E, F)
// over first..last, x = last - i the distance in points from the range's
// end:  b_i = A + B x + C x^2 + D x^3 + E S_i + F T_i. Points outside the
// range are not touched.
void FitBackgroundCurve(std::span<double> b, std::span<const double> shirley,
                        std::span<const double> tougaard, int first, int last,
                        const double* terms);

// The Shirley coefficient that makes A + E S meet the spectrum at `first`:
// (y_first - A) / S_first; `current` when S_first is 0.
double FitBackgroundStartShirley(std::span<const double> y, std::span<const double> shirley,
                                 int first, double constant, double current);

}  // namespace sorvan
