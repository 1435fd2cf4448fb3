// A file written under a temporary name beside its target and renamed over
// it once it is whole on the disk (platform/staged_file.h).
#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/held_folders.h"

namespace fs = std::filesystem;

namespace plat::detail {

// The order matters: a folder at the name and an existing file that cannot be written are refused
// before any temporary file is made, so those failures leave nothing behind.
StagedFile::StagedFile(std::string target) : target_(std::move(target)) {
  destination_ = Native(target_);
  struct stat status {};
  const bool there = StatAt(destination_, status, false) == 0;
  if (there && S_ISDIR(status.st_mode)) throw FileError("cannot write the file: a folder has its name", target_);
  const bool existingFile = there && S_ISREG(status.st_mode);
  if (existingFile) {
    const held::At at = held::Resolve(destination_);
    if (::faccessat(at.folder, at.name.c_str(), W_OK, 0) != 0)
      throw FileError(Reason("cannot write the file"), target_, errno);
  }
  if (const int fd = CreateTemporaryBeside(destination_, temporary_); fd >= 0) {
    file_ = ::fdopen(fd, "wb");
    // If fdopen fails, the descriptor is closed and the temporary file removed, and errno is
    // restored so that the error thrown names fdopen's failure, not one from close or unlink.
    if (!file_) {
      const int code = errno;
      ::close(fd);
      UnlinkAt(temporary_);
      errno = code;
    }
  }
  if (!file_) {
    const int code = errno;
    // Nothing is left to remove, since the temporary file was never made or is already unlinked.
    temporary_.clear();
    throw FileError(Reason("cannot make a temporary file beside the file"), target_, code);
  }
  // The new file keeps the permissions of the file it replaces.
  if (existingFile) ::fchmod(::fileno(file_), status.st_mode & 07777);
}

void StagedFile::Write(const char* data, std::size_t size) {
  // errno is cleared so that a short write which sets no errno reports code 0 instead of a stale
  // one.
  errno = 0;
  if (!file_ || std::fwrite(data, 1, size, file_) != size) Fail("cannot write the file");
}

void StagedFile::Finish() {
  if (!file_) Fail("cannot write the file");
  errno = 0;
  bool flushed = std::fflush(file_) == 0;
  if (flushed) {
    // The Step hook runs before fsync; a nonzero value it returns stands as the error and fsync is
    // skipped.
    errno = Step(FileStep::SyncFile, temporary_);
    flushed = errno == 0 && ::fsync(::fileno(file_)) == 0;
  }
  // The flush error is saved before fclose, which may overwrite errno. The file is closed even
  // after a failed flush, and the flush error wins over the close error.
  const int code = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed) {
    if (!flushed) errno = code;
    Fail("cannot write the file");
  }
}

void StagedFile::PutInPlace() { RenameToDestination(RenameAt, "cannot replace the file"); }

void StagedFile::PutInPlaceAsNew() { RenameToDestination(RenameNewAt, "cannot put the new file in place"); }

void StagedFile::RenameToDestination(int (*rename)(const std::filesystem::path&, const std::filesystem::path&),
                                     const char* what) {
  std::error_code ec;
  // The Step hook's nonzero result counts as the rename's error, and the rename is then not
  // attempted.
  if (int e = Step(FileStep::Rename, destination_)) ec.assign(e, std::generic_category());
  if (!ec)
    if (int e = rename(temporary_, destination_)) ec.assign(e, std::generic_category());
  if (ec) {
    errno = ec.value();
    Fail(what);
  }
  // temporary_ is cleared only after a successful rename, so a later Drop does not unlink the file
  // now at the target.
  temporary_.clear();
}

void StagedFile::Drop() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    UnlinkAt(temporary_);
    temporary_.clear();
  }
}

// The error code and reason are taken before Drop, whose fclose and unlink may change errno.
void StagedFile::Fail(const char* what) {
  const int code = errno;
  const std::string reason = Reason(what);
  Drop();
  throw FileError(reason, target_, code);
}

}  // namespace plat::detail
