// Folders that several programs share: the lock that keeps their changes
// apart, and the locks on the files each program reads, which keep a file
// from being removed while any program reads it (platform/shared_folders.cpp).
// Included by platform/files.h.
#pragma once
#include <cstdint>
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

// The files the running programs read. A program holds a shared lock (the
// system's advisory flock) on every file its windows read, on a read-only
// descriptor, for as long as they read it; the lock goes with the program
// however it ends, needs no room on the disk and no right to write, and is
// seen by every program that can open the file, whoever runs it. A file is
// removed as unread (RemoveFileNoneReads) only when an exclusive lock on it
// can be had at once, which a shared lock of any program, this one's own
// included, refuses.
//
// Makes `paths` (program form) the files this program holds read: locks the
// new ones and gives up the locks of those no longer named (one lock per
// file, however many paths name it). A file that is not there, or no plain
// file, is left out. Returns the paths whose lock could not be taken (a
// file system without such locks, no descriptor left): another program's
// save cannot see that they are read.
std::vector<std::string> HoldFilesRead(const std::vector<std::string>& paths);
// Removes the file at `path` when no running program holds it read: it is
// opened without following a link, locked exclusively at once, and removed
// only while the name still leads to the file locked and (when `inode` is
// not 0) that is the file of that number. Returns Removed, Gone (nothing
// of the kind at the name) or Kept (read, not a plain file, another file
// at the name, one that cannot be opened or locked).
enum class Removal { Removed, Gone, Kept };
Removal RemoveFileNoneReads(const std::string& path, std::uint64_t inode = 0);
// The file number of the plain file at `path` (not followed if a link), 0
// when there is none.
std::uint64_t PlainFileNumber(const std::string& path);

// Raises this program's limit of open files to the most the system allows:
// each file the windows read holds a descriptor.
void AllowEveryFileToBeHeld();

}  // namespace plat
