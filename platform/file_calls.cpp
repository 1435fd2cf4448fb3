// The system calls through which the file services look at and change the
// disk (through a held folder's descriptor where there is one), the test
// hook called before each step that changes a folder or makes it durable,
// and what a failure means to the user.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/held_folders.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

FileStepHook g_stepHook;

}  // namespace

namespace detail {

std::string Reason(const char* what) {
  const int e = errno;
  return e != 0 ? std::string(what) + " (" + std::strerror(e) + ")" : std::string(what);
}

int Step(FileStep step, const fs::path& path) { return g_stepHook ? g_stepHook(step, path.string()) : 0; }

int StatAt(const fs::path& path, struct stat& status, bool followLink) {
  const held::At at = held::Resolve(path);
  return ::fstatat(at.folder, at.name.c_str(), &status, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int RenameAt(const fs::path& from, const fs::path& to) {
  const held::At a = held::Resolve(from), b = held::Resolve(to);
  return ::renameat(a.folder, a.name.c_str(), b.folder, b.name.c_str()) == 0 ? 0 : errno;
}

int RenameNewAt(const fs::path& from, const fs::path& to) {
  const held::At a = held::Resolve(from), b = held::Resolve(to);
  if (::renameat2(a.folder, a.name.c_str(), b.folder, b.name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system that cannot rename without replacing: a second name,
  // which no file system gives over an existing one, then the first goes.
  if (::linkat(a.folder, a.name.c_str(), b.folder, b.name.c_str(), 0) == 0) {
    ::unlinkat(a.folder, a.name.c_str(), 0);
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  // Nor hard links: the name is looked at just before the rename.
  struct stat status {};
  if (::fstatat(b.folder, b.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(a.folder, a.name.c_str(), b.folder, b.name.c_str()) == 0 ? 0 : errno;
}

int LinkAt(const fs::path& from, const fs::path& to) {
  const held::At a = held::Resolve(from), b = held::Resolve(to);
  return ::linkat(a.folder, a.name.c_str(), b.folder, b.name.c_str(), 0) == 0 ? 0 : errno;
}

int UnlinkAt(const fs::path& path) {
  const held::At at = held::Resolve(path);
  return ::unlinkat(at.folder, at.name.c_str(), 0) == 0 ? 0 : errno;
}

int OpenAt(const fs::path& path, int flags, mode_t mode) {
  const held::At at = held::Resolve(path);
  return ::openat(at.folder, at.name.c_str(), flags | O_CLOEXEC, mode);
}

int SyncFolderEntries(const fs::path& folder) {
  if (int e = Step(FileStep::SyncFolder, folder)) return e;
  const int fd = OpenAt(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  int e = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return e == EINVAL || e == ENOTSUP ? 0 : e;
}

}  // namespace detail

void SetFileStepHook(FileStepHook hook) { g_stepHook = std::move(hook); }

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::SyncFile: return "sync file";
    case FileStep::Rename: return "rename";
    case FileStep::Remove: return "remove";
    case FileStep::SyncFolder: return "sync folder";
  }
  return "";
}

bool FileError::missing() const { return code_ == ENOENT || code_ == ENOTDIR; }

FileFailure FileError::failure() const {
  switch (code_) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileFailure::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM: return FileFailure::WriteProtected;
    default: return FileFailure::Other;
  }
}

}  // namespace plat
