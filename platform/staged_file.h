// Inside the file layer: a file written under a temporary name beside its
// target, which the output channels (file_channels.cpp) and the replacing
// writers (file_replacement.cpp) write through. Included only by
// platform/*.cpp.
#pragma once
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace plat::detail {

// The target is touched only by the rename that puts the finished file in
// its place. A target that is a link is replaced by the rename like any
// file: the file the link names is never opened for writing. Every failure
// throws FileError naming the target and removes the temporary file.
class StagedFile {
 public:
  // Makes the temporary file; the new file is given the permission bits of
  // the file it replaces (as far as fchmod allows; owner, group, ACLs and
  // other hard links are not kept).
  explicit StagedFile(std::string target);
  ~StagedFile() { Drop(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(const char* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }

  // Every byte on the disk and the file closed; the write errors that a
  // buffered write keeps for its flush show here.
  void Finish();
  // Renames the finished file over the target (the folder is not synced).
  void PutInPlace();
  // Renames the finished file to the target, where nothing may lie: a file
  // put there meanwhile stays, and the rename fails (RenameNewAt: on a file
  // system with neither a no-replace rename nor hard links, only one there
  // just before the rename).
  void PutInPlaceAsNew();
  // Removes the temporary file (nothing when it is in place already).
  void Drop() noexcept;

  const std::string& Target() const { return target_; }
  const std::filesystem::path& Destination() const { return destination_; }
  const std::filesystem::path& Temporary() const { return temporary_; }

 private:
  [[noreturn]] void Fail(const char* what);
  // Renames the finished file to the target by `rename` (RenameAt or
  // RenameNewAt); a failure says `what`.
  void RenameToDestination(int (*rename)(const std::filesystem::path&, const std::filesystem::path&),
                           const char* what);

  std::string target_;  // program form
  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace plat::detail
