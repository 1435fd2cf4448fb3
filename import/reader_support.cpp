/*
 * Reads spectrum values and header texts from the import file on channel 1, chooses the file to
 * read, and reports files that cannot be read or hold unusable numbers. OpenImportFile and
 * ReadImportFile erase earlier imported spectra and clear any noted unreadable file before
 * reading. A failure goes through RefuseImportFile, which reports it, closes the channel and sets
 * the read count to zero. NoteUnreadableImportFile records a system error that the next
 * ShowUnexpectedImportData reports and then clears. A live SourceReread names the source being
 * read again and records whether a message was shown for it.
 */
#include "import/reader_support.h"

#include "core/count_rate.h"
#include "core/file_dialogs.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/reference_files.h"
#include "core/store.h"
#include "import/text_reading.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan {

// DropFollowingLines skips this count, rounded half to even, minus one lines after each value; a
// count of 0 or 1 skips none.
double VamasVariableCount = 0;
std::string ExperimentComment;
std::string BlockTechnique;

namespace {

// Every read and close here uses this channel; OpenImportFile opens channel 1 literally, so the
// two must stay equal.
constexpr int kChannel = 1;

// Drops the lines that follow a value of a multi-variable block.
void DropFollowingLines() {
  // A count of 3 skips 2 lines after the value; the loop stops early at the end of the file.
  const long long extra = plat::RoundHalfEven(VamasVariableCount) - 1;
  for (long long j = 0; j < extra && !plat::AtEnd(kChannel); ++j) plat::ReadLine(kChannel);
}

// Sizes ImportedValues[k] for its header's point count; false when there is
// nothing to read.
bool PrepareValues(int k, int& n) {
  if (k < 1 || k > kMaxWindows) return false;
  n = ImportedHeader[HeaderIndexOfSpectrum(k)].PointCount;
  // A negative point count sizes the vector to zero and, like zero, returns false.
  ImportedValues[k].Resize(n < 0 ? 0 : n);
  return n >= 1;
}

}  // namespace

std::string ReadImportField() {
  G.LineBuffer = plat::ReadField(kChannel);
  return G.LineBuffer;
}

std::string ReadImportLine() {
  G.LineBuffer = plat::ReadLine(kChannel);
  return G.LineBuffer;
}

void SkipImportFields(int count) {
  for (int j = 0; j < count; ++j) ReadImportField();
}

void SkipImportLines(int count) {
  for (int j = 0; j < count; ++j) ReadImportLine();
}

int ReadImportedValues(int k, int* items) {
  if (items != nullptr) *items = 0;
  int n = 0;
  if (!PrepareValues(k, n)) return 0;
  int numbers = 0;
  for (int i = 1; i <= n; ++i) {
    // At the end of the file the loop stops, so `items` below n tells the caller the file was
    // short.
    if (plat::AtEnd(kChannel)) break;
    if (items != nullptr) ++*items;
    // Spectra 1 to 4 take a whole line per value, the others one field; a text that is not a
    // number is stored anyway but not counted.
    G.LineBuffer = k <= 4 ? plat::ReadLine(kChannel) : plat::ReadField(kChannel);
    if (BeginsWithNumber(G.LineBuffer)) ++numbers;
    ImportedValues[k][i] = ValueOfText(G.LineBuffer);
    DropFollowingLines();
  }
  return numbers;
}

void ClearImportedHeaderTexts(int h) {
  SpectrumHeaderRecord& header = ImportedHeader[h];
  header.ShortName.clear();
  header.Comment.clear();
  header.Date.clear();
  header.SourceInfo.clear();
}

void TidyImportedTexts() {
  auto tidy = [](std::string& s) {
    // Readers take their texts from decoded lines; a text cut from raw bytes
    // is made UTF-8 here, so that it draws as the file meant it.
    if (!plat::IsUtf8(s)) s = plat::ValidUtf8(s);
    for (const char ch : s) {
      const unsigned char c = static_cast<unsigned char>(ch);
      // The first control byte found sends the whole text through WithoutControlBytes once.
      if (c < 0x20 || c == 0x7F) {
        s = WithoutControlBytes(s);
        return;
      }
    }
  };
  for (int h = 1; h <= ImportedHeader.upper(); ++h) {
    SpectrumHeaderRecord& H = ImportedHeader[h];
    for (std::string* s : {&H.Name, &H.ShortName, &H.Comment, &H.Technique, &H.Date, &H.SourceInfo})
      tidy(*s);
  }
  for (int r = 1; r <= G.BlockNames.upper(); ++r) tidy(G.BlockNames[r]);
}

std::string ChooseImportFile(const std::vector<std::string>& filterPairs,
                             const std::string& defaultExtension, const std::string& startFolder,
                             bool updateImportFolder) {
  std::vector<std::string> pairs = filterPairs;
  pairs.push_back(G.CaptionTexts[14]);
  pairs.push_back("*.*");
  // The dialog's preset is the pattern of the first filter pair, or "*.*" when fewer than two
  // entries are given.
  const std::string preset = filterPairs.size() >= 2 ? filterPairs[1] : std::string("*.*");
  ChooseFileToOpen(pairs, preset, defaultExtension, startFolder, G.MessageTexts[93]);
  if (updateImportFolder && !G.FileDialogResult.empty())
    G.ImportFolder = FolderOfPath(G.FileDialogResult);
  return G.FileDialogResult;
}

