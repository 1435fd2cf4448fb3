// What lies at a path and in a folder: whether a file or folder is there and
// of which kind, the entries of a folder, folders made, synced and removed,
// files removed, and a file's date and identity.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/held_folders.h"

namespace fs = std::filesystem;

namespace plat {

using detail::Native;
using detail::Reason;
using detail::StatAt;
using detail::Step;

// Links are followed here, so a link to a plain file counts as a file; a folder, pipe or device
// does not, and neither does a link that leads nowhere.
bool FileExists(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && S_ISREG(status.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && S_ISDIR(status.st_mode);
}

// The hook's error, when it returns one, skips creation. Success is then judged only by whether a
// folder stands at the path, so one that already existed returns true. When no error was reported
// yet no folder is there, EEXIST is given.
bool CreateFolder(const std::string& path, int* errorCode) {
  std::error_code ec;
  if (int e = Step(FileStep::Create, Native(path))) ec.assign(e, std::generic_category());
  if (!ec) fs::create_directories(Native(path), ec);
  if (FolderExists(path)) return true;
  if (errorCode) *errorCode = ec ? ec.value() : EEXIST;
  return false;
}

EntryKind KindOfEntry(const std::string& path) {
  struct stat status {};
  if (StatAt(Native(path), status, false) != 0) return EntryKind::None;
  if (S_ISLNK(status.st_mode)) return EntryKind::Link;
  if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
  if (S_ISREG(status.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

// A held folder is listed through its own descriptor, so renaming or replacing what bears its name
// does not change the listing. Any other folder is listed by the iterator, which stops at its
// first error and keeps the names read so far.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (const int heldFolder = held::DescriptorOf(Native(folder)); heldFolder >= 0) {
    // The folder locked, whatever bears its name now.
    const int fd = ::openat(heldFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    // fdopendir takes over the descriptor only when it succeeds; on failure the descriptor is
    // closed here, and otherwise closedir closes it.
    if (!dir && fd >= 0) ::close(fd);
    while (dir != nullptr) {
      const dirent* e = ::readdir(dir);
      if (e == nullptr) break;
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir) ::closedir(dir);
    return names;
  }
  std::error_code ec;
  for (fs::directory_iterator it(Native(folder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

void SyncFolder(const std::string& folder) {
  // The error number is put into errno before the message is built, and it is also kept in the
  // FileError.
  if (int e = detail::SyncFolderEntries(Native(folder))) {
    errno = e;
    throw FileError(Reason("cannot write the folder to the disk"), folder, e);
  }
}

bool IsSpecialFile(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// The entry is looked at without following a link, so a link is unlinked and its target stays. A
// missing entry or a folder gives false, and so does a hook error, with nothing removed.
bool RemoveFile(const std::string& path) {
  const fs::path native = Native(path);
  struct stat status {};
  if (StatAt(native, status, false) != 0 || S_ISDIR(status.st_mode)) return false;
  if (Step(FileStep::Remove, native) != 0) return false;
  return detail::UnlinkAt(native) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  std::error_code ec;
  // The checks run in order and stop at the first false: not a folder, not empty, or not removed.
  return fs::is_directory(Native(path), ec) && fs::is_empty(Native(path), ec) && fs::remove(Native(path), ec);
}

std::string FileDateText(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(Native(path), ec);
  if (ec) return {};
  // GCC 12 has no clock_cast; shift by the distance between the two clocks.
  auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

FileIdentity IdentityOfFile(const std::string& path) {
  FileIdentity identity;
  struct stat status {};
  // A missing entry keeps exists false and every number zero, so two missing files compare equal.
  if (StatAt(Native(path), status, false) != 0) return identity;
  identity.exists = true;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.inode = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  // Seconds times 10^9 plus nanoseconds: 2 s and 500 ns give 2000000500.
  identity.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  identity.changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
  return identity;
}

}  // namespace plat
