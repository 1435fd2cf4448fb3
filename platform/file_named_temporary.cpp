// The temporary file beside a target for a writer that opens its output
// only by name (platform/file_replacement.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_internal.h"
#include "platform/file_replacement.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace plat {

NamedTemporaryFile::NamedTemporaryFile(const std::string& path) {
  const fs::path target = detail::Native(path);
  int code = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temporary = detail::TemporaryName(target.parent_path(), target.filename().string());
    code = detail::Step(FileStep::Create, temporary);
    if (code != 0) break;
    const int fd = detail::OpenAt(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      ::close(fd);
      name_ = ProgramPath(temporary.string());
      return;
    }
    code = errno;
    if (code != EEXIST) break;
  }
  throw FileError("cannot make a temporary file beside the file", path, code);
}

NamedTemporaryFile::~NamedTemporaryFile() { detail::UnlinkAt(detail::Native(name_)); }

int NamedTemporaryFile::AppendError() const {
  const int fd = detail::OpenAt(detail::Native(name_), O_WRONLY | O_APPEND | O_NOFOLLOW);
  if (fd < 0) return errno;
  const int code = ::write(fd, "\n", 1) == 1 ? 0 : errno;
  ::close(fd);
  return code;
}

}  // namespace plat
