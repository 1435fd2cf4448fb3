// The copy folder of a project on the disk: which source goes to which name
// in it (`CopyPlan`), the links a save refuses, and what a killed save left.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/reference_files.h"
#include "import/project_sources.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan::project_records {

// A save over a project is crash-safe without anything to repair: the new
// copies take names that nothing in the copy folder has, and the new
// project file is renamed over the old one last. Killed at any moment, the
// folder holds the old project file with all its copies, or the new one
// with all of its own. A save removes no file of the copy folder but the
// temporary files of a save that was killed (by their name form), never
// one the old project file names or an open window reads: a copy the new
// project file does not name stays, whoever may read it.
//
// Older programs kept lists in the copy folder (kSavedCopies, and a folder
// ".readers"); they are neither read nor written, and no copy takes their
// names.
constexpr const char* kSavedCopies = ".saved-copies";
constexpr const char* kReaders = ".readers";

// Which source goes to which name in the copy folder. Two windows read from
// one file share one copy; files of the same name from different folders get
// names of their own. A copy takes a name that the project file's line holds
// as it is and that no save takes for its own (StorableAsItIs). A copy never takes the name of anything that lies in
// the copy folder already (a copy the old project file names, a link, a
// file of the user's): until the new project file is in place, the old one
// must find its copies as they were.
bool StorableAsItIs(const std::string& name);

class CopyPlan {
 public:
  explicit CopyPlan(std::string folder) : folder_(std::move(folder)) {
    for (const std::string& name : plat::FolderEntries(folder_)) taken_.emplace(plat::LowerCase(name), std::string());
    taken_.emplace(plat::LowerCase(kSavedCopies), std::string());
    taken_.emplace(plat::LowerCase(kReaders), std::string());
  }

  // A file that already lies in the copy folder keeps its name, when the
  // project file can name it as it is.
  void Keep(const std::string& path) {
    if (FolderOfPath(path) != folder_ || !StorableAsItIs(FileNameOfPath(path))) return;
    taken_[plat::LowerCase(FileNameOfPath(path))] = path;
    target_[path] = path;
  }

  // Plans the copies of `group` (a source with its companion or the rest of
  // its set) under one common suffix; returns the targets in group order.
  std::vector<std::string> Place(const std::vector<std::string>& group) {
    for (const std::string& path : group)
      if (target_.count(path) == 0) Keep(path);
    // A name cut to fit its suffix keeps room for the longest extension of
    // the group, so that the files of a set keep one stem.
    std::size_t extensionRoom = 0;
    for (const std::string& path : group) {
      const std::string name = FileNameOfPath(path);
      const auto dot = name.rfind('.');
      if (dot != std::string::npos && dot != 0) extensionRoom = std::max(extensionRoom, name.size() - dot);
    }
    for (int n = 1;; ++n) {
      bool free = true;
      for (const std::string& path : group) {
        if (target_.count(path) != 0) continue;
        const std::string name = NameWithSuffix(StorableCopyName(FileNameOfPath(path)), n, extensionRoom);
        const auto taken = taken_.find(plat::LowerCase(name));
        if ((taken != taken_.end() && taken->second != path) || !StorableAsItIs(name)) free = false;
      }
      if (!free) continue;
      std::vector<std::string> targets;
      for (const std::string& path : group) {
        if (target_.count(path) == 0) {
          const std::string name = NameWithSuffix(StorableCopyName(FileNameOfPath(path)), n, extensionRoom);
          taken_[plat::LowerCase(name)] = path;
          target_[path] = folder_ + "\\" + name;
        }
        targets.push_back(target_[path]);
      }
      return targets;
    }
  }

  // A name for a source that is not there to copy: the project file names
  // it, so that no other copy takes that name and the window never reads
  // another window's copy for its own. Nothing is copied to it.
  std::string Reserve(const std::string& path) {
    absent_.insert(path);
    return Place({path})[0];
  }

  // Copies every planned file that does not lie there yet into a temporary
  // file beside its place; `files` puts them in place.
  void StageCopies(plat::FileReplacement& files) const {
    for (const auto& [from, to] : target_)
      if (from != to && absent_.count(from) == 0) files.Copy(from, to);
  }

  // The names of every file in the copy folder that the new project uses.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& [from, to] : target_) names.insert(FileNameOfPath(to));
    return names;
  }

 private:
  std::string folder_;
  std::map<std::string, std::string> taken_;   // lower-case name -> source
  std::map<std::string, std::string> target_;  // source -> copy
  std::set<std::string> absent_;               // sources with a name but no copy
};

// What saving does to a window's source: the path the project file names
// (its copy, or the name kept for a source that is missing), whether the
// window reads the copy from now on, and for a numbered set the new path of
// the file the set was chosen by.
struct NewSource {
  bool copied = false;
  std::string path;
  std::string dialogName;
};

bool PlanSource(int w, CopyPlan& plan, NewSource& result, SetWalks& walks);
std::string LinkASaveWouldTake(int w, const std::string& copyFolder, SetWalks& walks);
bool CopyFolderUsable(const std::string& copyFolder);
void ShowCopyFolderRefused(const std::string& copyFolder);
bool CopiesNamedBy(const std::string& path, const std::string& copyFolder, std::set<std::string>& names,
                   SetWalks& walks);
std::set<std::string> WindowFilesNamedLikeTemporaries(const std::string& folder, SetWalks& walks);
void RemoveWhatAKilledSaveLeft(const std::string& path, const std::string& copyFolder,
                               const std::set<std::string>& named, bool namedKnown, SetWalks& walks);

}  // namespace sorvan::project_records
