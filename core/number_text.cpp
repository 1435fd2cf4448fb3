// Decimal-sign and mnemonic routines. Only the first occurrence changes:
// "1,5" becomes "1.5", a text with two commas keeps its second one.
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/model.h"
#include "platform/text.h"

namespace sorvan {
namespace {

// Replaces the first `from` by `to`, or removes it when `to` is 0.
void ReplaceFirst(std::string& text, char from, char to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return;
  if (to == 0)
    text.erase(at, 1);
  else
    text[at] = to;
}

}  // namespace

void NormaliseNumberInput() { ReplaceFirst(G.NumberText, ',', '.'); }

void StripMnemonic() { ReplaceFirst(G.CaptionBuffer, '&', 0); }

void StripActionMnemonic() { ReplaceFirst(G.ActionTextBuffer, '&', 0); }

namespace {

// A positive number as its significant digits (the last one not 0) and its
// decimal exponent: d1.d2...dn times 10 to the exponent.
struct Decimal {
  char digits[40];
  int count = 0;
  int exponent = 0;
};

// How many significant digits a rounding keeps, and its exponent.
struct Shape {
  int count = 0;
  int exponent = 0;
};

// The exponent of to_chars' scientific text, from its "e" to `end`.
int ExponentOf(const char* e, const char* end) {
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  return exponent;
}

// |value| rounded to `n` significant digits, as printf's "%.*e" rounds it
// (to the nearest, a tie to the even digit).
Decimal RoundedExactly(double magnitude, int n) {
  char text[400];
  const auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, n - 1);
  Decimal q;
  const char* c = text;
  for (; c < r.ptr && *c != 'e'; ++c)
    if (*c != '.') q.digits[q.count++] = *c;
  q.exponent = ExponentOf(c, r.ptr);
  while (q.count > 1 && q.digits[q.count - 1] == '0') --q.count;
  return q;
}

constexpr int kHeld = 17;

// The 17 significant digits of a positive number, each shorter rounding
// taken from them. A rounding whose dropped digits are exactly a half (5 and
// then zeros) is taken from the number itself: its 17 digits were rounded
// already and do not tell on which side of the half the number lies.
class Roundings {
 public:
  explicit Roundings(double magnitude) : magnitude_(magnitude) {
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kHeld - 1);
    digits_[0] = text[0];
    std::memcpy(digits_ + 1, text + 2, kHeld - 1);
    exponent_ = ExponentOf(text + 1 + kHeld, r.ptr);
    // For each n: the digits kept when the 17 are cut to n without rounding
    // up (up to the last one not 0), and when rounded up (up to the last one
    // not 9, which grows by one); whether the digits after n are all 0.
    int lastNotZero = 0, lastNotNine = -1;
    for (int n = 1; n <= kHeld; ++n) {
      if (digits_[n - 1] != '0') lastNotZero = n;
      if (digits_[n - 1] != '9') lastNotNine = n - 1;
      keptDown_[n] = std::max(lastNotZero, 1);
      lastNotNine_[n] = lastNotNine;
    }
    zerosAfter_[kHeld] = true;
    for (int n = kHeld - 1; n >= 0; --n) zerosAfter_[n] = zerosAfter_[n + 1] && digits_[n] == '0';
    // The number's own exponent, which rounding to 17 digits can raise by
    // one (a number just below a power of ten).
    ownExponent_ = exponent_;
    if (digits_[0] == '1' && zerosAfter_[1]) ownExponent_ = RoundedExactly(magnitude, 30).exponent;
  }

  int OwnExponent() const { return ownExponent_; }

  Shape ShapeOf(int n) const {
    if (n >= kHeld || Half(n)) {
      const Decimal q = RoundedExactly(magnitude_, n);
      return {q.count, q.exponent};
    }
    if (digits_[n] < '5') return {keptDown_[n], exponent_};
    const int k = lastNotNine_[n];
    return k < 0 ? Shape{1, exponent_ + 1} : Shape{k + 1, exponent_};
  }

  Decimal To(int n) const {
    if (n >= kHeld || Half(n)) return RoundedExactly(magnitude_, n);
    const Shape shape = ShapeOf(n);
    Decimal q;
    q.count = shape.count;
    q.exponent = shape.exponent;
    std::memcpy(q.digits, digits_, kHeld);
    if (digits_[n] >= '5') {
      if (shape.exponent != exponent_) {
        q.digits[0] = '1';
      } else {
        ++q.digits[shape.count - 1];
      }
    }
    return q;
  }

