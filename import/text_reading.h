// Reading the text import formats from a file held in memory: items (fields
// that end at a comma or at the end of the line) and whole lines, read the
// way input channel 1 reads them, with the end of the file reported as a
// problem of the file rather than a read past it; numbers, and the file's
// bytes. The tap, prefixed-text, NPL, PCF, SPX and two-column readers take
// their file dialog or re-read path from `ChooseReaderFile`
// (import/reader_support.h); the others choose their file themselves.
#pragma once
// The leading-number rule and the control-byte clean-up every reader uses.
#include "core/text_rules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan {

// Thrown by TextItems when the file ends before an item the format needs.
struct FileEnded {
  std::string what;
};

class TextItems {
 public:
  explicit TextItems(std::string_view text) : text_(text) {}
  // True when nothing remains to be read.
  bool AtEnd() const { return pos_ >= text_.size() && !trailingEmptyField_; }
  // The text up to the next comma or the end of the line; the comma or the
  // line end is consumed. An empty line gives one empty item.
  std::string Item(const char* what = "an item");
  // The rest of the current line, without its line end.
  std::string Line(const char* what = "a line");
  // Item(), or a whole line for the value readers' spectra 1 to 4.
  std::string ValueItem(int spectrum, const char* what = "a value");

 private:
  // False for the empty item a comma at the very end of the text leaves,
  // which it takes; throws FileEnded when nothing else is left to read.
  bool BeginRead(const char* what);
  std::string_view text_;
  std::size_t pos_ = 0;
  bool trailingEmptyField_ = false;
};

// A number of the file written as text, a header field (an energy, the
// step, a time, a count) or a value of a spectrum: the leading number, or
// not a number when the text writes one that is not finite ("NaN", "inf",
// "1.#INF"; BeginsWithNonFiniteNumber), which the leading-number rule would
// read as 0 or 1. The import then refuses the file
// (RefuseUnusableImportedNumbers) rather than take such a field or value as
// 0: a step of 0 would put every point at one energy.
double ValueOfText(const std::string& text);
// The same for the characters start..start+count-1 (1-based, clipped) of
// `text`.
double NumberInColumns(const std::string& text, long long start, long long count);
// True when the text begins with a number, finite or not (BeginsWithNumber,
// BeginsWithNonFiniteNumber): a field that holds one, which ValueOfText
// reads, rather than text where a number should stand.
bool BeginsWithAnyNumber(const std::string& text);

// Rounds to a multiple of 1/scale, halves upward: Int(x * scale + 0.5 + e) / scale,
// where the allowance e = 1e-9 * max(1, |x * scale|) takes a half written in
// decimal, a hair below the half in binary, upward as well.
double RoundUpwardTo(double value, double scale);

// Reads the whole file; false when it cannot be read, which is noted for
// the refusal's message (NoteUnreadableImportFile).
bool ReadImportText(const std::string& path, std::string& text);


}  // namespace sorvan
