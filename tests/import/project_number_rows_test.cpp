// The number rows of a project file keep their exact form: a blank or a minus
// sign, then the shortest text that reads back as the same double, fixed
// from 1e-5 up to 1e15 and in E-notation outside, whole numbers without a
// point. The fast way the writer takes for whole numbers must give the
// bytes the general conversion gives, for every kind of value.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "import/project_format.h"

namespace sorvan::project_records {
namespace {

// The row as the general shortest conversion writes it.
std::string GeneralForm(double v) {
  if (v == 0 || std::isnan(v)) return " 0";
  if (std::isinf(v)) return v > 0 ? " 1E+308" : "-1E+308";
  char buffer[400];
  const double a = std::fabs(v);
  const auto format = (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
  char* end = std::to_chars(buffer, buffer + sizeof buffer, v, format).ptr;
  std::string row(buffer, end);
  for (char& c : row)
    if (c == 'e') c = 'E';
  return v > 0 ? " " + row : row;
}

std::string Written(double v) {
  std::string row;
  AppendNumber(row, v);
  return row;
}

TEST(ProjectNumberRows, ChosenEdgeValuesKeepTheGeneralForm) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          7.0,
                          10.0,
                          1000.0,
                          21345.0,
                          -40000.0,
                          65536.0,
                          1e14,
                          999999999999999.0,
                          -999999999999999.0,
                          1e15,
                          1e15 + 2,
                          9007199254740992.0,
                          1e16,
                          1e22,
                          1e300,
                          0.5,
                          1.5,
                          -2.25,
                          0.1,
                          1e-5,
                          9.99e-6,
                          1e-300,
                          4.9e-324,
                          12345.678901234567,
                          0.30000000000000004,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double v : cases) EXPECT_EQ(Written(v), GeneralForm(v)) << v;
}

// Whole numbers of every size and sign, values a hair off whole ones, and
// counts divided by a time and multiplied back (rows of a save in counts per
// second), drawn at random.
TEST(ProjectNumberRows, RandomValuesOfEveryMagnitudeKeepTheGeneralForm) {
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<int> exponent(0, 52);
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t bits = random();
    const double whole = static_cast<double>(bits >> (11 + exponent(random)));
    const double sign = (bits & 1) != 0 ? -1.0 : 1.0;
    for (double v : {sign * whole, sign * std::nextafter(whole, 0.0), sign * std::nextafter(whole, 1e300),
                     sign * (whole / 0.3) * 0.3, sign * whole * 1e-7}) {
      ASSERT_EQ(Written(v), GeneralForm(v)) << v;
    }
  }
}

}  // namespace
}  // namespace sorvan::project_records
