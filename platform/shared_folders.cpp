// Folders that several programs share: the lock that keeps their changes
// apart, the folders it holds, and the locks on the files each program
// reads (see platform/shared_folders.h).
#include "platform/shared_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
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

// ---------------------------------------------------------------------------
// The locks on the files the windows read

namespace {

struct FileKey {
  dev_t device;
  ino_t inode;
  auto operator<=>(const FileKey&) const = default;
};

// One descriptor, locked shared, per file held; the paths that name it.
struct HeldFile {
  int fd = -1;
  std::set<std::string> paths;
};

struct ReadLocks {
  std::map<std::string, FileKey> byPath;  // native path -> file
  std::map<FileKey, HeldFile> files;
};

ReadLocks& Locks() {
  static ReadLocks locks;
  return locks;
}

void Release(const std::string& native) {
  ReadLocks& locks = Locks();
  const auto at = locks.byPath.find(native);
  if (at == locks.byPath.end()) return;
  const auto file = locks.files.find(at->second);
  if (file != locks.files.end()) {
    file->second.paths.erase(native);
    if (file->second.paths.empty()) {
      ::close(file->second.fd);
      locks.files.erase(file);
    }
  }
  locks.byPath.erase(at);
}

enum class Hold { Held, NotThere, Failed };

// Takes a shared lock on the file at `native`. A save of another program
// holds the exclusive lock only for the moment it removes the file; a lock
// refused for longer counts as failed.
Hold HoldOne(const std::string& native) {
  const held::At at = held::Resolve(native);
  const int fd = ::openat(at.folder, at.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Hold::NotThere : Hold::Failed;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Hold::NotThere;
  }
  const FileKey key{status.st_dev, status.st_ino};
  ReadLocks& locks = Locks();
  if (const auto file = locks.files.find(key); file != locks.files.end()) {
    ::close(fd);
    file->second.paths.insert(native);
    locks.byPath[native] = key;
    return Hold::Held;
  }
  bool locked = false;
  if (const int refused = detail::Step(FileStep::Lock, native)) {
    ::close(fd);
    errno = refused;
    return Hold::Failed;
  }
  for (int attempt = 0; attempt < 100 && !locked; ++attempt) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      locked = true;
    } else if (errno == EWOULDBLOCK || errno == EINTR) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      break;
    }
  }
  if (!locked) {
    ::close(fd);
    return Hold::Failed;
  }
  locks.files[key] = HeldFile{fd, {native}};
  locks.byPath[native] = key;
  return Hold::Held;
}

}  // namespace

std::vector<std::string> HoldFilesRead(const std::vector<std::string>& paths) {
  std::set<std::string> wanted;
  for (const std::string& path : paths) wanted.insert(NativePath(path));
  std::vector<std::string> released;
  for (const auto& [native, key] : Locks().byPath)
    if (wanted.count(native) == 0) released.push_back(native);
  for (const std::string& native : released) Release(native);
  std::vector<std::string> failed;
  for (const std::string& path : paths) {
    const std::string native = NativePath(path);
    if (Locks().byPath.count(native) != 0) continue;
    if (HoldOne(native) == Hold::Failed) failed.push_back(path);
  }
  return failed;
}

Removal RemoveFileNoneReads(const std::string& path, std::uint64_t inode) {
  const fs::path native(NativePath(path));
  const held::At at = held::Resolve(native);
  const int fd = ::openat(at.folder, at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Removal::Gone : Removal::Kept;
  struct stat locked {}, named {};
  Removal result = Removal::Kept;
  if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      (inode == 0 || static_cast<std::uint64_t>(locked.st_ino) == inode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(at.folder, at.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(locked, named) &&
      detail::Step(FileStep::Remove, native) == 0 && ::unlinkat(at.folder, at.name.c_str(), 0) == 0)
    result = Removal::Removed;
  ::close(fd);
  return result;
}

std::uint64_t PlainFileNumber(const std::string& path) {
  struct stat status {};
  if (detail::StatAt(fs::path(NativePath(path)), status, false) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::uint64_t>(status.st_ino);
}

void AllowEveryFileToBeHeld() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace plat
