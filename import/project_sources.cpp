// The names of a project's sources and their copies (see project_sources.h).
#include "import/project_sources.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model_codes.h"
#include "core/reference_files.h"
#include "import/inf.h"
#include "import/numbered_files.h"
#include "import/project_format.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan::project_records {

namespace {

// The longest file name, in bytes, that the file systems take.
constexpr std::size_t kLongestFileName = 255;

// `text` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutToCharacters(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

// The name with "_n" put before its last point ("x.vms" -> "x_2.vms"); n 1
// gives the name itself. A file name holds at most kLongestFileName bytes:
// a longer result has its part before the point cut, on a character's
// boundary, so that it fits with an extension of `extensionRoom` bytes (the
// longest of the names that take the suffix together, so that the files of
// a numbered set keep one stem); the extension stays.
std::string NameWithSuffix(const std::string& name, int n, std::size_t extensionRoom) {
  if (n <= 1) return name;
  const std::string suffix = "_" + std::to_string(n);
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) dot = name.size();
  const std::string extension = name.substr(dot);
  extensionRoom = std::max(extensionRoom, extension.size());
  // An extension that leaves no room for a stem is cut with the rest.
  if (extensionRoom + suffix.size() >= kLongestFileName)
    return CutToCharacters(name, kLongestFileName - suffix.size()) + suffix;
  return CutToCharacters(name.substr(0, dot), kLongestFileName - suffix.size() - extensionRoom) + suffix + extension;
}

// The name a source path gives its copy: the part after its last "\";
// empty when that is no plain file name (it holds a "/", a separator of this
// system, or is "." or "..").
std::string CopyNameOf(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return {};
  return name;
}

// The same for a source path read from a project file, which may come from
// someone else and hold any text: empty also when a folder of the path is
// "." or "..", as no saved project holds such a path ("..\x", "a\..\..\x").
std::string StoredCopyNameOf(const std::string& path) {
  const std::string folder = FolderOfPath(path);
  std::size_t start = 0;
  while (start <= folder.size()) {
    std::size_t end = folder.find_first_of("\\/", start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    if (part == "." || part == "..") return {};
    start = end + 1;
  }
  return CopyNameOf(path);
}

// The companion value file of a source: the file the INF reader takes its
// values from (the path ending in "ASC" in some letter case); "" when none
// exists.
std::string CompanionOf(const std::string& source) {
  if (source.size() < 3) return {};
  const std::string companion = InfCompanionPath(source);
  return companion != source && plat::FileExists(companion) ? companion : std::string();
}

// The files a window of `format` (a format code without the re-reading
// mark) reads from `source` in the copy folder: the source, an INF header's
// value file (no other format has one), or the whole numbered set that the
// source belongs to, as far as they exist (links followed, so that a link
// is found among them).
std::vector<std::string> FilesReadWith(const std::string& source, int format, SetWalks& walks) {
  std::vector<std::string> files{source};
  if (format == NumberedRegionFiles) {
    for (const std::string& member : walks.Members(walks.FirstOf(source)))
      if (member != source) files.push_back(member);
  } else if (format == InfAsc) {
    const std::string companion = CompanionOf(source);
    if (!companion.empty()) files.push_back(companion);
  }
  return files;
}

const std::vector<std::string>& SetWalks::Members(const std::string& first) {
  const auto known = members_.find(first);
  if (known != members_.end()) return known->second;
  return members_.emplace(first, NumberedSetFrom(first)).first->second;
}

const std::string& SetWalks::FirstOf(const std::string& path) {
  const auto known = first_.find(path);
  if (known != first_.end()) return known->second;
  return first_.emplace(path, FirstOfNumberedSet(path)).first->second;
}

plat::EntryKind SetWalks::KindOf(const std::string& path) {
  const auto known = kinds_.find(path);
  if (known != kinds_.end()) return known->second;
  return kinds_.emplace(path, plat::KindOfEntry(path)).first->second;
}

// The name a copy of a file called `name` takes: the name as the project
// file's line gives it back (a line break in a name would split the line, so
// the line holds a blank there: the copy takes the blank too).
std::string StorableCopyName(const std::string& name) {
  return plat::TextOfFileBytes(plat::FileBytesOfLine(TextLine(name)));
}

// The file before `path` in its numbered set ("x.3" -> "x.2"); "" for none.
std::string NumberedPredecessor(const std::string& path) {
  std::size_t digits = path.size();
  while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9') --digits;
  if (digits == path.size() || digits == 0 || path[digits - 1] != '.') return {};
  const long long n = std::atoll(path.substr(digits).c_str());
  if (n <= 1) return {};
  return path.substr(0, digits) + std::to_string(n - 1);
}

// The source a loaded window reads: in the copy folder beside the project
// file where that now lies; "" for a stored path that names no plain file
// (see StoredCopyNameOf). A copy folder unpacked from an archive made on
// Windows holds the name in its Windows-1252 bytes, as the project file's
// row does: the copy of that name is the one the row means.
std::string RepointedSource(const std::string& saved, const std::string& copyFolder) {
  const std::string name = StoredCopyNameOf(saved);
  if (name.empty()) return {};
  const std::string path = copyFolder + "\\" + name;
  const std::string bytes = plat::FileBytesOfLine(name);
  if (bytes != name && plat::KindOfEntry(path) == plat::EntryKind::None &&
      plat::KindOfEntry(copyFolder + "\\" + bytes) != plat::EntryKind::None)
    return copyFolder + "\\" + bytes;
  return path;
}

// The first file of the numbered set that `path` belongs to, as far as the
// copy folder holds it.
std::string FirstOfNumberedSet(const std::string& path) {
  std::string first = path;
  while (true) {
    // The file before is numbered with the width of this one (x.010 ->
    // x.009) or without leading zeros (x.10 -> x.9), whichever exists.
    const std::string unpadded = NumberedPredecessor(first);
    if (unpadded.empty()) return first;
    const std::string padded = NumberedFilePredecessor(first);
    if (plat::FileExists(padded)) {
      first = padded;
    } else if (plat::FileExists(unpadded)) {
      first = unpadded;
    } else {
      return first;
    }
  }
}

}  // namespace sorvan::project_records
