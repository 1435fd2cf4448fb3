// Opening a file for reading: only a plain file is opened, looked at before
// and after the open; in the folders read without links (a project's copy
// folder) neither the folder nor the file is reached through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/held_folders.h"

namespace fs = std::filesystem;

namespace plat {

using detail::Native;
using detail::Reason;

namespace {

OpenForReadingHook& OpenHook() {
  static OpenForReadingHook hook;
  return hook;
}

// The folders of ReadWithoutLinksIn, as this system names them.
std::set<std::string>& FoldersReadWithoutLinks() {
  static std::set<std::string> folders;
  return folders;
}

constexpr const char* kNotPlainFile =
    "cannot open file for reading: it is no plain file (a pipe, a device or a folder)";

// Opens a file of a folder read without links: the folder and the file
// each without following a link, the file looked at before it is opened
// (a pipe would make the open wait) and opened without waiting. The file
// descriptor, or -1 with `failure` saying why.
int OpenWithoutLinks(const fs::path& native, const char*& failure) {
  const char* const isLink = "cannot open file for reading: it is a link";
  const int heldFolder = held::DescriptorOf(native.parent_path());
  const int folder = heldFolder >= 0 ? ::fcntl(heldFolder, F_DUPFD_CLOEXEC, 0)
                                     : ::open(native.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    failure = errno == ELOOP || errno == ENOTDIR ? "cannot open file for reading: its folder is a link" : nullptr;
    return -1;
  }
  struct stat status {};
  int fd = -1;
  if (::fstatat(folder, native.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    failure = nullptr;
  } else if (S_ISLNK(status.st_mode)) {
    failure = isLink;
  } else if (!S_ISREG(status.st_mode)) {
    failure = kNotPlainFile;
  } else {
    fd = ::openat(folder, native.filename().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) failure = errno == ELOOP ? isLink : nullptr;
  }
  const int code = errno;
  ::close(folder);
  errno = code;
  return fd;
}

}  // namespace

ReadFile OpenPlainFileForReading(const std::string& path) {
  const fs::path native = Native(path);
  const char* const cannotOpen = "cannot open file for reading";
  if (OpenHook()) {
    if (const int e = OpenHook()(native.string()); e != 0) {
      errno = e;
      throw FileError(Reason(cannotOpen), path, e);
    }
  }
  int fd = -1;
  if (FoldersReadWithoutLinks().count(held::FolderKey(native.parent_path())) != 0) {
    const char* failure = nullptr;
    fd = OpenWithoutLinks(native, failure);
    if (fd < 0) {
      const int code = errno;
      throw FileError(failure ? std::string(failure) : Reason(cannotOpen), path, failure ? 0 : code);
    }
  } else {
    // Looked at before it is opened: opening a pipe for reading waits for a
    // writer, and opening some devices does something.
    struct stat status {};
    errno = 0;
    if (const int e = detail::StatAt(native, status, true); e != 0) {
      errno = e;
      const int code = errno;
      throw FileError(Reason(cannotOpen), path, code);
    }
    if (!S_ISREG(status.st_mode)) throw FileError(kNotPlainFile, path);
    // Opened without waiting, and looked at again: the name may have been
    // given to a pipe in between.
    fd = detail::OpenAt(native, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      const int code = errno;
      throw FileError(Reason(cannotOpen), path, code);
    }
  }
  struct stat status {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw FileError(kNotPlainFile, path);
  }
  ReadFile file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    const int code = errno;
    ::close(fd);
    throw FileError(Reason(cannotOpen), path, code);
  }
  return file;
}

void SetOpenForReadingHook(OpenForReadingHook hook) { OpenHook() = std::move(hook); }

void ReadWithoutLinksIn(const std::string& folder) {
  FoldersReadWithoutLinks().insert(held::FolderKey(Native(folder)));
}

bool ReadsWithoutLinksIn(const std::string& folder) {
  return FoldersReadWithoutLinks().count(held::FolderKey(Native(folder))) != 0;
}

}  // namespace plat
