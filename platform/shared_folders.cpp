// Folders that several programs share: the lock that keeps their changes
// apart and the folders it holds (see platform/shared_folders.h).
#include "platform/shared_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/held_folders.h"

namespace fs = std::filesystem;

namespace plat {

namespace held {

namespace {

// The held folders: key -> descriptors, the innermost lock last.
std::map<std::string, std::vector<int>>& Folders() {
  static std::map<std::string, std::vector<int>> folders;
  return folders;
}

}  // namespace

std::string FolderKey(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();
  return normal.string();
}

int DescriptorOf(const fs::path& nativeFolder) {
  if (Folders().empty()) return -1;
  const auto it = Folders().find(FolderKey(nativeFolder.empty() ? fs::path(".") : nativeFolder));
  return it == Folders().end() || it->second.empty() ? -1 : it->second.back();
}

At Resolve(const fs::path& native) {
  if (!Folders().empty()) {
    if (const int self = DescriptorOf(native); self >= 0) return {self, "."};
    const fs::path normal = native.lexically_normal();
    if (normal.has_filename() && normal.filename() != "." && normal.filename() != "..")
      if (const int folder = DescriptorOf(normal.parent_path()); folder >= 0)
        return {folder, normal.filename().string()};
  }
  return {AT_FDCWD, native.string()};
}

}  // namespace held

// ---------------------------------------------------------------------------
// The lock

namespace {

std::function<bool(const std::string&)> g_lockWaitHook;

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void SetLockWaitHook(std::function<bool(const std::string& nativeFolder)> hook) { g_lockWaitHook = std::move(hook); }

FolderLock::FolderLock(const std::string& folder, Kind kind) {
  const fs::path native(NativePath(folder));
  key_ = held::FolderKey(native);
  fd_ = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    // No folder there: nothing to keep apart. A link or anything else at
    // its name: no lock on the folder itself can be had.
    refused_ = errno != ENOENT;
    held_ = !refused_;
    return;
  }
  const int operation = kind == Kind::Exclusive ? LOCK_EX : LOCK_SH;
  auto tryLock = [&] { return ::flock(fd_, operation | LOCK_NB) == 0 || errno != EWOULDBLOCK; };
  held_ = tryLock();
  if (!held_ && (!g_lockWaitHook || g_lockWaitHook(native.string()))) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kFolderLockWaitSeconds);
    while (!held_ && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      held_ = tryLock();
    }
  }
  if (!held_) return;
  // The folder locked must still bear the name: one put in its place (a
  // link, another folder) while the lock was waited for is refused.
  struct stat locked {}, named {};
  if (::fstat(fd_, &locked) != 0 || ::lstat(native.c_str(), &named) != 0 || !SameEntry(locked, named)) {
    held_ = false;
    refused_ = true;
    return;
  }
  held::Folders()[key_].push_back(fd_);
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  if (held_) {
    auto it = held::Folders().find(key_);
    if (it != held::Folders().end()) {
      std::erase(it->second, fd_);
      if (it->second.empty()) held::Folders().erase(it);
    }
  }
  ::close(fd_);
}

Removal RemoveUnlockedFile(const std::string& path) {
  const fs::path native(NativePath(path));
  const held::At at = held::Resolve(native);
  const int fd = ::openat(at.folder, at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Removal::Gone : Removal::Kept;
  struct stat locked {}, named {};
  Removal result = Removal::Kept;
  if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(at.folder, at.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(locked, named) &&
      detail::Step(FileStep::Remove, native) == 0 && ::unlinkat(at.folder, at.name.c_str(), 0) == 0)
    result = Removal::Removed;
  ::close(fd);
  return result;
}

}  // namespace plat
