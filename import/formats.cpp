/*
 * Gathers every import format's row into one table, in menu order, and answers lookups on it by
 * format code, by menu command and by the depth-profile mode the store holds. Running a reader
 * always goes through RunReaderOf, which follows the reader with the checking of unusable numbers
 * and the tidying of texts. ReadSourceAgain builds on both: it prepares, runs the reader without a
 * command, then reads the chosen regions of a depth profile again.
 */
#include "import/formats.h"

#include <algorithm>
#include <string>

#include "core/model.h"
#include "core/model_codes.h"
#include "import/reader_support.h"
#include "platform/text.h"

namespace sorvan {

// The rows, each defined in its reader's file.
extern const ImportFormatInfo kEclipseTapFormat, kTapBlocksFormat;                      // tap.cpp
extern const ImportFormatInfo kPrefixedTextFormat;                                     // prefixed_text.cpp
extern const ImportFormatInfo kKeywordTextFormat;                                      // keyword_text.cpp
extern const ImportFormatInfo kInfAscFormat;                                           // inf.cpp
extern const ImportFormatInfo kNumberedFilesFormat;                                    // numbered_files.cpp
extern const ImportFormatInfo kVamasFormat;                                            // vamas.cpp
extern const ImportFormatInfo kNplFormat, kPcfFormat;                                  // npl_pcf.cpp
extern const ImportFormatInfo kSpxExperimentFormat;                                    // spx.cpp
extern const ImportFormatInfo kTwoColumnBindingFormat, kTwoColumnBindingReversedFormat,
    kTwoColumnKineticReversedFormat, kTwoColumnKineticFormat;                          // two_column.cpp
extern const ImportFormatInfo kTransmissionFunctionFormat;                             // transmission_files.cpp

namespace {

// In the order of the items of File > Import; the Transmission menu's last.
const ImportFormatInfo* const kFormats[] = {
    &kEclipseTapFormat,
    &kTapBlocksFormat,
    &kPrefixedTextFormat,
    &kKeywordTextFormat,
    &kInfAscFormat,
    &kNumberedFilesFormat,
    &kVamasFormat,
    &kNplFormat,
    &kSpxExperimentFormat,
    &kPcfFormat,
    &kTwoColumnBindingFormat,
    &kTwoColumnBindingReversedFormat,
    &kTwoColumnKineticReversedFormat,
    &kTwoColumnKineticFormat,
    &kTransmissionFunctionFormat,
};

}  // namespace

std::span<const ImportFormatInfo* const> ImportFormats() { return kFormats; }

// The code goes through FormatOfCode before the comparison, so a re-reading mark (odd) finds the
// same row as its even format code.
const ImportFormatInfo* FindImportFormat(int code) {
  for (const ImportFormatInfo* f : kFormats)
    if (f->code == FormatOfCode(code)) return f;
  return nullptr;
}

int HighestImportFormatValue() {
  int highest = 0;
  // Each row counts as its code plus one, its re-reading mark; for example, a highest code of 28
  // gives 29.
  for (const ImportFormatInfo* f : kFormats) highest = std::max(highest, f->code + 1);
  return highest;
}

const ImportFormatInfo* FindImportCommand(int command) {
  for (const ImportFormatInfo* f : kFormats)
    if (f->command == command) return f;
  return nullptr;
}

const ImportFormatInfo* DepthProfileFormatRead() {
  for (const ImportFormatInfo* f : kFormats)
    if (f->depthProfileMode != nullptr && G.ImportMode == f->depthProfileMode) return f;
  return nullptr;
}

namespace {

// Runs format f's reader and tidies what it read; false when f has none.
bool RunReaderOf(const ImportFormatInfo* f, int w, int command) {
  if (f == nullptr || f->reader == nullptr) return false;
  // The cleanup calls run only after a reader was called, and in this order: the numbers are
  // refused before the texts are tidied.
  f->reader(w, command);
  RefuseUnusableImportedNumbers(w);
  TidyImportedTexts();
  return true;
}

}  // namespace

bool RunImportReader(int code, int w, int command) { return RunReaderOf(FindImportFormat(code), w, command); }

void DecodeBlockList(const std::string& list, int count) {
  // The loop stops at the array's upper bound even when count asks for more blocks.
  const int most = static_cast<int>(G.ChosenDepthBlocks.upper());
  for (int k = 1; k <= count && k <= most; ++k) {
    // For k = 1, the cell is the two characters at indexes 1 and 2; for k = 2, those at 3 and 4.
    const std::size_t start = static_cast<std::size_t>(2 * k - 1);  // character 2k, from 1
    // A cell past the end of the list is read as the empty text.
    const std::string cell = start < list.size() ? list.substr(start, 2) : std::string();
    G.ChosenDepthBlocks[k] = static_cast<Int16>(plat::RoundHalfEven(plat::TextToNumber(cell)));
  }
}

bool ReadSourceAgain(int code, int w) {
  const ImportFormatInfo* f = FindImportFormat(code);
  // Preparation runs only for a format that has a reader, and always before the reader.
  if (f != nullptr && f->reader != nullptr && f->prepareReread != nullptr) f->prepareReread(w);
  if (!RunReaderOf(f, w, 0)) return false;
  // A depth profile: the reader has collected its regions; the window's own
  // choice of regions (ChosenBlockList) is read again.
  if (const ImportFormatInfo* profile = DepthProfileFormatRead()) {
    // BlockCount is set before the block list is decoded and the regions are read, because both
    // use it.
    G.BlockCount = static_cast<Int16>(profile->depthProfileRegions());
    DecodeBlockList(G.ChosenBlockList, G.BlockCount);
    profile->readDepthProfileRegions(w);
  }
  return true;
}

}  // namespace sorvan
