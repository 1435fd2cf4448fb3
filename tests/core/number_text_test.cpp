// Numbers cut to a field's width (NumberTextInWidth): the text found from
// the number's digits against the former routine, which tried each count
// of digits with printf and strtod (tests/support/trial_number_text.h), on
// edge values (negatives, ties, rounding carries, powers of ten and their
// neighbours, the smallest and largest doubles, -0) in every width, and on
// seeded random numbers of every size in the widths the program uses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "support/trial_number_text.h"

namespace {

using sorvan::NumberTextInWidth;
using testsupport::TrialNumberTextInWidth;

// The former routine read a rounding above the largest double back as
// infinity and wrote " Inf" for a finite number.
bool FormerShowedInfinity(double value, const std::string& former) {
  return std::isfinite(value) && (former == " Inf" || former == "-Inf");
}

void ExpectAsBefore(double value, int width) {
  const std::string former = TrialNumberTextInWidth(value, width);
  if (FormerShowedInfinity(value, former)) return;  // see AFiniteNumberIsNeverShownAsInfinity
  char shown[40];
  std::snprintf(shown, sizeof shown, "%.17g", value);
  EXPECT_EQ(NumberTextInWidth(value, width), former) << shown << " in " << width;
}

std::vector<double> EdgeValues() {
  std::vector<double> v = {0.0,
                           -0.0,
                           1,
                           -1,
                           0.5,
                           0.125,  // a tie at two digits: to the even digit
                           0.375,
                           2.5,
                           0.15,  // below 0.15: no tie
                           1234.5,
                           -12.5,
                           1234.56789012,
                           12345678.9,
                           123456789012.0,
                           -98765432109876.0,
                           1.5e-7,
                           -0.000123456789,
                           1.2300000000001,  // 14 digits, 3 once the trailing zeros go
                           9.9999999999999995,
                           99999.99999,
                           -99999.999999,
                           999999999999999.5,
                           999999999999999.4,
                           0.00099999999999999999,
                           9.99999999999999e-5,
                           9.9999999999999e-5,
                           123456.5,
                           1e22,
                           1e23,
                           1e-300,
                           1e-307,
                           DBL_MIN,
                           2.225e-308,
                           1e-310,
                           -1.234567e-315,
                           std::numeric_limits<double>::denorm_min(),
                           1.5e-323,
                           1e308,
                           -1.7e308,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  // Every power of ten with the doubles on both sides of it.
  for (int e = -323; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)}) {
      v.push_back(x);
      v.push_back(-x);
    }
  }
  return v;
}

TEST(NumberTextInWidth, EdgeValuesInEveryWidthAreWrittenAsBefore) {
  for (double value : EdgeValues())
    for (int width = 1; width <= 20; ++width) ExpectAsBefore(value, width);
}

TEST(NumberTextInWidth, NumbersOfEverySizeAreWrittenAsBefore) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 20);
  std::uniform_int_distribution<int> digits(0, 9);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::vector<double> values;
  for (int k = 0; k < 6000; ++k) {
    // Any size, any digits.
    values.push_back((k % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random)));
    // A few digits, often with a tie or a carry in the digits dropped.
    const double few = std::round(mantissa(random) * std::pow(10.0, digits(random))) / std::pow(10.0, digits(random));
    values.push_back(few);
    values.push_back(few + (k % 3 == 0 ? 0.5 : 0.05));
    // Counts per second and counts of long spectra, as a table holds them.
    values.push_back(std::round(mantissa(random) * 1e4) / 0.3);
    // Any double at all.
    double raw = 0;
    const std::uint64_t b = bits(random);
    std::memcpy(&raw, &b, sizeof raw);
    if (std::isfinite(raw)) values.push_back(raw);
  }
  for (double value : values)
    for (int width : {6, 7, 8, 9, 10, 12, 13, 16}) ExpectAsBefore(value, width);
}

TEST(NumberTextInWidth, AFiniteNumberIsNeverShownAsInfinity) {
  // The former routine turned the largest double, rounded up to the digits
  // that fit, into infinity.
  ASSERT_EQ(TrialNumberTextInWidth(DBL_MAX, 10), " Inf");
  EXPECT_EQ(NumberTextInWidth(DBL_MAX, 10), " 1.8E+308");
  ASSERT_EQ(TrialNumberTextInWidth(-DBL_MAX, 12), "-Inf");
  EXPECT_EQ(NumberTextInWidth(-DBL_MAX, 12), "-1.7977E+308");
  EXPECT_EQ(NumberTextInWidth(DBL_MAX, 22), " 1.79769313486232E+308");
}

}  // namespace
