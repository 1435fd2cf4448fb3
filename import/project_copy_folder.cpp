// The copy folder of a project on the disk (see project_copy_folder.h).
#include "import/project_copy_folder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/reference_files.h"
#include "import/numbered_files.h"
#include "import/project_file.h"
#include "import/project.h"
#include "import/project_format.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/line_reader.h"

namespace sorvan::project_records {

// Whether a file of the copy folder can be named by the project file as it
// is: its name reads back unchanged from the project file's line, and is
// not one a save takes for its own (a temporary file's form, the list of
// the copies saves wrote), which a later save would remove or could not
// hold.
bool StorableAsItIs(const std::string& name) {
  return StorableCopyName(name) == name && !plat::HasTemporaryForm(name) &&
         plat::LowerCase(name) != plat::LowerCase(kSavedCopies);
}

namespace {

// The files a save copies for window w: those a load reads with its source,
// but the rest of a numbered set from the file it was chosen by.
std::vector<std::string> SourceGroup(const WindowRecord& win) {
  const std::string& source = win.SourcePath;
  const int format = FormatOfCode(win.ImportFormat);
  if (format != NumberedRegionFiles) return FilesReadWith(source, format);
  std::vector<std::string> group{source};
  if (!win.SourceDialogName.empty())
    for (const std::string& member : NumberedSetFrom(win.SourceDialogName))
      if (member != source) group.push_back(member);
  return group;
}

}  // namespace

}  // namespace sorvan::project_records

namespace sorvan::project_records {

// Plans the copy of window w's source (with its companion, or the rest of a
// numbered set). False when the window has no source file to copy: a
// source that went away keeps a name in the copy folder, which the project
// file names (a load then finds it missing and says so), and the window its
// path.
bool PlanSource(int w, CopyPlan& plan, NewSource& result) {
  const WindowRecord& win = Win[w];
  const std::string& source = win.SourcePath;
  if (CopyNameOf(source).empty()) return false;
  if (!plat::FileExists(source)) {
    result.path = plan.Reserve(source);
    return false;
  }
  const std::vector<std::string> group = SourceGroup(win);
  const std::vector<std::string> targets = plan.Place(group);
  result.copied = true;
  result.path = targets[0];
  result.dialogName = win.SourceDialogName;
  if (FormatOfCode(win.ImportFormat) == NumberedRegionFiles) {
    const auto at = std::find(group.begin(), group.end(), win.SourceDialogName);
    if (at != group.end()) result.dialogName = targets[static_cast<std::size_t>(at - group.begin())];
  }
  return true;
}

// A link among the files the save of window w would take ("" when none): a
// value file or further set file that is a link (the user chose the source,
// not what lies beside it, which may lead to a private file elsewhere), or
// any of them that is a link in the copy folder, which the project file
// would name, or in the copy folder of a project opened or saved before
// (its files are copies; a link put in the place of one, or of the folder
// itself, was not chosen by the user).
std::string LinkASaveWouldTake(int w, const std::string& copyFolder) {
  const WindowRecord& win = Win[w];
  if (win.WindowKind != SingleSpectrum || CopyNameOf(win.SourcePath).empty()) return {};
  for (const std::string& file : SourceGroup(win)) {
    const std::string folder = FolderOfPath(file);
    const bool copies = folder == copyFolder || plat::ReadsWithoutLinksIn(folder);
    if (copies && plat::KindOfEntry(folder) == plat::EntryKind::Link) return folder;
    if ((file != win.SourcePath || copies) && plat::KindOfEntry(file) == plat::EntryKind::Link) return file;
  }
  return {};
}

// ---------------------------------------------------------------------------
// The copy folder on the disk

// A copy folder must be a plain folder, or not be there yet. A link (to a
// folder elsewhere, to a file, to nothing) or anything else in its place is
// refused: nothing is read through it and nothing written into it.
bool CopyFolderUsable(const std::string& copyFolder) {
  const plat::EntryKind kind = plat::KindOfEntry(copyFolder);
  return kind == plat::EntryKind::None || kind == plat::EntryKind::Folder;
}

// Message 3 naming a copy folder that is not a plain folder.
void ShowCopyFolderRefused(const std::string& copyFolder) {
  ShowMessageNamingNoted(MessageUnexpectedData, G.CurrentWindow, copyFolder);
}

// The names of the files in the copy folder that the project file at `path`
// uses: each single spectrum's source with its companion and the rest of its
// numbered set (none when there is no file yet). False when the file cannot
// be read as a project: what it uses is then not known.
bool CopiesNamedBy(const std::string& path, const std::string& copyFolder, std::set<std::string>& names) {
  if (plat::KindOfEntry(path) == plat::EntryKind::None) return true;
  std::vector<WindowEntry> windows;
  try {
    plat::LineReader file(path);
    windows = ReadProjectFile(file);
  } catch (const Damaged&) {
    return false;
  } catch (const plat::FileError&) {
    return false;
  }
  for (const WindowEntry& e : windows) {
    if (e.kind != SingleSpectrum) continue;
    const std::string source = RepointedSource(e.single.sourcePath, copyFolder);
    if (source.empty()) continue;
    for (const std::string& file : FilesReadWith(source, FormatOfCode(e.single.importFormat)))
      if (FolderOfPath(file) == copyFolder) names.insert(FileNameOfPath(file));
  }
  return true;
}

namespace {

// The first line of the list: the copy folder's place on the disk, in the
// list's form.
std::string FolderMark(const std::string& copyFolder) {
  const plat::FileIdentity folder = plat::IdentityOfFile(copyFolder);
  return "@copies " + std::to_string(folder.device) + " " + std::to_string(folder.inode);
}

std::string ListPath(const std::string& copyFolder) { return copyFolder + "\\" + kSavedCopies; }

}  // namespace

SavedCopies ReadSavedCopies(const std::string& copyFolder) {
  SavedCopies list;
  const std::string record = ListPath(copyFolder);
  const plat::EntryKind kind = plat::KindOfEntry(record);
  if (kind == plat::EntryKind::None || kind == plat::EntryKind::Link) return list;
  if (kind != plat::EntryKind::File) {
    list.writable = false;
    return list;
  }
  // Only its size is looked at when it is larger than a save writes.
  std::string text;
  try {
    if (plat::IdentityOfFile(record).size > kMaxSavedCopiesBytes) throw plat::FileError("too large", record);
    text = plat::ReadWholeFile(record);
  } catch (const plat::FileError&) {
    list.known = false;
    return list;
  }
  if (text.size() > kMaxSavedCopiesBytes) {
    list.known = false;
    return list;
  }
  bool marked = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    if (!marked) {
      if (line != FolderMark(copyFolder)) return list;
      marked = true;
      continue;
    }
    const auto blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string name = line.substr(blank + 1);
    const std::uint64_t number = std::strtoull(line.substr(0, blank).c_str(), nullptr, 10);
    if (number != 0 && StorableAsItIs(name)) list.copies[name] = number;
  }
  return list;
}

