// The names of a project's sources: the name a source's copy takes, the
// files that go along with it (its companion, the rest of its numbered set),
// and where a loaded window finds its source again.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace sorvan::project_records {

std::string NameWithSuffix(const std::string& name, int n, std::size_t extensionRoom = 0);
std::string CopyNameOf(const std::string& path);
std::string StoredCopyNameOf(const std::string& path);
std::string CompanionOf(const std::string& source);
std::vector<std::string> FilesReadWith(const std::string& source, int format);
std::string StorableCopyName(const std::string& name);
std::string NumberedPredecessor(const std::string& path);
std::string RepointedSource(const std::string& saved, const std::string& copyFolder);
std::string FirstOfNumberedSet(const std::string& path);

}  // namespace sorvan::project_records
