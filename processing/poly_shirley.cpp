// Numeric routine of the polynomial-Shirley background.
#include "processing/poly_shirley.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sorvan {

namespace {

// Highest usable index of an array whose index 0 is unused; an empty array gives -1, so hi falls
// below lo and nothing is written.
int LastPoint(std::size_t size) { return static_cast<int>(size) - 1; }

}  // namespace

void PolyShirleyFromShirleyPart(std::span<const double> shirleyPart, std::span<double> b,
                                int first, int last, double left, const double* terms) {
  const int lo = std::max(first, 1);
  // The range is held to 1 and to the last index of both arrays, so no point outside either array
  // is touched.
  const int hi = std::min({last, LastPoint(shirleyPart.size()), LastPoint(b.size())});
  if (hi < lo) return;
  const double A = terms[1], B = terms[2], C = terms[3], D = terms[4], E = terms[5];
  if (hi == lo) {
    b[lo] = A;
    return;
  }
  double shirleyMax = 1.0;
  for (int i = lo; i <= hi; ++i) shirleyMax = std::max(shirleyMax, shirleyPart[i] - A);
  std::vector<double> q(static_cast<std::size_t>(hi) + 1, 0.0);
  double polyMax = 1.0;
  for (int i = hi; i >= lo; --i) {
    // x counts from the requested last point, not the clipped hi: with last = 10 and B = 1, C = D
    // = 0, q runs from 9 down to 0 over points 1..10, and polyMax is 9.
    const double x = last - i;
    q[i] = x * (B + x * (C + x * D));
    polyMax = std::max(polyMax, q[i]);
  }
  double sumMax = 0.0;
  for (int i = lo; i <= hi; ++i) {
    q[i] = q[i] / polyMax + E * (shirleyPart[i] - A) / shirleyMax;
    sumMax = std::max(sumMax, q[i]);
  }
  for (int i = lo; i <= hi; ++i) b[i] = sumMax == 0.0 ? A : A + (left - A) * q[i] / sumMax;
}

}  // namespace sorvan