std::vector<std::string> SavedCopiesLines(const std::string& copyFolder,
                                          const std::map<std::string, std::uint64_t>& copies) {
  std::vector<std::string> lines{FolderMark(copyFolder)};
  std::uint64_t bytes = lines[0].size() + 2;
  for (const auto& [name, number] : copies) {
    std::string line = std::to_string(number) + " " + name;
    bytes += line.size() + 2;
    if (bytes > kMaxSavedCopiesBytes) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool WriteSavedCopies(const std::string& copyFolder, const std::map<std::string, std::uint64_t>& copies) {
  const std::string record = ListPath(copyFolder);
  if (copies.empty()) return plat::KindOfEntry(record) == plat::EntryKind::None || plat::RemoveFile(record);
  try {
    plat::ReplaceFileWithLines(record, SavedCopiesLines(copyFolder, copies));
  } catch (const plat::FileError&) {
    return false;
  }
  return true;
}

bool OtherProjectFileShares(const std::string& path, const std::string& copyFolder) {
  const std::string folder = FolderOfPath(path);
  const std::string name = FileNameOfPath(path);
  for (const std::string& entry : plat::FolderEntries(folder.empty() ? "." : folder)) {
    if (entry == name || plat::HasTemporaryForm(entry)) continue;
    const std::string other = folder.empty() ? entry : folder + "\\" + entry;
    if (ProjectNameUsable(other) && ProjectCopyFolder(other) == copyFolder &&
        plat::KindOfEntry(other) != plat::EntryKind::Folder)
      return true;
  }
  return false;
}

std::map<std::string, std::uint64_t> RemoveUnusedCopies(const std::string& copyFolder,
                                                        const std::map<std::string, std::uint64_t>& listed,
                                                        const std::set<std::string>& used) {
  std::map<std::string, std::uint64_t> left;
  bool removed = false;
  for (const auto& [name, number] : listed) {
    const std::string copy = copyFolder + "\\" + name;
    const std::uint64_t there = plat::PlainFileNumber(copy);
    // A name no longer there, or taken by anything else (a file of the
    // user's, a link), is not a save's copy any more.
    if (there != number) continue;
    if (used.count(name) != 0) {
      left.emplace(name, number);
      continue;
    }
    const plat::Removal removal = plat::RemoveFileNoneReads(copy, number);
    if (removal == plat::Removal::Kept) left.emplace(name, number);
    removed = removed || removal == plat::Removal::Removed;
  }
  if (removed) {
    try {
      plat::SyncFolder(copyFolder);
    } catch (const plat::FileError&) {
      // Removed, if not yet for certain on the disk: nothing names them.
    }
  }
  return left;
}

// Removes files of the copy folder by name (links as links, never a folder)
// and makes the removals durable. A removal that fails leaves the file.
void RemoveCopies(const std::string& copyFolder, const std::set<std::string>& names) {
  if (names.empty()) return;
  for (const std::string& name : names) plat::RemoveFile(copyFolder + "\\" + name);
  try {
    plat::SyncFolder(copyFolder);
  } catch (const plat::FileError&) {
    // Removed, if not yet for certain on the disk: nothing names them.
  }
}

// What a save that was killed left in the copy folder and beside the project
// file: its temporary files, but for any the project file (`named`, when
// known) uses, whatever its name looks like. The copies it put in place are
// listed (kSavedCopies) and go as unused ones do.
void RemoveWhatAKilledSaveLeft(const std::string& path, const std::string& copyFolder,
                               const std::set<std::string>& named, bool namedKnown) {
  const std::string projectFolder = FolderOfPath(path);
  plat::RemoveLeftoverTemporaries(projectFolder.empty() ? "." : projectFolder, FileNameOfPath(path));
  if (!plat::FolderExists(copyFolder) || !namedKnown) return;
  plat::RemoveLeftoverTemporaries(copyFolder, "", named);
}

}  // namespace sorvan::project_records