namespace {
// The path noted as unreadable; ShowUnexpectedImportData names it and clears it.
std::string g_unreadableFile;
}  // namespace

// The system's error of the file noted, when it gave one.
std::string g_unreadableReason;
int g_unreadableCode = 0;
bool g_unreadableMissing = false;

void NoteUnreadableImportFile(const std::string& path) {
  g_unreadableFile = path;
  // A note made from a path alone has code 0, so it is reported as unexpected data naming that
  // file.
  g_unreadableCode = 0;
}

void NoteUnreadableImportFile(const plat::FileError& error) {
  NoteUnreadableImportFile(error.path());
  g_unreadableCode = error.code();
  g_unreadableMissing = error.missing();
  g_unreadableReason = error.what();
}

namespace {
std::string g_rereadPath;  // the source read again, "" when none is
bool g_rereadSaid = false;
}  // namespace

// The path and the said mark are module state, so only one reread can be tracked at a time; the
// destructor clears the path but leaves the mark.
SourceReread::SourceReread(const std::string& path) {
  g_rereadPath = path;
  g_rereadSaid = false;
}

SourceReread::~SourceReread() { g_rereadPath.clear(); }

bool SourceReread::Said() const { return g_rereadSaid; }

void ShowUnexpectedImportData(int w) {
  // A noted unreadable file is named first, else the source being reread; the system code comes
  // only from a noted file.
  const std::string named = g_unreadableFile.empty() ? g_rereadPath : g_unreadableFile;
  const int code = g_unreadableFile.empty() ? 0 : g_unreadableCode;
  g_unreadableFile.clear();
  g_unreadableCode = 0;
  if (!g_rereadPath.empty()) g_rereadSaid = true;
  // A system error gives the missing-file message or the not-opened message with the system's
  // reason, and the command is still set to the unexpected-data code.
  if (code != 0) {
    // Not the file's content: the reason the system gave.
    if (g_unreadableMissing) {
      ShowMessageNamingNoted(MessageFileMissing, w, named);
    } else {
      ShowFileNotOpenedMessage(named, g_unreadableReason);
    }
    G.CommandId = MessageUnexpectedData;
  } else if (named.empty())
    ShowMessageNoted(MessageUnexpectedData, w);
  else
    ShowMessageNamingNoted(MessageUnexpectedData, w, named);
}

void ShowRegionsLeftOut(int w, const std::vector<std::string>& regions, const std::string& path) {
  if (!g_rereadPath.empty()) g_rereadSaid = true;
  ShowRegionsNotReadMessage(w, regions, path);
}

void RefuseImportFile(int w) {
  ShowUnexpectedImportData(w);
  plat::Close(kChannel);
  G.SpectraReadCount = 0;
}

// One spectrum with an unusable header or count erases all imported spectra and refuses the whole
// file; true tells the caller to stop.
bool RefuseUnusableImportedNumbers(int w) {
  for (int k = 1; k <= kMaxWindows; ++k) {
    const CheckedVector<double>& values = ImportedValues[k];
    if (values.Upper() < 1) continue;
    const SpectrumHeaderRecord& h = ImportedHeader[HeaderIndexOfSpectrum(k)];
    const double f = CountsPerSecondDivisor(h);
    bool usable = UsableSpectrumHeader(h);
    for (long long i = 1; usable && i <= values.Upper(); ++i) usable = UsableCount(values[i], f);
    if (!usable) {
      EraseImportedSpectra();
      RefuseImportFile(w);
      return true;
    }
  }
  return false;
}

std::string ChooseReaderFile(int w, int code, const std::vector<std::string>& filterPairs,
                             const std::string& defaultExtension) {
  const int format = Win[w].ImportFormat;
  // `code` opens the dialog; `code + 1` reuses the last source path without asking; any other
  // format chooses nothing.
  if (format == code) {
    ChooseImportFile(filterPairs, defaultExtension, G.ImportFolder, true);
  } else if (format == code + 1) {
    G.FileDialogResult = G.SourceFilePath;
  } else {
    return std::string();
  }
  // A dialog left with its preset mask has chosen no file.
  if (G.FileDialogResult.find('*') != std::string::npos) return std::string();
  return G.FileDialogResult;
}

bool OpenImportFile(int w, const std::string& path) {
  EraseImportedSpectra();
  g_unreadableFile.clear();
  G.SourceFilePath = path;
  try {
    // On failure the system error is noted first so that RefuseImportFile names it.
    plat::OpenInput(1, path);
  } catch (const plat::FileError& e) {
    NoteUnreadableImportFile(e);
    RefuseImportFile(w);
    return false;
  }
  return true;
}

bool ReadImportFile(int w, const std::string& path, std::string& text) {
  EraseImportedSpectra();
  g_unreadableFile.clear();
  G.SourceFilePath = path;
  // When the text cannot be read, the file is refused with whatever was noted.
  if (ReadImportText(path, text)) return true;
  RefuseImportFile(w);
  return false;
}

void ReportPartialImport(int w) { ShowUnexpectedImportData(w); }

}  // namespace sorvan
