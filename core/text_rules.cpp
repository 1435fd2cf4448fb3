/*
 * Scans texts read from files byte by byte: where a leading number ends, whether a text starts
 * with a number or with a non-finite one, and the text with its control bytes dropped.
 * LeadingNumberLength is the shared scanner; BeginsWithNonFiniteNumber uses its length to look for
 * a '#' straight after the number, and otherwise reads a sign and a word. No function reads past
 * the end of the text.
 */
#include "core/text_rules.h"

#include <cctype>

namespace sorvan {

std::size_t LeadingNumberLength(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto digit = [&](std::size_t j) { return j < n && std::isdigit(static_cast<unsigned char>(text[j])); };
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  // A sign or point with no digit ("+", "-.") is no number, so the result is 0, not the length of
  // the blanks and sign passed over.
  if (digits == 0) return 0;
  // The exponent, also after 'd' or 'D', counts only with at least one digit: "1.5e" gives 3 and
  // "2E+" gives 1.
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (digit(j)) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

bool BeginsWithNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  auto digit = [&](std::size_t j) { return j < text.size() && text[j] >= '0' && text[j] <= '9'; };
  if (digit(i)) return true;
  return i < text.size() && text[i] == '.' && digit(i + 1);
}

bool BeginsWithNonFiniteNumber(const std::string& text) {
  const std::size_t number = LeadingNumberLength(text);
  // For "-1.#IND" the rule stops at length 3, and text[3] is '#'.
  if (number > 0) return number < text.size() && text[number] == '#';
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string word;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
  // The word takes every letter that follows, so "info" does not match.
  return word == "nan" || word == "inf" || word == "infinity";
}

std::string WithoutControlBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes of 0x80 and above pass unchanged.
    if (c == '\t') out += ' ';
    else if (c >= 0x20 && c != 0x7F) out += ch;
  }
  return out;
}

}  // namespace sorvan
