// The rows of a project file: its record versions and limits, the number and
// text rows a save writes (`Lines`) and the reading that checks them (`Rows`,
// which throws `Damaged` at the first row that does not fit).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan::project_records {

constexpr int kVersion = 2006;
// A single spectrum whose background recipe follows its rows (for a series
// to repeat); the rest of its record is that of kVersion. A window without
// a recipe is written as before, so older readers keep reading it.
constexpr int kRecipeVersion = 2007;
// A fitted single spectrum: its background recipe (kind 0 when it has none)
// and then the trial count of its fit, as its caption shows it, follow its
// rows. A window without a fit is written as before.
constexpr int kTrialsVersion = 2008;
constexpr int kMaxLabels = 100;
constexpr int kMaxEntries = 100;

void AppendNumber(std::string& out, double v);
std::string Whole(long long v);
std::string TextLine(const std::string& text);
double NumberOfField(std::string_view line);
double Cell(const CheckedMatrix<double>& m, long long r, long long c);

// A row that does not fit its record: the file is damaged (message 3).
struct Damaged {};

// The bytes of the project file, built up line by line. Text rows take the
// file form of their line (Windows-1252 where it reads back unchanged, else
// UTF-8); number rows are ASCII.
class Lines {
 public:
  void Text(const std::string& t) {
    text_ += plat::FileBytesOfLine(TextLine(t));
    text_ += "\r\n";
  }
  void Num(double v) {
    AppendNumber(text_, v);
    text_ += "\r\n";
  }
  void Int(long long v) {
    text_ += Whole(v);
    text_ += "\r\n";
  }
  const std::string& Bytes() const { return text_; }

 private:
  std::string text_;
};

// The rows of a project file, one line each.
class Rows {
 public:
  explicit Rows(plat::LineReader& file) : file_(file) {}
  std::string_view Line() {
    std::string_view line;
    if (!file_.Next(line)) throw Damaged{};
    return line;
  }
  // A text row as a program text: UTF-8 as it is, any other line as Windows-1252.
  std::string Text() { return plat::TextOfFileBytes(Line()); }
  double Num() { return NumberOfField(Line()); }
  long long Int() {
    const double v = Num();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw Damaged{};
    return plat::RoundHalfEven(v);
  }
  // A whole number that must lie in lo..hi.
  long long Int(long long lo, long long hi) {
    const long long v = Int();
    if (v < lo || v > hi) throw Damaged{};
    return v;
  }
  // Passes over `count` rows whose contents the first reading does not need.
  void Skip(long long count) {
    if (count > 0 && !file_.Skip(static_cast<std::uint64_t>(count))) throw Damaged{};
  }
  std::uint64_t Offset() const { return file_.Offset(); }
  bool AtEnd() { return file_.AtEnd(); }

 private:
  plat::LineReader& file_;
};

}  // namespace sorvan::project_records
