// The former routine of NumberTextInWidth (core/number_text.h), kept as the
// reference of the texts the program writes into fixed-width fields: it
// tried 15 significant digits, then rounded the number to 14, 13, ... 1
// digits with printf, read each rounding back with strtod and wrote it in
// the program's number form, and took the first text that fit; failing
// that, the exponent form with as many digits as fit.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text.h"

namespace testsupport {

inline std::string TrialNumberTextInWidth(double value, int width) {
  std::string text = plat::NumberToText(value);
  if (static_cast<int>(text.size()) <= width || !std::isfinite(value)) return text;
  char buf[64];
  for (int digits = 14; digits >= 1; --digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    const double rounded = std::strtod(buf, nullptr);
    text = plat::NumberToText(rounded);
    if (static_cast<int>(text.size()) <= width) return text;
  }
  for (int digits = width; digits >= 1; --digits) {
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(value));
    std::string s(buf);
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    const int exp = std::atoi(s.c_str() + e + 1);
    std::snprintf(buf, sizeof buf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    text = (value < 0 ? "-" : " ") + mantissa + buf;
    if (static_cast<int>(text.size()) <= width) return text;
  }
  return text;
}

}  // namespace testsupport
