// The arithmetic behind the spectrum windows (see axis_math.h).
#include "display/axis_math.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/text.h"

namespace sorvan {

double IntPart(double x) { return std::floor(x); }

int TickLabelStep(const std::vector<double>& low, const std::vector<double>& high, double gap) {
  const int n = static_cast<int>(std::min(low.size(), high.size()));
  auto apart = [&](int a, int b) { return high[a] + gap <= low[b] || high[b] + gap <= low[a]; };
  for (int k = 1; k < n; ++k) {
    bool clear = true;
    for (int a = 0; a + k < n && clear; a += k) clear = apart(a, a + k);
    if (clear) return k;
  }
  return std::max(n, 1);
}

bool OutlinesApart(const std::vector<double>& ax, const std::vector<double>& ay, const std::vector<double>& bx,
                   const std::vector<double>& by, double gap) {
  auto parted = [&](const std::vector<double>& ex, const std::vector<double>& ey) {
    const std::size_t n = std::min(ex.size(), ey.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      double nx = ey[i] - ey[j], ny = ex[j] - ex[i];
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      nx /= length, ny /= length;
      double aLow = HUGE_VAL, aHigh = -HUGE_VAL, bLow = HUGE_VAL, bHigh = -HUGE_VAL;
      for (std::size_t k = 0; k < std::min(ax.size(), ay.size()); ++k) {
        aLow = std::min(aLow, ax[k] * nx + ay[k] * ny), aHigh = std::max(aHigh, ax[k] * nx + ay[k] * ny);
      }
      for (std::size_t k = 0; k < std::min(bx.size(), by.size()); ++k) {
        bLow = std::min(bLow, bx[k] * nx + by[k] * ny), bHigh = std::max(bHigh, bx[k] * nx + by[k] * ny);
      }
      if (aHigh + gap <= bLow || bHigh + gap <= aLow) return true;
    }
    return false;
  };
  return parted(ax, ay) || parted(bx, by);
}

// A non-finite start gives 0. The upper clamp comes first, so a text longer than the side ends at
// 0: start 90, length 20, size 100 gives min(90, 80) = 80, and length 120 gives max(0, -20) = 0.
double StartWithin(double start, double length, double size) {
  if (!std::isfinite(start)) return 0;
  return std::max(0.0, std::min(start, size - length));
}

// The coordinate is mirrored so that StartWithin clamps the text's far end, measured from `size`.
// Centre 95, length 20, size 100 puts the far end at 105; StartWithin(-5, 20, 100) gives 0, so the
// foot lands at 100.
double UprightFootWithin(double centre, double length, double size) {
  return size - StartWithin(size - (centre + length / 2), length, size);
}

double NonZero(double value, double fallback) {
  if (value == 0 || !std::isfinite(value)) return fallback;
  return value;
}

WindowPlace DefaultWindowPlace(int window, int screenWidth, int workAreaHeight) {
  const double w = screenWidth;
  const double h = workAreaHeight;
  // Maps any window number, zero and negatives included, into 1..30. Window 31 gives 1, window 0
  // gives 30.
  const int c = ((window - 1) % 30 + 30) % 30 + 1;
  auto nearest = [](double x) { return static_cast<int>(plat::RoundHalfEven(x)); };
  WindowPlace place;
  place.width = nearest(w / 2);
  place.height = nearest(h / 2);
  switch (c) {
    case 1: place.left = 0; place.top = 0; break;
    case 2: place.left = nearest(w / 2); place.top = 0; break;
    case 3: place.left = 0; place.top = nearest(h / 2); break;
    case 4: place.left = nearest(w / 2); place.top = nearest(h / 2); break;
    default: {
      const int k = c - 4;
      // Window 5 (k = 1) starts one 52nd of the area in. Window 30 (k = 26) reaches the area's
      // middle.
      place.left = nearest(k * w / 52);
      place.top = nearest(k * h / 52);
    }
  }
  return place;
}

namespace {

// Infinite and NaN values never count as whole.
bool IsWhole(double x) { return std::isfinite(x) && x == IntPart(x); }

// Spans with few divisors and the span each is widened to.
struct SpanWidening {
  int span;
  int widened;
};
constexpr SpanWidening kSpanTable[] = {
    {7, 8},   {11, 12}, {13, 14}, {17, 18}, {19, 20}, {22, 24}, {23, 24}, {26, 27}, {29, 30},
    {31, 32}, {34, 35}, {37, 38}, {39, 40}, {41, 42}, {43, 44}, {46, 48}, {47, 48}};

// Moves the ends of the axis outward to multiples of `m`.
void CoarsenEnds(double& high, double& low, double m) {
  // The high end goes up to the next multiple and the low end down to the one at or below. High 53
  // and low 3 with m = 5 become 55 and 0.
  if (std::fmod(high, m) != 0) high = IntPart(high / m) * m + m;
  if (std::fmod(low, m) != 0) low = IntPart(low / m) * m;
}

}  // namespace

EnergyAxis EnergyAxisFor(double firstEnergy, double lastEnergy, bool binding, bool multiView) {
  EnergyAxis axis;
  // The 0.0001 pulls values that sit a hair below a whole number, such as 284.99995, up to it
  // before truncating.
  double left = IntPart(firstEnergy + 0.0001);
  double right = IntPart(lastEnergy + 0.0001);
  // The end carrying the higher energy is raised when it lies more than a
  // few meV above a whole number, so that the axis encloses the data.
  if (binding) {
    const double e = firstEnergy + 0.0001;
    // With firstEnergy 290.3, left becomes 290 and then 291.
    if (e - IntPart(e) > 0.005) left += 1;
  } else {
    const double e = lastEnergy + 0.0001;
    if (e - IntPart(e) > 0.005) right += 1;
  }
  const double firstSpan = std::fabs(right - left);
  // These are references, so CoarsenEnds raises the higher-energy end and lowers the other on
  // either scale.
  double& high = binding ? left : right;
  double& low = binding ? right : left;
  if (firstSpan > 50) CoarsenEnds(high, low, 5);
  // A span above 200 is coarsened twice, first to multiples of 5 and then to multiples of 10.
  if (firstSpan > 200) CoarsenEnds(high, low, 10);
  double span = std::fabs(right - left);

  const double outward = binding ? -1.0 : 1.0;
  if (span < 100) {
    for (const SpanWidening& entry : kSpanTable) {
      // The ends are whole here, so the truncation is exact. A binding axis from 290 to 283 (span
      // 7) moves its right end outward to 282, giving span 8.
      if (static_cast<int>(span) == entry.span) {
        right += outward * (entry.widened - entry.span);
        span = entry.widened;
        break;
      }
    }
  }
  // Single views take the span from the ends again; multi-spectrum views keep the table's value.
  if (!multiView) span = std::fabs(right - left);

  // A one-point region at a whole electronvolt would leave the axis without
  // length and every scale dividing by it; give it one electronvolt.
  if (span == 0) {
    right += outward;
    span = 1;
  }

  const int firstCount = multiView ? 10 : 12;
  axis.tickCount = 3;
  // The first count from firstCount down that divides the span wins. Span 24 gives 12 ticks in a
  // single view and 8 in a multi-spectrum view. A span such as 53 that no count from 12 down to 4
  // divides falls to 3.
  for (int n = firstCount; n >= 3; --n) {
    if (std::isfinite(span) && std::fmod(span, n) == 0) {
      axis.tickCount = n;
      break;
    }
  }
  axis.left = left;
  axis.right = right;
  axis.span = span;
  return axis;
}

double IntensityStepFor(double range) {
  // Each smaller decade of the range takes the next smaller step.
  double step = 1e5;
  const double limits[] = {1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5};
  const double steps[] = {1e4, 1e3, 1e2, 1e1, 1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
  // The last limit the range lies below decides the step, so range 500 gets 10 and range 0 gets
  // 1e-7. A range of 1e6 or more, or NaN, keeps 1e5.
  for (int i = 0; i < 12; ++i) {
    if (range < limits[i]) step = steps[i];
  }
  return step;
}

namespace {

// Rounds max up (strictly above) and min down to multiples of the step d.
void RoundToStep(double max, double min, double d, double& top, double& bottom) {
  // Steps below 1 multiply by a whole power of ten instead of dividing by an inexact decimal. With
  // d = 10, max 523 (or 520) gives top 530, since the top is always raised past max, and min 12
  // gives bottom 10.
  if (d >= 1) {
    top = (IntPart(max / d) + 1) * d;
    bottom = IntPart(min / d) * d;
  } else {
    // 1/d as an exact power of ten.
    const double m = std::pow(10.0, std::round(-std::log10(d)));
    top = (IntPart(max * m) + 1) / m;
    bottom = IntPart(min * m) / m;
  }
}

}  // namespace

IntensityAxis IntensityAxisFor(const double* values, const double* background, int start, int end) {
  IntensityAxis axis;
  // If no finite value is seen, both indices stay at start and max and min stay 0.
  axis.maxIndex = axis.minIndex = start;
  bool seen = false;
  auto scan = [&](const double* v) {
    for (int i = start; i <= end; ++i) {
      const double x = v[i];
      if (!std::isfinite(x)) continue;  // a failed conversion must not widen the axis to infinity
      if (!seen) {
        axis.max = axis.min = x;
        axis.maxIndex = axis.minIndex = i;
        seen = true;
        continue;
      }
      if (x > axis.max) {
        axis.max = x;
        axis.maxIndex = i;
      }
      if (x < axis.min) {
        axis.min = x;
        axis.minIndex = i;
      }
    }
  };
  // When end < start, nothing is scanned.
  if (values != nullptr && end >= start) scan(values);
  if (background != nullptr && end >= start) scan(background);
  // A maximum of 0, as from an empty or all-zero range, becomes 1 so that the rounded ends differ.
  if (axis.max == 0) axis.max = 1;

  const double range = axis.max - axis.min;
  RoundToStep(axis.max, axis.min, IntensityStepFor(range), axis.top, axis.bottom);
  // The negated comparison also catches NaN ends.
  if (!(axis.top > axis.bottom) || !std::isfinite(axis.top - axis.bottom)) {
    // A flat spectrum of large values: the step of a zero range is too fine
    // for the precision of the values. Step by the decade of the values.
    const double magnitude = std::fmax(std::fabs(axis.max), std::fabs(axis.min));
    // Flat values of 1e12 give d = 1e12, so top is 2e12 and bottom 1e12.
    const double d = std::pow(10.0, std::floor(std::log10(magnitude)));
    RoundToStep(axis.max, axis.min, d, axis.top, axis.bottom);
    if (!(axis.top > axis.bottom) || !std::isfinite(axis.top - axis.bottom)) {
      // This is the last resort when even the decade step cannot separate the ends.
      axis.top = 1;
      axis.bottom = 0;
    }
  }
  axis.span = axis.top - axis.bottom;
  return axis;
}

UnitPrefix UnitPrefixFor(double axisTop) {
  const double a = std::fabs(axisTop);
  // The comparisons are strict, so a top of exactly 1e6 is Kilo and exactly 1000 is None.
  if (a > 1e6) return UnitPrefix::Mega;
  if (a > 1e3) return UnitPrefix::Kilo;
  if (a > 1) return UnitPrefix::None;
  if (a > 0.001) return UnitPrefix::Milli;
  return UnitPrefix::Micro;
}

std::string IntensityUnitText(UnitPrefix prefix, bool perSecond) {
  std::string p;
  switch (prefix) {
    case UnitPrefix::Mega: p = "M"; break;
    case UnitPrefix::Kilo: p = "k"; break;
    case UnitPrefix::None: p = ""; break;
    case UnitPrefix::Milli: p = "m"; break;
    case UnitPrefix::Micro: p = "\u00B5"; break;
  }
  return p + (perSecond ? "cps" : "Counts");
}

UnitPrefix UnitPrefixOf(const std::string& unitText) {
  // An empty text is None.
  if (unitText.empty()) return UnitPrefix::None;
  // The micro sign, or the Greek mu that a keyboard may give for it.
  if (unitText.rfind("\u00B5", 0) == 0 || unitText.rfind("\u03BC", 0) == 0) return UnitPrefix::Micro;
  // Any other first letter, such as the 'c' of "cps" or the 'C' of "Counts", means None.
  switch (unitText[0]) {
    case 'M': return UnitPrefix::Mega;
    case 'k': return UnitPrefix::Kilo;
    case 'm': return UnitPrefix::Milli;
    default: return UnitPrefix::None;
  }
}

double ScaleToPrefix(double value, UnitPrefix prefix, bool tenfold) {
  switch (prefix) {
    // Tenfold divides by a tenth of the factor: 1500 with Kilo gives 1.5, or 15 when tenfold.
    case UnitPrefix::Mega: return tenfold ? value / 1e5 : value / 1e6;
    case UnitPrefix::Kilo: return tenfold ? value / 1e2 : value / 1e3;
    case UnitPrefix::None: return tenfold ? value * 10 : value;
    case UnitPrefix::Milli: return tenfold ? value * 1e4 : value * 1e3;
    case UnitPrefix::Micro: return tenfold ? value * 1e7 : value * 1e6;
  }
  // This is reached only by a value outside the listed enumerators.
  return value;
}

std::string FormatTickNumber(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  char buffer[64];
  // With decimals 2, 3.14159 becomes "3.14". A value too long for the buffer, such as 1e300 with
  // many decimals, takes the fallback text instead.
  int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text;
  if (n >= 0 && n < static_cast<int>(sizeof buffer)) {
    text = buffer;
  } else {
    text = plat::Trim(plat::NumberToText(value));
  }
  // "-0" and "-0.00" are zero.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  // "3.14" in width 6 becomes "  3.14".
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

int IntensityLabelDecimals(double axisTop, double axisSpan, int tickCount, UnitPrefix prefix) {
  // This is the second tick from the top. Top 2500, span 2500 and 10 ticks give 2250, which is
  // 2.25 k: not whole, so 1 decimal; the tenfold value 22.5 is not whole either, so 2.
  const double second = axisTop - axisSpan / NonZero(tickCount);
  int decimals = 0;
  if (!IsWhole(ScaleToPrefix(second, prefix))) decimals = 1;
  // This test runs second, so it overrides the first when both fail.
  if (!IsWhole(ScaleToPrefix(second, prefix, true))) decimals = 2;
  return decimals;
}

int IntensityLabelDigits(double axisTop, double axisSpan, int tickCount, UnitPrefix prefix) {
  // A tick count of 0 becomes 1.
  const int ticks = static_cast<int>(NonZero(tickCount));
  const int least = IntensityLabelDecimals(axisTop, axisSpan, ticks, prefix);
  // For each count of decimals, every tick text from the top down is compared with its upper
  // neighbour, and the first count at which all neighbours differ is returned.
  for (int decimals = least; decimals <= 15; ++decimals) {
    bool apart = true;
    std::string before = FormatTickNumber(ScaleToPrefix(axisTop, prefix), 0, decimals);
    for (int t = 1; t <= ticks && apart; ++t) {
      std::string text = FormatTickNumber(ScaleToPrefix(axisTop - t * axisSpan / ticks, prefix), 0, decimals);
      apart = text != before;
      before = std::move(text);
    }
    if (apart) return decimals;
  }
  // If no count up to 15 tells the neighbours apart, the plain decimals are kept.
  return least;
}

}  // namespace sorvan
