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
  fs::path temporary;
  const int fd = detail::CreateTemporaryBeside(detail::Native(path), temporary);
  if (fd < 0) throw FileError("cannot make a temporary file beside the file", path, errno);
  ::close(fd);
  name_ = ProgramPath(temporary.string());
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
