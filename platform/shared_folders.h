// Folders that several programs share: the lock that keeps their changes
// apart, and the register of the files each program reads in such a folder
// (platform/shared_folders.cpp). Included by platform/files.h.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace plat {

// A lock that the programs sharing a folder hold while one of them changes
// what the folder holds (exclusive) or reads it (shared): the system's
// advisory lock on the folder itself, so that nothing is added to it, and a
// program that ends or is killed gives it up. Taking it waits while another
// program holds it, at most kFolderLockWaitSeconds; `Held` is false when it
// could not be had in that time. A folder that is not there, and a file
// system without such locks, count as held. Given up when it goes.
// The lock is taken on the folder that bears the name, never through a
// link: `Refused` is true (and `Held` false) when a link or anything else
// stands at the name, or when the name was given to another folder while
// the lock was taken. While it is held, every file of this layer that lies
// directly in the folder is made, renamed, removed, listed and read through
// the folder it locked (the system's *at calls on its descriptor), so that
// a link or another folder put at its name later leads nowhere else.
constexpr int kFolderLockWaitSeconds = 30;
class FolderLock {
 public:
  enum class Kind { Shared, Exclusive };
  FolderLock(const std::string& folder, Kind kind);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return held_; }
  bool Refused() const { return refused_; }

 private:
  std::string key_;  // the folder as this system names it
  int fd_ = -1;
  bool held_ = false;
  bool refused_ = false;
};
// Test hook: called with the folder (native path) when a FolderLock finds
// it held by another program, before it waits; false gives up at once. An
// empty hook removes it.
void SetLockWaitHook(std::function<bool(const std::string& nativeFolder)> hook);

// The files of a shared folder that the running programs read. Each
// program keeps a register of the files it reads in the folder: a file of
// its own in the folder's kReadersFolder, which it holds locked (flock) for
// as long as it runs, so that the register dies with the program however
// it ends, and a register whose lock can be had is a dead program's. A
// register is written only while the program holds the folder's
// FolderLock (any kind); one that is emptied is removed at once.
constexpr const char* kReadersFolder = ".readers";
// Writes this program's register of `folder`: the names of the files
// directly in it that it reads. An empty set removes the register. False
// when it could not be written (a read-only disk, something other than a
// folder at kReadersFolder).
bool RegisterFilesRead(const std::string& folder, const std::set<std::string>& names);
// The folders (program form) that this program holds a register of.
std::vector<std::string> FoldersWithRegister();
// What the other running programs registered as read in `folder` (this
// program's own register left out); the registers of programs that no
// longer run are removed on the way. `known` is false when the registers
// could not be read (anything other than a folder at kReadersFolder, one
// that cannot be listed): then any file may be read by another program.
struct FilesReadElsewhere {
  std::set<std::string> names;
  bool known = true;
};
FilesReadElsewhere FilesReadByOtherPrograms(const std::string& folder);

}  // namespace plat
