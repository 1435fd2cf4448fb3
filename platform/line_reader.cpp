// Reading a large file line by line through a buffer of its own; the line
// ends are found eight bytes at a time.
#include "platform/line_reader.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/file_internal.h"
#include "platform/files.h"

namespace plat {

using detail::Native;
using detail::Reason;

namespace {

LineReadHook& ReadHook() {
  static LineReadHook hook;
  return hook;
}

// The test hook's answer for a reading at `offset`: a FileError when it
// fails it.
void AskReadHook(const std::string& path, std::uint64_t offset) {
  if (!ReadHook()) return;
  if (const int e = ReadHook()(Native(path).string(), offset); e != 0) {
    errno = e;
    throw FileError(Reason("cannot read the file"), path, e);
  }
}

}  // namespace

void SetLineReadHook(LineReadHook hook) { ReadHook() = std::move(hook); }

LineReader::LineReader(const std::string& path) : path_(path), buffer_(1 << 20, '\0') {
  file_ = OpenPlainFileForReading(path).release();
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    bufferOffset_ += begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  AskReadHook(path_, bufferOffset_ + end_);
  errno = 0;
  const std::size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (n == 0) {
    if (std::ferror(file_)) throw FileError(Reason("cannot read the file"), path_);
    atEnd_ = true;
    return false;
  }
  end_ += n;
  return true;
}

namespace {

// The bytes of a word equal to `byte`, marked by their high bit (exactly:
// no borrow runs from one byte into the next).
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kLows = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return ~(((x & kLows) + kLows) | x | kLows);
}

std::uint64_t WordAt(const char* data) {
  std::uint64_t word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

// The first CR or LF of data[i..end), or end. A project holds millions of
// short number lines, so the bytes are looked at eight at a time.
std::size_t LineEndFrom(const char* data, std::size_t i, std::size_t end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= end; i += 8) {
      const std::uint64_t word = WordAt(data + i);
      const std::uint64_t found = BytesEqual(word, '\r') | BytesEqual(word, '\n');
      if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found) / 8);
    }
  }
  while (i < end && data[i] != '\r' && data[i] != '\n') ++i;
  return i;
}

}  // namespace

bool LineReader::Next(std::string_view& line) {
  std::size_t scanned = begin_;
  for (;;) {
    const std::size_t i = LineEndFrom(buffer_.data(), scanned, end_);
    // A CR at the end of what is held may be followed by an LF not yet read.
    const bool complete = i < end_ && (buffer_[i] == '\n' || i + 1 < end_ || atEnd_);
    if (complete || (i == end_ && atEnd_)) {
      if (begin_ == end_ && atEnd_) return false;
      line = std::string_view(buffer_.data() + begin_, i - begin_);
      std::size_t next = i;
      if (next < end_ && buffer_[next++] == '\r' && next < end_ && buffer_[next] == '\n') ++next;
      begin_ = next;
      return true;
    }
    // Read on; the bytes held move to the front of the buffer.
    scanned = i - begin_;
    Fill();
    scanned += begin_;
  }
}

bool LineReader::Skip(std::uint64_t count) {
  std::string_view line;
  while (count > 0) {
    if constexpr (std::endian::native == std::endian::little) {
      // A line ends at every LF and at every CR that no LF follows; eight
      // bytes at a time, while the byte after the word is held.
      const char* data = buffer_.data();
      std::size_t i = begin_;
      for (; i + 9 <= end_; i += 8) {
        const std::uint64_t word = WordAt(data + i);
        const std::uint64_t lf = BytesEqual(word, '\n');
        const std::uint64_t lfAfter = (lf >> 8) | (data[i + 8] == '\n' ? 0x80ull << 56 : 0);
        std::uint64_t ends = lf | (BytesEqual(word, '\r') & ~lfAfter);
        // The marks counted: one bit a byte, summed into the top byte.
        const std::uint64_t n = ((ends >> 7) * 0x0101010101010101ull) >> 56;
        if (n < count) {
          count -= n;
          continue;
        }
        for (; count > 1; --count) ends &= ends - 1;
        begin_ = i + static_cast<std::size_t>(std::countr_zero(ends) / 8) + 1;
        return true;
      }
      begin_ = i;
    }
    // Near the end of what is held, a line at a time.
    if (!Next(line)) return false;
    --count;
  }
  return true;
}

bool LineReader::AtEnd() {
  while (begin_ == end_) {
    if (!Fill()) return true;
  }
  return false;
}

void LineReader::Seek(std::uint64_t offset) {
  AskReadHook(path_, offset);
  if (offset >= bufferOffset_ && offset <= bufferOffset_ + end_) {
    begin_ = static_cast<std::size_t>(offset - bufferOffset_);
    return;
  }
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
    throw FileError(Reason("cannot read the file"), path_);
  bufferOffset_ = offset;
  begin_ = end_ = 0;
  atEnd_ = false;
}

}  // namespace plat
