// The window texts page's entry fields read and written: texts, numbers,
// check boxes and tick counts, as every mode of the page takes them.
#include <string>

#include "core/model.h"
#include "core/number_text.h"
#include "dialogs/window_texts_internal.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"

namespace sorvan::window_texts {

std::string Num(double v) { return plat::NumberToText(v); }

std::string WithoutMnemonic(const std::string& text) {
  G.CaptionBuffer = text;
  StripMnemonic();
  return G.CaptionBuffer;
}

std::string Field(int k) { return plat::Text(kPage, kField, k); }
double FieldValue(int k) { return ReadPageNumber(kPage, kField, k); }
// Whether field k holds a number (after the decimal comma is taken as a
// point): a text such as "NaN" or "end" would otherwise read as 0.
bool FieldIsNumber(int k) {
  ReadNumberText(Field(k));
  const std::string t = plat::Trim(G.NumberText);
  std::size_t i = t.size() > 0 && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i < t.size() && t[i] == '.') ++i;
  return i < t.size() && t[i] >= '0' && t[i] <= '9';
}
bool Checked(const char* name) {
  return plat::ControlExists(kPage, name) && plat::Value(kPage, name) != 0;
}
// A check box's value, or `keep` when the page does not show that box.
Byte CheckOr(const char* name, Byte keep) {
  if (!plat::ControlExists(kPage, name)) return keep;
  return plat::Value(kPage, name) != 0 ? 1 : 0;
}

// A count typed into field k, whole: below 1 it is 1, above `cap` it is
// `cap`. The field shows the count kept whenever it differs from the one
// typed, so the page never shows a count that is not the one stored.
double TickCountField(int k, double cap) {
  const double typed = FieldValue(k);
  double v = typed >= 1 ? typed : 1;
  if (v > cap) v = cap;
  // Beyond 2^52 every double is whole already (and would not fit the
  // rounding's integer).
  if (v < 0x1p52) v = static_cast<double>(plat::RoundHalfEven(v));
  if (v != typed) plat::SetText(kPage, kField, k, plat::Trim(Num(v)));
  return v;
}

}  // namespace sorvan::window_texts
