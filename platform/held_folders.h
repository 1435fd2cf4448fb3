// Inside the platform layer: the folders that a FolderLock holds, by their
// descriptors, so that the file services reach what lies directly in such
// a folder through the folder locked rather than through its name
// (platform/files.h, FolderLock).
#pragma once
#include <fcntl.h>

#include <filesystem>
#include <string>

namespace plat::held {

// A folder as this system names it, in one form for every spelling.
std::string FolderKey(const std::filesystem::path& folder);

// The descriptor of the folder a FolderLock of this program holds at
// `nativeFolder`, -1 when none does.
int DescriptorOf(const std::filesystem::path& nativeFolder);

// A path as the system's *at calls take it: the descriptor of the held
// folder it lies directly in and its name there, or AT_FDCWD and the whole
// path. A held folder itself is its own descriptor and ".".
struct At {
  int folder = AT_FDCWD;
  std::string name;
};
At Resolve(const std::filesystem::path& native);

}  // namespace plat::held
