// Folders that several programs share: the lock that keeps their changes
// apart, the folders it holds, and the registers of the files each program
// reads (see platform/shared_folders.h).
#include "platform/shared_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
// The registers of the files each program reads

namespace {

// This program's register of one folder: the register folder and its own
// file there, both kept open, the file locked.
struct Register {
  std::string folder;  // program form
  int readers = -1;    // kReadersFolder
  int file = -1;
  std::string name;    // of the file in kReadersFolder
};

std::map<std::string, Register>& Registers() {
  static std::map<std::string, Register> registers;
  return registers;
}

void Close(Register& r) {
  if (r.file >= 0) ::close(r.file);
  if (r.readers >= 0) ::close(r.readers);
  r.file = r.readers = -1;
}

// Opens kReadersFolder of a folder (a held one through its descriptor),
// making it when `make`; -1 when it is not there or not a plain folder.
int OpenReadersFolder(const fs::path& native, bool make) {
  const held::At at = held::Resolve(native);
  const int base = at.folder == AT_FDCWD ? ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                         : at.folder;
  if (base < 0) return -1;
  const std::string name = at.folder == AT_FDCWD || at.name == "." ? kReadersFolder : at.name + "/" + kReadersFolder;
  if (make) ::mkdirat(base, name.c_str(), 0777);
  const int fd = ::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int code = errno;
  if (base != at.folder) ::close(base);
  errno = code;
  return fd;
}

// Whether a register kept open is still the one at its place: the folder
// may have been removed or replaced meanwhile.
bool StillInPlace(const Register& r, const fs::path& native) {
  struct stat file {}, atName {}, readers {}, readersNow {};
  const int now = OpenReadersFolder(native, false);
  if (now < 0) return false;
  const bool same = ::fstat(r.readers, &readers) == 0 && ::fstat(now, &readersNow) == 0 &&
                    SameEntry(readers, readersNow) && ::fstat(r.file, &file) == 0 && file.st_nlink > 0 &&
                    ::fstatat(r.readers, r.name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
                    SameEntry(file, atName);
  ::close(now);
  return same;
}

// A new register file of this program in `readers`, locked; false when
// none could be made.
bool MakeRegisterFile(Register& r) {
  static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000);
    const int fd = ::openat(r.readers, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::unlinkat(r.readers, name.c_str(), 0);
      ::close(fd);
      return false;
    }
    r.file = fd;
    r.name = name;
    return true;
  }
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  if (::ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

}  // namespace

bool RegisterFilesRead(const std::string& folder, const std::set<std::string>& names) {
  const fs::path native(NativePath(folder));
  const std::string key = held::FolderKey(native);
  auto it = Registers().find(key);
  if (it != Registers().end() && (names.empty() || !StillInPlace(it->second, native))) {
    // Removed at once: nothing that reads the register sees it in part.
    Register& r = it->second;
    if (r.readers >= 0 && !r.name.empty()) {
      struct stat file {}, atName {};
      if (::fstat(r.file, &file) == 0 && ::fstatat(r.readers, r.name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
          SameEntry(file, atName))
        ::unlinkat(r.readers, r.name.c_str(), 0);
    }
    Close(r);
    Registers().erase(it);
    it = Registers().end();
  }
  if (names.empty()) return true;
  if (it == Registers().end()) {
    Register r;
    r.folder = folder;
    r.readers = OpenReadersFolder(native, true);
    if (r.readers < 0 || !MakeRegisterFile(r)) {
      Close(r);
      return false;
    }
    it = Registers().emplace(key, r).first;
  }
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return WriteAll(it->second.file, text);
}

std::vector<std::string> FoldersWithRegister() {
  std::vector<std::string> folders;
  for (const auto& [key, r] : Registers()) folders.push_back(r.folder);
  return folders;
}

FilesReadElsewhere FilesReadByOtherPrograms(const std::string& folder) {
  FilesReadElsewhere result;
  const fs::path native(NativePath(folder));
  const int readers = OpenReadersFolder(native, false);
  if (readers < 0) {
    result.known = errno == ENOENT;
    return result;
  }
  const auto own = Registers().find(held::FolderKey(native));
  const int listing = ::dup(readers);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) ::close(listing);
    ::close(readers);
    result.known = false;
    return result;
  }
  std::vector<std::string> entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : entries) {
    if (own != Registers().end() && own->second.name == name && StillInPlace(own->second, native)) continue;
    const int fd = ::openat(readers, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // gone meanwhile, or a link: no program's register
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(fd);
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Its program no longer runs.
      ::unlinkat(readers, name.c_str(), 0);
      ::close(fd);
      continue;
    }
    const std::string text = ReadAll(fd);
    ::close(fd);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) result.names.insert(text.substr(start, end - start));
      start = end + 1;
    }
  }
  ::close(readers);
  return result;
}

}  // namespace plat
