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
// not of a temporary file's form (which a later save would remove) nor the
// name of a list older programs kept.
bool StorableAsItIs(const std::string& name) {
  return StorableCopyName(name) == name && !plat::HasTemporaryForm(name) &&
         plat::LowerCase(name) != plat::LowerCase(kSavedCopies) && plat::LowerCase(name) != plat::LowerCase(kReaders);
}

namespace {

// The files a save copies for window w: those a load reads with its source,
// but the rest of a numbered set from the file it was chosen by.
std::vector<std::string> SourceGroup(const WindowRecord& win, SetWalks& walks) {
  const std::string& source = win.SourcePath;
  const int format = FormatOfCode(win.ImportFormat);
  if (format != NumberedRegionFiles) return FilesReadWith(source, format, walks);
  std::vector<std::string> group{source};
  if (!win.SourceDialogName.empty())
    for (const std::string& member : walks.Members(win.SourceDialogName))
      if (member != source) group.push_back(member);
  return group;
}

}  // namespace

// The names of the files directly in `folder` that an open single-spectrum
// window reads (its source with the files read along with it,
// SourceGroup) and that have the name form of a writer's temporary file.
// Every clean-up of what a killed writer left keeps them: the user may keep
// a spectrum under such a name, and removing it would take the window's
// data. Files of other names are never taken for leftovers, so they need
// not be listed (nor the folder of each looked up).
std::set<std::string> WindowFilesNamedLikeTemporaries(const std::string& folder, SetWalks& walks) {
  std::set<std::string> names;
  for (int w = 1; w <= kMaxWindows; ++w) {
    const WindowRecord& win = Win[w];
    if (!win.WindowOpen || win.WindowKind != SingleSpectrum || CopyNameOf(win.SourcePath).empty()) continue;
    for (const std::string& file : SourceGroup(win, walks)) {
      const std::string name = FileNameOfPath(file);
      // The folder by where it lies, not by how the path spells it.
      if (plat::HasTemporaryForm(name) && plat::LiesDirectlyInFolder(file, folder)) names.insert(name);
    }
  }
  return names;
}

}  // namespace sorvan::project_records

namespace sorvan::project_records {

// Plans the copy of window w's source (with its companion, or the rest of a
// numbered set). False when the window has no source file to copy: a
// source that went away keeps a name in the copy folder, which the project
// file names (a load then finds it missing and says so), and the window its
// path.
bool PlanSource(int w, CopyPlan& plan, NewSource& result, SetWalks& walks) {
  const WindowRecord& win = Win[w];
  const std::string& source = win.SourcePath;
  if (CopyNameOf(source).empty()) return false;
  if (!plat::FileExists(source)) {
    result.path = plan.Reserve(source);
    return false;
  }
  const std::vector<std::string> group = SourceGroup(win, walks);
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
std::string LinkASaveWouldTake(int w, const std::string& copyFolder, SetWalks& walks) {
  const WindowRecord& win = Win[w];
  if (win.WindowKind != SingleSpectrum || CopyNameOf(win.SourcePath).empty()) return {};
  for (const std::string& file : SourceGroup(win, walks)) {
    const std::string folder = FolderOfPath(file);
    const bool copies = folder == copyFolder || plat::ReadsWithoutLinksIn(folder);
    if (copies && walks.KindOf(folder) == plat::EntryKind::Link) return folder;
    if ((file != win.SourcePath || copies) && walks.KindOf(file) == plat::EntryKind::Link) return file;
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

// Names a copy folder that is not a plain folder: as a link, or by message 3.
void ShowCopyFolderRefused(const std::string& copyFolder) {
  if (plat::KindOfEntry(copyFolder) == plat::EntryKind::Link)
    ShowLinkRefusedMessage(copyFolder);
  else
    ShowMessageNamingNoted(MessageUnexpectedData, G.CurrentWindow, copyFolder);
}

// The names of the files in the copy folder that the project file at `path`
// uses: each single spectrum's source with its companion and the rest of its
// numbered set (none when there is no file yet). False when the file cannot
// be read as a project: what it uses is then not known.
bool CopiesNamedBy(const std::string& path, const std::string& copyFolder, std::set<std::string>& names,
                   SetWalks& walks) {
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
    for (const std::string& file : FilesReadWith(source, FormatOfCode(e.single.importFormat), walks))
      if (FolderOfPath(file) == copyFolder) names.insert(FileNameOfPath(file));
  }
  return true;
}

// What a save that was killed left in the copy folder and beside the project
// file: its temporary files, but for any the project file (`named`, when
// known) uses and any an open window reads, whatever its name looks like.
// The copies it put in place under their own names stay, as every copy
// does.
void RemoveWhatAKilledSaveLeft(const std::string& path, const std::string& copyFolder,
                               const std::set<std::string>& named, bool namedKnown, SetWalks& walks) {
  std::string projectFolder = FolderOfPath(path);
  if (projectFolder.empty()) projectFolder = ".";
  plat::RemoveLeftoverTemporaries(projectFolder, FileNameOfPath(path),
                                  [&] { return WindowFilesNamedLikeTemporaries(projectFolder, walks); });
  if (!plat::FolderExists(copyFolder) || !namedKnown) return;
  plat::RemoveLeftoverTemporaries(copyFolder, "", [&] {
    std::set<std::string> kept = named;
    kept.merge(WindowFilesNamedLikeTemporaries(copyFolder, walks));
    return kept;
  });
}

}  // namespace sorvan::project_records
