// Radix-2 fast Fourier transform and the tail sums of a kernel computed as
// one correlation through it: one transform of both real series together,
// left in bit-reversed order, and the real correlation back through a
// transform of half the size.
#include "processing/kernels/fft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvan {

namespace {

// Up to this length the tail sums are summed directly: their L^2 / 2 products
// cost less than two transforms of 2L values.
constexpr std::size_t kDirectTailSumsUpTo = 200;
std::size_t directTailSumsUpTo = kDirectTailSumsUpTo;

// The twiddle factors of every stage up to the largest transform asked for so
// far: the stage that joins pairs of transforms of h values reads
// exp(-2 pi i j / 2h), j = 0..h-1, at entries h..2h-1, one after the other.
// The factors of the largest stage are computed each from its own angle (no
// rounding builds up along the table); a smaller stage takes every second
// factor of the next larger one, which is the same number.
struct TwiddleTable {
  std::size_t size = 0;
  std::vector<double> cosines, sines;
};

const TwiddleTable& TwiddlesFor(std::size_t n) {
  thread_local TwiddleTable table;
  if (table.size < n) {
    table.size = n;
    table.cosines.assign(n, 1.0);
    table.sines.assign(n, 0.0);
    const std::size_t largest = n / 2;
    for (std::size_t j = 0; j < largest; ++j) {
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
      table.cosines[largest + j] = std::cos(angle);
      table.sines[largest + j] = -std::sin(angle);
    }
    for (std::size_t h = largest / 2; h >= 1; h /= 2) {
      for (std::size_t j = 0; j < h; ++j) {
        table.cosines[h + j] = table.cosines[2 * h + 2 * j];
        table.sines[h + j] = table.sines[2 * h + 2 * j];
      }
    }
  }
  return table;
}

bool PowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Puts x[j] at the bit-reversed index of j (values as re, im pairs).
void BitReverse(double* x, std::size_t n) {
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(x[2 * i], x[2 * j]);
      std::swap(x[2 * i + 1], x[2 * j + 1]);
    }
  }
}

