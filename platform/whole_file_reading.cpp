// Whole files read at once: as bytes, or as program text decoded line by
// line as the input channels decode it, byte-order marks dropped.
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/text.h"

namespace plat {

namespace detail {

// Drops the UTF-8 byte-order mark that files from many Windows tools begin
// with: it is no character of the text, and its bytes would otherwise stand
// before the first item. Files joined from several such files carry it at
// the start of later lines too; it goes there as well, so that a line reads
// the same wherever it stands (a table that sorts its lines and saves them
// reads back what it wrote). A line starts after a line feed or after a
// carriage return, as the line readers take either for a line's end. A
// file marked twice over (a marked file saved again by a program that marks
// what it writes) loses every mark before its first line.
void DropByteOrderMark(std::string& bytes) {
  static const std::string kMark = "\xEF\xBB\xBF";
  if (bytes.find(kMark) == std::string::npos) return;
  std::string kept;
  kept.reserve(bytes.size());
  std::size_t line = 0;
  while (line < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", line);
    end = end == std::string::npos ? bytes.size() : end + 1;
    std::size_t from = line;
    while (bytes.compare(from, kMark.size(), kMark) == 0) from += kMark.size();
    kept.append(bytes, from, end - from);
    line = end;
  }
  bytes.swap(kept);
}

}  // namespace detail

void ReadWholeFile(const std::string& path, std::string& text) {
  const ReadFile in = OpenPlainFileForReading(path);
  // Read at once into a string of the file's size (a growing copy takes and
  // copies its room several times over for a large file); what a file that
  // grew meanwhile holds further is read after it.
  text.clear();
  struct stat status {};
  std::size_t size = 0;
  if (::fstat(::fileno(in.get()), &status) == 0 && status.st_size > 0) size = static_cast<std::size_t>(status.st_size);
  auto fail = [&path] {
    const int code = errno;
    throw FileError(detail::Reason("cannot read the file"), path, code);
  };
  errno = 0;
  text.resize(size);
  const std::size_t held = size > 0 ? std::fread(text.data(), 1, size, in.get()) : 0;
  text.resize(held);
  if (std::ferror(in.get())) fail();
  std::array<char, 1 << 16> more;
  while (held == size && !std::feof(in.get())) {
    const std::size_t n = std::fread(more.data(), 1, more.size(), in.get());
    text.append(more.data(), n);
    if (std::ferror(in.get())) fail();
    if (n < more.size()) break;
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::string text;
  ReadWholeFile(path, text);
  return text;
}

void ReadWholeTextFile(const std::string& path, std::string& text) {
  ReadWholeFile(path, text);
  detail::DropByteOrderMark(text);
  if (!IsUtf8(text)) text = TextOfFileBytes(text);
}

std::string ReadWholeTextFile(const std::string& path) {
  std::string text;
  ReadWholeTextFile(path, text);
  return text;
}

}  // namespace plat
