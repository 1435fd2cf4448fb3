// Files replaced whole, never written in place. Every writer here (as the
// output channels of platform/files.h) writes a temporary file beside its
// target, syncs it to the disk and renames it over the target, then asks
// for the folder to be synced (only CommitNew reports a failed folder sync;
// the new file is in place either way): a file replaced alone is at any
// moment the old file or the new one, whole, also when the program is
// killed (for several at once see FileReplacement). A target that is a link is
// replaced by the new file; what the link names is never written. Every
// failure throws FileError (platform/files.h) naming the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The bytes of a file as they are made, written out a block at a time: a
// maker appends to Bytes() (or gives Line a program text) and calls Flush
// now and then, which writes the bytes held once they fill a block. A file
// far larger than a block (a project of many long spectra, a table of all
// of them) so never takes more memory than one. A failed write throws
// FileError as the writer below throws it.
class FileBuffer {
 public:
  static constexpr std::size_t kBlock = 1 << 20;
  std::string& Bytes() { return bytes_; }
  void Flush() {
    if (bytes_.size() >= kBlock) WriteOut();
  }
  // `text` in its file form (FileBytesOfLine), ended by CRLF.
  void Line(const std::string& text);
  // `watcher` is given every run of bytes as it is written out, in order.
  void Watch(std::function<void(const std::string&)> watcher) { watch_ = std::move(watcher); }

 private:
  friend class FileReplacement;
  explicit FileBuffer(std::function<void(const std::string&)> write);
  void WriteOut();
  std::function<void(const std::string&)> write_;
  std::function<void(const std::string&)> watch_;
  std::string bytes_;
};

// Writes `lines` (each in its file form, FileBytesOfLine, ended by CRLF)
// into a temporary file beside `path`, then renames it over `path`. A failure at any step throws FileError and
// leaves `path` as it was: a failed save never truncates the old file.
void ReplaceFileWithLines(const std::string& path, const std::vector<std::string>& lines);
// The same for the bytes `make` puts into the buffer it is given, written
// out as they are made.
void ReplaceFileWithStream(const std::string& path, const std::function<void(FileBuffer&)>& make);
// The same for a file of bytes written as they are (a picture, or text the
// caller put into file form itself).
void ReplaceFileWithBytes(const std::string& path, const std::string& bytes);

// An empty file under a temporary name beside `path`, made here for a
// writer that opens its output only by name (Qt's printer writes a PDF file
// so), and removed when it goes. Made at once, so that a folder that cannot
// take the file refuses before anything is written. The finished bytes are
// read back (ReadWholeFile) and put in place with ReplaceFileWithBytes.
// Qt opens it again by its name: unlike the other writers', a link put at
// that name meanwhile would be followed.
class NamedTemporaryFile {
 public:
  // Throws FileError naming `path` when the file cannot be made.
  explicit NamedTemporaryFile(const std::string& path);
  ~NamedTemporaryFile();
  NamedTemporaryFile(const NamedTemporaryFile&) = delete;
  NamedTemporaryFile& operator=(const NamedTemporaryFile&) = delete;

  // Its name in program form.
  const std::string& Name() const { return name_; }
  // The system's error number with which one more byte appended to the file
  // fails, 0 when it goes in: for a writer that reports no write error, what
  // cut its output short (a full disk refuses that byte too).
  int AppendError() const;

 private:
  std::string name_;
};

// Several files replaced together: each is written completely under a
// temporary name beside its target first; Commit then puts all of them in
// place, one rename each, and asks for their folders to be synced, or, when
// one rename fails, tries to put every old file back and throws. Files not committed (an error
// on the way, no Commit) are removed, so the old files stay byte for byte.
// Every failure throws FileError naming the file it concerns. A program
// killed between two renames leaves each file old or new, but not the set:
// a caller that needs the set to change at once writes only to names that
// nothing uses yet and names them last in one file (a project does). Where
// the file system gives no second name (hard link), an old file is moved
// aside before its new one goes in: a program killed between those two
// renames leaves nothing at that name and the old file only under its
// temporary name with ".old" after it.
class FileReplacement {
 public:
  FileReplacement();
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // `to` will hold a copy of `from`.
  void Copy(const std::string& from, const std::string& to);
  // `path` will hold `lines`, each in its file form (FileBytesOfLine) and
  // ended by CRLF.
  void Lines(const std::string& path, const std::vector<std::string>& lines);
  // `path` will hold `bytes` as they are.
  void Bytes(const std::string& path, const std::string& bytes);
  // `path` will hold what `make` puts into the buffer it is given, written
  // out a block at a time as it is made (FileBuffer).
  void Stream(const std::string& path, const std::function<void(FileBuffer&)>& make);
  void Commit();
  // Puts each file in place in turn under its name, where nothing may lie
  // (files that are new, not replacements), and syncs their folders. A
  // rename that fails, or finds a file put at its name meanwhile (which
  // stays, but on a file system with neither a no-replace rename nor hard
  // links only when it was there just before the rename), throws; the
  // files put in place before it stay, as new files that replaced nothing,
  // and the rest are removed as temporaries.
  void CommitNew();

 private:
  struct Staged;
  // The folders of the staged files, each once.
  std::vector<std::filesystem::path> StagedFolders() const;
  std::vector<std::unique_ptr<Staged>> staged_;
};

}  // namespace plat
