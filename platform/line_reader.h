// Reading a file too large to hold whole, line by line. It is opened as
// every file read is (OpenPlainFileForReading); a failure throws FileError
// (platform/files.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Test hook: called before a LineReader reads more of its file and before
// it goes back (or on) to a place in it (Seek, even to a place it holds),
// with the native path and the offset in the file where it reads or goes.
// A system error number it returns fails that reading as a read error of
// the system would (FileError); 0 lets it run. An empty hook removes it.
using LineReadHook = std::function<int(const std::string& nativePath, std::uint64_t offset)>;
void SetLineReadHook(LineReadHook hook);

// Reads a file line by line through a buffer of its own, for files too large
// to hold whole (a project of many long spectra). A line ends at CR LF, LF or
// CR; the last line needs no line end. The file stays open while the reader
// lives, so a second pass reads the same file even if it is replaced meanwhile.
// Lines come as the file's bytes: a text line becomes a program text through
// TextOfFileBytes (numbers are ASCII and need nothing).
class LineReader {
 public:
  explicit LineReader(const std::string& path);  // throws FileError
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file.
  // Throws FileError when the file cannot be read.
  bool Next(std::string_view& line);
  // Passes over the next `count` lines as that many Next calls would, at a
  // fraction of their cost; false when the file ends before.
  bool Skip(std::uint64_t count);
  bool AtEnd();
  // Where the next line begins, and going back (or on) to such a place.
  std::uint64_t Offset() const { return bufferOffset_ + begin_; }
  void Seek(std::uint64_t offset);

 private:
  bool Fill();  // more bytes after the ones held; false at the end

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::uint64_t bufferOffset_ = 0;
  bool atEnd_ = false;
};

}  // namespace plat