// A complex number of a transform (re, im pairs in memory) and a twiddle
// factor to turn one by. With SSE2 (every x86-64 processor) a number is one
// register of two doubles: the operations are those of the plain pair, each
// part rounded the same way, only two at a time.
#if defined(__SSE2__)
struct Cx {
  __m128d v;
};
struct Tw {
  __m128d re, im;  // (w.re, w.re) and (-w.im, w.im)
};
inline Cx Load(const double* x, std::size_t j) { return {_mm_loadu_pd(x + 2 * j)}; }
inline void Store(double* x, std::size_t j, Cx c) { _mm_storeu_pd(x + 2 * j, c.v); }
inline Cx Plus(Cx a, Cx b) { return {_mm_add_pd(a.v, b.v)}; }
inline Cx Minus(Cx a, Cx b) { return {_mm_sub_pd(a.v, b.v)}; }
// (w.re b.re - w.im b.im, w.re b.im + w.im b.re)
inline Cx Times(const Tw& w, Cx b) {
  return {_mm_add_pd(_mm_mul_pd(b.v, w.re), _mm_mul_pd(_mm_shuffle_pd(b.v, b.v, 1), w.im))};
}
inline Tw MakeTwiddle(double re, double im) { return {_mm_set1_pd(re), _mm_set_pd(im, -im)}; }
#else
struct Cx {
  double re, im;
};
struct Tw {
  double re, im;
};
inline Cx Load(const double* x, std::size_t j) { return {x[2 * j], x[2 * j + 1]}; }
inline void Store(double* x, std::size_t j, Cx c) {
  x[2 * j] = c.re;
  x[2 * j + 1] = c.im;
}
inline Cx Plus(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx Minus(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx Times(const Tw& w, Cx b) { return {w.re * b.re - w.im * b.im, w.re * b.im + w.im * b.re}; }
inline Tw MakeTwiddle(double re, double im) { return {re, im}; }
#endif
// Twiddle j of the stage that joins transforms of `half` values:
// exp(-2 pi i j / 2 half), its angle negated for sign -1.
inline Tw Twiddle(const TwiddleTable& table, std::size_t half, std::size_t j, double sign) {
  return MakeTwiddle(table.cosines[half + j], sign * table.sines[half + j]);
}

// The transform of n values (re, im pairs) given in bit-reversed order, left
// in natural order: log2 n stages of butterflies, the stage `half` joining
// pairs of transforms of `half` values with the twiddles
// exp(-+2 pi i j / 2 half). sign is 1 for the forward transform, -1 for the
// inverse. Two stages go through the values together (each butterfly as it
// would be alone), so the values are read half as often.
void ButterfliesFromBitReversed(double* x, std::size_t n, const TwiddleTable& table, double sign) {
  if (n < 2) return;
  // Pairs first: their only twiddle is 1.
  for (std::size_t i = 0; i < n; i += 2) {
    const Cx a = Load(x, i), b = Load(x, i + 1);
    Store(x, i, Plus(a, b));
    Store(x, i + 1, Minus(a, b));
  }
  std::size_t half = 2;
  for (; 2 * half < n; half *= 4) {
    for (std::size_t i = 0; i < n; i += 4 * half) {
      double* p = x + 2 * i;
      for (std::size_t j = 0; j < half; ++j) {
        const Tw w1 = Twiddle(table, half, j, sign);
        const Tw w2 = Twiddle(table, 2 * half, j, sign), w3 = Twiddle(table, 2 * half, j + half, sign);
        const Cx a = Load(p, j), b = Times(w1, Load(p, j + half));
        const Cx c = Load(p, j + 2 * half), d = Times(w1, Load(p, j + 3 * half));
        const Cx a1 = Plus(a, b), b1 = Minus(a, b), c1 = Times(w2, Plus(c, d)), d1 = Times(w3, Minus(c, d));
        Store(p, j, Plus(a1, c1));
        Store(p, j + 2 * half, Minus(a1, c1));
        Store(p, j + half, Plus(b1, d1));
        Store(p, j + 3 * half, Minus(b1, d1));
      }
    }
  }
  if (half < n) {
    for (std::size_t i = 0; i < n; i += 2 * half) {
      double* p = x + 2 * i;
      for (std::size_t j = 0; j < half; ++j) {
        const Cx a = Load(p, j), b = Times(Twiddle(table, half, j, sign), Load(p, j + half));
        Store(p, j, Plus(a, b));
        Store(p, j + half, Minus(a, b));
      }
    }
  }
}

// The forward transform of n values (re, im pairs) in natural order whose
// second half is zero, left in bit-reversed order: the stages of
// ButterfliesFromBitReversed taken backwards (each pair's difference turned
// by its twiddle), the first of which only copies the first half over the
// zeros and turns it. Two stages again go through the values together.
void ButterfliesToBitReversed(double* x, std::size_t n, const TwiddleTable& table) {
  if (n < 2) return;
  std::size_t half = n / 2;
  for (std::size_t j = 0; j < half; ++j) Store(x, j + half, Times(Twiddle(table, half, j, 1.0), Load(x, j)));
  half /= 2;
  for (; half >= 2; half /= 4) {
    for (std::size_t i = 0; i < n; i += 2 * half) {
      double* p = x + 2 * i;
      for (std::size_t j = 0; j < half / 2; ++j) {
        const std::size_t q = half / 2;
        const Tw w1 = Twiddle(table, q, j, 1.0);
        const Tw w2 = Twiddle(table, half, j, 1.0), w3 = Twiddle(table, half, j + q, 1.0);
        const Cx a = Load(p, j), b = Load(p, j + q), c = Load(p, j + half), d = Load(p, j + half + q);
        const Cx a1 = Plus(a, c), c1 = Times(w2, Minus(a, c)), b1 = Plus(b, d), d1 = Times(w3, Minus(b, d));
        Store(p, j, Plus(a1, b1));
        Store(p, j + q, Times(w1, Minus(a1, b1)));
        Store(p, j + half, Plus(c1, d1));
        Store(p, j + half + q, Times(w1, Minus(c1, d1)));
      }
    }
  }
  if (half == 1) {
    for (std::size_t i = 0; i < n; i += 2) {
      const Cx a = Load(x, i), b = Load(x, i + 1);
      Store(x, i, Plus(a, b));
      Store(x, i + 1, Minus(a, b));
    }
  }
}

void DirectTailSums(const double* values, const double* weights, double* result, std::size_t n) {
  for (std::size_t s = 0; s < n; ++s) {
    double sum = 0;
    for (std::size_t d = 0; s + d < n; ++d) sum += values[s + d] * weights[d];
    result[s] = sum;
  }
}

}  // namespace

void FourierTransform(std::span<std::complex<double>> values, bool inverse) {
  const std::size_t n = values.size();
  if (n < 2 || !PowerOfTwo(n)) return;
  // std::complex guarantees the layout of a pair of doubles; the butterflies
  // are written out in real arithmetic, which the compiler keeps free of the
  // checks for infinities that a complex product carries.
  double* x = reinterpret_cast<double*>(values.data());
  BitReverse(x, n);
  ButterfliesFromBitReversed(x, n, TwiddlesFor(n), inverse ? -1.0 : 1.0);
}

void TailSums(std::span<const double> values, std::span<const double> weights,
              std::span<double> result) {
  const std::size_t n = values.size();
  if (n == 0 || weights.size() < n || result.size() < n) return;
  if (n <= directTailSumsUpTo) {
    DirectTailSums(values.data(), weights.data(), result.data(), n);
    return;
  }
  // result is the correlation of values with weights at lags 0..n-1. With
  // both zero-padded to m >= 2n - 1 values the circular correlation has no
  // wrapped terms at those lags.
  std::size_t m = 1;
  while (m < 2 * n - 1) m *= 2;
  thread_local std::vector<double> z;  // m values as re, im pairs
  z.assign(2 * m, 0.0);
  // Both real series go through one transform: values as the real part,
  // weights as the imaginary part. The transform's rounding is relative to
  // the size of both together, so the weights are first brought to the size
  // of the values (root of the sum of squares) by a power of two, which is
  // exact both ways.
  double valueSquares = 0, weightSquares = 0;
  for (std::size_t j = 0; j < n; ++j) {
    valueSquares += values[j] * values[j];
    weightSquares += weights[j] * weights[j];
  }
  if (valueSquares == 0 || weightSquares == 0 || !std::isfinite(valueSquares) ||
      !std::isfinite(weightSquares)) {
    DirectTailSums(values.data(), weights.data(), result.data(), n);
    return;
  }
  int valueExponent = 0, weightExponent = 0;
  std::frexp(std::sqrt(valueSquares), &valueExponent);
  std::frexp(std::sqrt(weightSquares), &weightExponent);
  const int shift = valueExponent - weightExponent;
  // A power of two within the range of doubles multiplies exactly as ldexp
  // scales; beyond it (weights of absurd sizes) each weight is scaled alone.
  const bool factorExact = shift > -1000 && shift < 1000;
  const double factor = std::ldexp(1.0, factorExact ? shift : 0);
  for (std::size_t j = 0; j < n; ++j) {
    z[2 * j] = values[j];
    z[2 * j + 1] = factorExact ? weights[j] * factor : std::ldexp(weights[j], shift);
  }
  const TwiddleTable& table = TwiddlesFor(m);
  // The transform Z of both series together, its entry k at the bit-reversed
  // index of k: no reordering is needed, as the products below are taken
  // entry by entry and the inverse reads them in that order.
  ButterfliesToBitReversed(z.data(), m, table);
  // With a = Z_k and b = Z_(m-k): V_k = (a + conj b) / 2 and
  // W_k = (a - conj b) / 2i are the transforms of the two series, and the
  // correlation's transform is Q_k = V_k conj(W_k), with Q_(m-k) = conj(Q_k).
  // In bit-reversed order, k and m - k stand mirrored within each stretch
  // 2^s .. 2^(s+1) - 1 (k = 0 and k = m/2 stand alone at 0 and 1).
  auto product = [&](std::size_t p, std::size_t q) {
    const double ar = z[2 * p], ai = z[2 * p + 1], br = z[2 * q], bi = z[2 * q + 1];
    const double vr = 0.5 * (ar + br), vi = 0.5 * (ai - bi);
    // W = (a - conj b) / 2i = ((ai + bi) - i (ar - br)) / 2
    const double wr = 0.5 * (ai + bi), wi = -0.5 * (ar - br);
    const double qr = vr * wr + vi * wi, qi = vi * wr - vr * wi;
    z[2 * p] = qr;
    z[2 * p + 1] = qi;
    z[2 * q] = qr;
    z[2 * q + 1] = -qi;
  };
  product(0, 0);
  product(1, 1);
  for (std::size_t stretch = 2; stretch < m; stretch *= 2)
    for (std::size_t p = stretch, q = 2 * stretch - 1; p < q; ++p, --q) product(p, q);
  // The correlation q is real: its even and odd values are the real and
  // imaginary parts of the inverse transform of half the size of
  //   Y_k = (Q_k + Q_(k+h)) + i exp(2 pi i k / m) (Q_k - Q_(k+h)),   h = m / 2,
  // k = 0..h-1, whose entry k stands at the bit-reversed index of k (in h)
  // when Q_k and Q_(k+h) stand side by side at twice that index.
  const std::size_t h = m / 2;
  const double* cosines = table.cosines.data() + h;
  const double* sines = table.sines.data() + h;
  for (std::size_t p = 0, k = 0; p < h; ++p) {
    const double ar = z[4 * p], ai = z[4 * p + 1], br = z[4 * p + 2], bi = z[4 * p + 3];
    const double sr = ar + br, si = ai + bi, dr = ar - br, di = ai - bi;
    // exp(2 pi i k / m) = cosines[k] - i sines[k]; times i: sines[k] + i cosines[k].
    const double tr = sines[k], ti = cosines[k];
    z[2 * p] = sr + tr * dr - ti * di;
    z[2 * p + 1] = si + tr * di + ti * dr;
    // The next k: the bit-reversed successor of k in h.
    std::size_t bit = h >> 1;
    for (; k & bit; bit >>= 1) k ^= bit;
    k ^= bit;
  }
  ButterfliesFromBitReversed(z.data(), h, table, -1.0);
  const double scale = std::ldexp(1.0 / static_cast<double>(m), -shift);
  for (std::size_t s = 0; s < n; ++s) result[s] = z[s] * scale;
}

std::size_t TailSumsDirectUpTo() { return directTailSumsUpTo; }

void SetTailSumsDirectUpTo(std::size_t length) { directTailSumsUpTo = length; }

}  // namespace sorvan
