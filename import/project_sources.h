// The names of a project's sources: the name a source's copy takes, the
// files that go along with it (its companion, the rest of its numbered set),
// and where a loaded window finds its source again.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"

namespace sorvan::project_records {

std::string NameWithSuffix(const std::string& name, int n, std::size_t extensionRoom = 0);
std::string CopyNameOf(const std::string& path);
std::string StoredCopyNameOf(const std::string& path);
std::string CompanionOf(const std::string& source);

// What one command (a save, an open) learns of the files its windows read,
// each learned once and shared among the windows that read them: the files
// of each numbered set as NumberedSetFrom walks them, the first file of the
// set a file belongs to, and what lies at a path (KindOfEntry). A command
// makes one when it starts and passes it down; it ends with the command, so
// that the next command sees the disk as it is then. Forty windows of one
// set of a thousand files so cost the set once, not forty times.
class SetWalks {
 public:
  // NumberedSetFrom(first), walked once.
  const std::vector<std::string>& Members(const std::string& first);
  // FirstOfNumberedSet(path), found once.
  const std::string& FirstOf(const std::string& path);
  // plat::KindOfEntry(path), asked once.
  plat::EntryKind KindOf(const std::string& path);

 private:
  std::map<std::string, std::vector<std::string>> members_;
  std::map<std::string, std::string> first_;
  std::map<std::string, plat::EntryKind> kinds_;
};

std::vector<std::string> FilesReadWith(const std::string& source, int format, SetWalks& walks);
std::string StorableCopyName(const std::string& name);
std::string NumberedPredecessor(const std::string& path);
std::string RepointedSource(const std::string& saved, const std::string& copyFolder);
std::string FirstOfNumberedSet(const std::string& path);

}  // namespace sorvan::project_records