 private:
  bool Half(int n) const { return digits_[n] == '5' && zerosAfter_[n + 1]; }

  double magnitude_;
  char digits_[kHeld];
  int exponent_ = 0;
  int ownExponent_ = 0;
  int keptDown_[kHeld + 1] = {};
  int lastNotNine_[kHeld + 1] = {};
  bool zerosAfter_[kHeld + 1] = {};
};

// The program's number form (plat::NumberToText) shows a magnitude from
// 1e-4 up to below 1e15 plainly and any other with an exponent.
bool ShownWithExponent(int exponent) { return exponent >= 15 || exponent <= -5; }

int Length(Shape q, bool withExponent) {
  if (withExponent) {
    const int e = std::abs(q.exponent);
    return 1 + q.count + (q.count > 1 ? 1 : 0) + 2 + (e >= 100 ? 3 : 2);
  }
  if (q.exponent >= 0) return 1 + std::max(q.exponent + 1, q.count) + (q.count > q.exponent + 1 ? 1 : 0);
  return 1 + 2 + (-q.exponent - 1) + q.count;
}

std::string Text(const Decimal& q, bool negative, bool withExponent) {
  char t[400];
  char* c = t;
  *c++ = negative ? '-' : ' ';
  if (withExponent) {
    *c++ = q.digits[0];
    if (q.count > 1) *c++ = '.';
    for (int k = 1; k < q.count; ++k) *c++ = q.digits[k];
    // At least two digits of the exponent: "E+05", "E-310".
    const int e = std::abs(q.exponent);
    *c++ = 'E';
    *c++ = q.exponent < 0 ? '-' : '+';
    if (e >= 100) *c++ = static_cast<char>('0' + e / 100);
    *c++ = static_cast<char>('0' + e / 10 % 10);
    *c++ = static_cast<char>('0' + e % 10);
  } else if (q.exponent >= 0) {
    const int whole = q.exponent + 1;
    for (int k = 0; k < whole; ++k) *c++ = k < q.count ? q.digits[k] : '0';
    if (q.count > whole) *c++ = '.';
    for (int k = whole; k < q.count; ++k) *c++ = q.digits[k];
  } else {
    *c++ = '0';
    *c++ = '.';
    for (int k = q.exponent + 1; k < 0; ++k) *c++ = '0';
    for (int k = 0; k < q.count; ++k) *c++ = q.digits[k];
  }
  return std::string(t, c);
}

}  // namespace

// The first of these texts that fits: the number in the program's form
// (15 significant digits); then rounded to 14, 13, ... 1 significant
// digits, each in the program's form of the rounded number; then in the
// exponent form with as many digits as fit. Each is found from the digits
// of the number, without printing and reading back the roundings.
std::string NumberTextInWidth(double value, int width) {
  if (!std::isfinite(value) || value == 0) {
    std::string text = plat::NumberToText(value);
    return static_cast<int>(text.size()) <= width || value != 0 ? text : std::string(" 0E+00");
  }
  const bool negative = value < 0;
  const Roundings digits(std::fabs(value));
  const bool ownForm = ShownWithExponent(digits.OwnExponent());
  if (Length(digits.ShapeOf(15), ownForm) <= width) return Text(digits.To(15), negative, ownForm);
  for (int n = 14; n >= 1; --n) {
    const Shape shape = digits.ShapeOf(n);
    // A rounding below the smallest normal double was read back by the
    // program as the nearest double there, whose digits it showed.
    if (shape.exponent <= -308) {
      const Decimal q = digits.To(n);
      const std::string shown = Text(q, false, true);
      const double read = std::strtod(shown.c_str() + 1, nullptr);
      if (read == 0) {
        if (width >= 2) return " 0";
        continue;
      }
      const Roundings back(read);
      if (Length(back.ShapeOf(15), true) <= width) return Text(back.To(15), negative, true);
      continue;
    }
    const bool withExponent = ShownWithExponent(shape.exponent);
    if (Length(shape, withExponent) <= width) return Text(digits.To(n), negative, withExponent);
  }
  // Too wide even with one digit: the exponent form, as many digits as fit.
  for (int n = width; n > 1; --n)
    if (Length(digits.ShapeOf(n), true) <= width) return Text(digits.To(n), negative, true);
  return Text(digits.To(1), negative, true);
}

}  // namespace sorvan
