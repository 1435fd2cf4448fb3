// The number and text rows of a project file (see project_format.h).
#include "import/project_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_rules.h"
#include "platform/text.h"

namespace sorvan::project_records {

// ---------------------------------------------------------------------------
// Number texts

// A blank before a non-negative number, a minus sign before a negative one, a
// point as the decimal separator, whole numbers without a point. Every digit
// that the value needs to read back as the same double is written.
void AppendNumber(std::string& out, double v) {
  if (v == 0 || std::isnan(v)) {
    out += " 0";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? " 1E+308" : "-1E+308";
    return;
  }
  char buffer[400];
  char* begin = buffer;
  if (v > 0) *begin++ = ' ';
  const double a = std::fabs(v);
  // A whole number below 1e15 (counts, indices) is exact in a double, and no
  // shorter text reads back as it: the fixed form is its digits, written
  // here directly by the whole-number conversion.
  if (a < 1e15 && a == std::floor(a)) {
    if (v < 0) *begin++ = '-';
    char* end = std::to_chars(begin, buffer + sizeof buffer, static_cast<std::uint64_t>(a)).ptr;
    out.append(buffer, end);
    return;
  }
  const auto format = (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
  char* end = std::to_chars(begin, buffer + sizeof buffer, v, format).ptr;
  for (char* c = begin; c < end; ++c)
    if (*c == 'e') *c = 'E';
  out.append(buffer, end);
}

std::string Whole(long long v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

// A text value takes one line: line ends inside it would split the record.
std::string TextLine(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// The number of a number row: the first field of the line (up to a comma)
// by the program's text-to-number rule. The plain decimal numbers that a
// save writes are converted directly; anything else takes the general rule.
double NumberOfField(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  // A row that is one plain decimal (no comma, nothing after it), the most
  // of a project's rows.
  double v = 0;
  if (plat::ExactPlainDecimal(line.substr(i), v)) return v;
  const std::size_t comma = line.find(',');
  if (comma != std::string_view::npos) line = line.substr(0, comma);
  const char* begin = line.data() + i;
  const char* end = line.data() + line.size();
  const char* digit = begin < end && *begin == '-' ? begin + 1 : begin;
  if (digit < end && ((*digit >= '0' && *digit <= '9') || *digit == '.')) {
    const auto r = std::from_chars(begin, end, v);
    if (r.ec == std::errc() && r.ptr == end) return v;
  }
  return plat::TextToNumber(std::string(line));
}

double FiniteNumberOfField(std::string_view line) {
  const double v = NumberOfField(line);
  // A plain number needs no further look; a word or an exponent may hide
  // a number that is not finite.
  if (!std::isfinite(v)) throw Damaged{};
  for (const char c : line)
    if ((c < '0' || c > '9') && c != ' ' && c != '-' && c != '.') {
      if (BeginsWithNonFiniteNumber(std::string(line))) throw Damaged{};
      break;
    }
  return v;
}

}  // namespace sorvan::project_records
