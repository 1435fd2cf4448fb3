// Folders that several programs share: the lock that keeps their changes
// apart (platform/shared_folders.cpp). The program holds no lock on the
// files its windows read: nothing a save does removes one.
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
// the lock was taken. While it is held, the files this layer makes,
// renames, removes, lists, looks at and reads directly in the folder go
// through the folder it locked (the system's *at calls on its descriptor),
// so that a link or another folder put at its name later leads nowhere
// else; the folder's own removal (RemoveEmptyFolder), a file's date
// (FileDateText) and LiesDirectlyInFolder still go by name.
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

// Removes the plain file at `path` (a leftover temporary file) unless a
// process holds an flock() lock on it (this program's readers and writers
// take none; a process that reads it without such a lock is not seen): it
// is opened without following a link, locked exclusively at once, and
// removed where the name still led to the locked file just before the
// removal. Returns Removed, Gone (nothing of the kind at
// the name) or Kept (locked, not a plain file, another file at the name, one
// that cannot be opened or locked).
enum class Removal { Removed, Gone, Kept };
Removal RemoveUnlockedFile(const std::string& path);

}  // namespace plat
