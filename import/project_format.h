// The rows of a project file: its record versions and limits, the number and
// text rows a save writes (`Lines`) and the reading that checks them (`Rows`,
// which throws `Damaged` at the first row that does not fit).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/model.h"
#include "platform/file_replacement.h"
#include "platform/line_reader.h"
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
// A single spectrum that keeps more of its state: the rows of
// kTrialsVersion (the recipe and the trial count written always), then the
// global energy offset of the save, and the transmission function of a
// window that shows its fit (a mark, then the coefficients with their fix
// marks and the reference curve). Written only for a window that needs it,
// so older readers keep reading the others.
constexpr int kWindowStateVersion = 2009;
// A fitted single spectrum whose fit was made in another background state
// than the window has now (a background kept or subtracted after the fit):
// the rows of kWindowStateVersion, then the background state its fit was
// made in and, when the window's background is not the one fitted with the
// peaks but that fit was made with it or the background subtracted was
// built from its terms, the six terms. Written only for such a window, so
// older readers keep reading the others.
constexpr int kFitStateVersion = 2010;
// A single spectrum whose subtracted fitted background keeps the fit set-up
// it was built from (for a series to start from it): the rows of
// kFitStateVersion, its background state row holding the fit's state (the
// window's own when the fit was made in it, or when there is no fit), the
// six terms after it, then the set-up: line shape, peak mode, peak count,
// peak type, the peak table as the fit rows hold it and the six terms with
// their marks. Written only for such a window, so older readers keep
// reading the others.
constexpr int kRecipeSetupVersion = 2011;
constexpr int kMaxLabels = 100;
constexpr int kMaxEntries = 100;

void AppendNumber(std::string& out, double v);
std::string Whole(long long v);
std::string TextLine(const std::string& text);
double NumberOfField(std::string_view line);
// NumberOfField of a number row, which must not be written as a number that
// is not finite (BeginsWithNonFiniteNumber); throws Damaged otherwise.
double FiniteNumberOfField(std::string_view line);

// The same double, bit for bit.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The value a load holds for the file's number `fileValue`, where the load
// converts a number of the file into the display's unit by fromFile and the
// save writes a held value v as toFile(v): the value near the plain
// conversion that the save writes back as `fileValue`, so that a project
// loaded and saved again is the same file. Conversions between counts and
// counts per second or binding and kinetic energies are not exact both
// ways. A number that no neighbour of its conversion writes back exactly
// (never one this program wrote) is held as one that writes back as the
// plain conversion would; loaded again from that file, the same value
// comes back.
template <class FromFile, class ToFile>
double Settled(double fileValue, const FromFile& fromFile, const ToFile& toFile) {
  constexpr int kMostSteps = 4;
  auto near = [&](double target, double from, double& found) {
    found = from;
    if (toFile(from) == target) return true;
    double up = from, down = from;
    for (int step = 1; step <= kMostSteps; ++step) {
      up = std::nextafter(up, HUGE_VAL);
      down = std::nextafter(down, -HUGE_VAL);
      for (double candidate : {up, down})
        if (toFile(candidate) == target) {
          found = candidate;
          return true;
        }
    }
    found = from;
    return false;
  };
  const double plain = fromFile(fileValue);
  double held = plain;
  if (!std::isfinite(plain) || near(fileValue, plain, held)) return held;
  const double written = toFile(plain);
  return near(written, fromFile(written), held) ? held : plain;
}
// Element (r, c) of a matrix; 0 outside it.
template <class Matrix>
double Cell(const Matrix& m, long long r, long long c) {
  if (r < 0 || c < 0 || r > m.RowUpper() || c > m.ColUpper()) return 0;
  return m(r, c);
}

// A row that does not fit its record: the file is damaged (message 3).
struct Damaged {};

// The rows of the project file, handed to the file as they are made (the
// file of a hundred long spectra is never held whole). Text rows take the
// file form of their line (Windows-1252 where it reads back unchanged, else
// UTF-8); number rows are ASCII.
class Lines {
 public:
  explicit Lines(plat::FileBuffer& file) : file_(file), bytes_(file.Bytes()) {}
  void Text(const std::string& t) { file_.Line(TextLine(t)); }
  void Num(double v) {
    AppendNumber(bytes_, v);
    bytes_ += "\r\n";
    file_.Flush();
  }
  void Int(long long v) {
    bytes_ += Whole(v);
    bytes_ += "\r\n";
    file_.Flush();
  }
  // A number row with a second field, `mark` (0 or 1), after a comma.
  void MarkedNum(double v, int mark) {
    AppendNumber(bytes_, v);
    bytes_ += mark != 0 ? ",1\r\n" : ",0\r\n";
    file_.Flush();
  }

 private:
  plat::FileBuffer& file_;
  std::string& bytes_;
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
  // A number row; one written as a number that is not finite ("NaN",
  // "inf", "1.#INF") damages the file.
  double Num() { return FiniteNumberOfField(Line()); }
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
