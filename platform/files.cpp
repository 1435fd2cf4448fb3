// Numbered file channels and file-system services. Input files are read into
// memory whole and consumed field by field or line by line; both LF and CRLF
// line ends are accepted. Output lines end with CRLF. The channels are the
// edge of the Windows-1252 file formats: lines are decoded as they are read
// in and encoded as they are written (TextOfFileBytes / FileBytesOfLine).
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/held_folders.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

constexpr const char* kLineEnd = "\r\n";

fs::path Native(const std::string& path) { return fs::path(NativePath(path)); }

// The reason of the last failed call, for the file error's text.
std::string Reason(const char* what) {
  const int e = errno;
  return e != 0 ? std::string(what) + " (" + std::strerror(e) + ")" : std::string(what);
}

FileStepHook g_stepHook;

// The test hook's answer for a step: 0 to run it, else the error to fail with.
int Step(FileStep step, const fs::path& path) { return g_stepHook ? g_stepHook(step, path.string()) : 0; }

// The system calls on a path, through the folder a FolderLock holds when
// the path lies directly in it (held_folders.h). Each gives 0 or the
// system's error number.
int StatAt(const fs::path& path, struct stat& status, bool followLink) {
  const held::At at = held::Resolve(path);
  return ::fstatat(at.folder, at.name.c_str(), &status, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}
int RenameAt(const fs::path& from, const fs::path& to) {
  const held::At a = held::Resolve(from), b = held::Resolve(to);
  return ::renameat(a.folder, a.name.c_str(), b.folder, b.name.c_str()) == 0 ? 0 : errno;
}
int LinkAt(const fs::path& from, const fs::path& to) {
  const held::At a = held::Resolve(from), b = held::Resolve(to);
  return ::linkat(a.folder, a.name.c_str(), b.folder, b.name.c_str(), 0) == 0 ? 0 : errno;
}
// Removes a file or a link, never a folder.
int UnlinkAt(const fs::path& path) {
  const held::At at = held::Resolve(path);
  return ::unlinkat(at.folder, at.name.c_str(), 0) == 0 ? 0 : errno;
}
int OpenAt(const fs::path& path, int flags, mode_t mode = 0) {
  const held::At at = held::Resolve(path);
  return ::openat(at.folder, at.name.c_str(), flags | O_CLOEXEC, mode);
}

// The name of a temporary file of this process beside `stem`'s file: hidden,
// unique, and short enough for any file name. RemoveLeftoverTemporaries
// knows the form.
fs::path TemporaryName(const fs::path& folder, const std::string& stem) {
  static std::atomic<unsigned> counter{0};
  return folder / ("." + stem.substr(0, 100) + ".~" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++) + ".tmp");
}
constexpr const char* kBackupEnding = ".old";

// Syncs a folder's entries to the disk; the error number, 0 when done. A
// file system that cannot sync a folder (EINVAL) counts as done.
int SyncFolderEntries(const fs::path& folder) {
  if (int e = Step(FileStep::SyncFolder, folder)) return e;
  const int fd = OpenAt(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  int e = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return e == EINVAL || e == ENOTSUP ? 0 : e;
}

// A file written under a temporary name beside its target: the target is
// touched only by the rename that puts the finished file in its place. A
// target that is a link is replaced by the rename like any file: the file
// the link names is never opened for writing.
class StagedFile {
 public:
  explicit StagedFile(std::string target) : target_(std::move(target)) {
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
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
      temporary_ = TemporaryName(destination_.parent_path(), destination_.filename().string());
      errno = Step(FileStep::Create, temporary_);
      if (errno != 0) break;
      const int fd = OpenAt(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
      if (fd >= 0) {
        file_ = ::fdopen(fd, "wb");
        if (!file_) ::close(fd);
      }
      if (!file_ && errno != EEXIST) break;
    }
    if (!file_) {
      const int code = errno;
      temporary_.clear();
      throw FileError(Reason("cannot make a temporary file beside the file"), target_, code);
    }
    // The new file keeps the permissions of the file it replaces.
    if (existingFile) ::fchmod(::fileno(file_), status.st_mode & 07777);
  }

  ~StagedFile() { Drop(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(const char* data, std::size_t size) {
    errno = 0;
    if (!file_ || std::fwrite(data, 1, size, file_) != size) Fail("cannot write the file");
  }
  void Write(const std::string& text) { Write(text.data(), text.size()); }

  // Every byte on the disk and the file closed; the write errors that a
  // buffered write keeps for its flush show here.
  void Finish() {
    if (!file_) Fail("cannot write the file");
    errno = 0;
    bool flushed = std::fflush(file_) == 0;
    if (flushed) {
      errno = Step(FileStep::SyncFile, temporary_);
      flushed = errno == 0 && ::fsync(::fileno(file_)) == 0;
    }
    const int code = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) {
      if (!flushed) errno = code;
      Fail("cannot write the file");
    }
  }

  // Renames the finished file over the target (the folder is not synced).
  void PutInPlace() {
    std::error_code ec;
    if (int e = Step(FileStep::Rename, destination_)) ec.assign(e, std::generic_category());
    if (!ec)
      if (int e = RenameAt(temporary_, destination_)) ec.assign(e, std::generic_category());
    if (ec) {
      errno = ec.value();
      Fail("cannot replace the file");
    }
    temporary_.clear();
  }

  // Removes the temporary file (nothing when it is in place already).
  void Drop() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
      UnlinkAt(temporary_);
      temporary_.clear();
    }
  }

  const std::string& Target() const { return target_; }
  const fs::path& Destination() const { return destination_; }
  const fs::path& Temporary() const { return temporary_; }

 private:
  [[noreturn]] void Fail(const char* what) {
    const int code = errno;
    const std::string reason = Reason(what);
    Drop();
    throw FileError(reason, target_, code);
  }

  std::string target_;   // program form
  fs::path destination_;
  fs::path temporary_;
  std::FILE* file_ = nullptr;
};

struct Channel {
  bool input = false;
  std::string path;      // program form
  std::string data;      // whole input file
  size_t pos = 0;
  bool trailingEmptyField = false;  // the file ended with a comma: one empty field remains
  std::unique_ptr<StagedFile> out;
  bool failed = false;   // a write failed and was reported
};

std::array<std::unique_ptr<Channel>, 256> g_channels;
double g_freeSpaceOverride = -1;

Channel& Checked(int channel, bool wantInput) {
  if (channel < 1 || channel > 255 || !g_channels[channel])
    throw FileError("file channel " + std::to_string(channel) + " is not open", "");
  Channel& c = *g_channels[channel];
  if (c.input != wantInput)
    throw FileError(std::string("file channel is not open for ") + (wantInput ? "input" : "output"), c.path);
  return c;
}

void CheckChannelNumber(int channel, const std::string& path) {
  if (channel < 1 || channel > 255) throw FileError("bad file channel " + std::to_string(channel), path);
}

}  // namespace

namespace {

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

}  // namespace

bool IsSpecialFile(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

namespace {

// The folders of ReadWithoutLinksIn, as this system names them.
std::set<std::string>& FoldersReadWithoutLinks() {
  static std::set<std::string> folders;
  return folders;
}

std::string FolderKey(const fs::path& folder) { return held::FolderKey(folder); }

constexpr const char* kNotPlainFile =
    "cannot open file for reading: it is no plain file (a pipe, a device or a folder)";

// Opens a file of a folder read without links: the folder and the file
// each without following a link, the file looked at before it is opened
// (a pipe would make the open wait) and opened without waiting. The file
// descriptor, or -1 with `failure` saying why.
int OpenWithoutLinks(const fs::path& native, const char*& failure) {
  const char* const isLink = "cannot open file for reading: it is a link";
  const int heldFolder = held::DescriptorOf(native.parent_path());
  const int folder = heldFolder >= 0 ? ::fcntl(heldFolder, F_DUPFD_CLOEXEC, 0)
                                     : ::open(native.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    failure = errno == ELOOP || errno == ENOTDIR ? "cannot open file for reading: its folder is a link" : nullptr;
    return -1;
  }
  struct stat status {};
  int fd = -1;
  if (::fstatat(folder, native.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    failure = nullptr;
  } else if (S_ISLNK(status.st_mode)) {
    failure = isLink;
  } else if (!S_ISREG(status.st_mode)) {
    failure = kNotPlainFile;
  } else {
    fd = ::openat(folder, native.filename().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) failure = errno == ELOOP ? isLink : nullptr;
  }
  const int code = errno;
  ::close(folder);
  errno = code;
  return fd;
}

}  // namespace

ReadFile OpenPlainFileForReading(const std::string& path) {
  const fs::path native = Native(path);
  const char* const cannotOpen = "cannot open file for reading";
  int fd = -1;
  if (FoldersReadWithoutLinks().count(FolderKey(native.parent_path())) != 0) {
    const char* failure = nullptr;
    fd = OpenWithoutLinks(native, failure);
    if (fd < 0) {
      const int code = errno;
      throw FileError(failure ? std::string(failure) : Reason(cannotOpen), path, failure ? 0 : code);
    }
  } else {
    // Looked at before it is opened: opening a pipe for reading waits for a
    // writer, and opening some devices does something.
    struct stat status {};
    errno = 0;
    if (const int e = StatAt(native, status, true); e != 0) {
      errno = e;
      const int code = errno;
      throw FileError(Reason(cannotOpen), path, code);
    }
    if (!S_ISREG(status.st_mode)) throw FileError(kNotPlainFile, path);
    // Opened without waiting, and looked at again: the name may have been
    // given to a pipe in between.
    fd = OpenAt(native, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      const int code = errno;
      throw FileError(Reason(cannotOpen), path, code);
    }
  }
  struct stat status {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw FileError(kNotPlainFile, path);
  }
  ReadFile file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    const int code = errno;
    ::close(fd);
    throw FileError(Reason(cannotOpen), path, code);
  }
  return file;
}

void OpenInput(int channel, const std::string& path) {
  CheckChannelNumber(channel, path);
  Close(channel);
  std::string bytes;
  ReadWholeFile(path, bytes);
  auto c = std::make_unique<Channel>();
  c->input = true;
  c->path = path;
  DropByteOrderMark(bytes);
  c->data = TextOfFileBytes(bytes);
  g_channels[channel] = std::move(c);
}

void OpenOutput(int channel, const std::string& path) {
  CheckChannelNumber(channel, path);
  Discard(channel);
  auto c = std::make_unique<Channel>();
  c->path = path;
  c->out = std::make_unique<StagedFile>(path);
  g_channels[channel] = std::move(c);
}

void Close(int channel) {
  if (channel < 1 || channel > 255 || !g_channels[channel]) return;
  auto c = std::move(g_channels[channel]);
  if (c->input || c->failed) return;  // a failed output is dropped with its temporary file
  c->out->Finish();
  c->out->PutInPlace();
  SyncFolderEntries(c->out->Destination().parent_path());
}

void Discard(int channel) {
  if (channel < 1 || channel > 255) return;
  g_channels[channel].reset();
}

void CloseAll() {
  for (int i = 1; i < 256; ++i) Discard(i);
}

bool IsOpen(int channel) { return channel >= 1 && channel <= 255 && g_channels[channel] != nullptr; }

std::string ReadField(int channel) {
  Channel& c = Checked(channel, true);
  if (c.trailingEmptyField) {
    c.trailingEmptyField = false;
    return {};
  }
  if (c.pos >= c.data.size()) throw FileError("read past the end of the file", c.path);
  size_t i = c.pos;
  const std::string& d = c.data;
  while (i < d.size() && d[i] != ',' && d[i] != '\n' && d[i] != '\r') ++i;
  std::string field = d.substr(c.pos, i - c.pos);
  if (i < d.size()) {
    if (d[i] == ',') {
      // A comma just before a line end leaves that line end for the next
      // read, which then gives an empty field; at the end of the file the
      // empty field is remembered.
      ++i;
      if (i == d.size()) c.trailingEmptyField = true;
    } else if (d[i] == '\r') {
      ++i;
      if (i < d.size() && d[i] == '\n') ++i;
    } else {
      ++i;
    }
  }
  c.pos = i;
  return field;
}

std::string ReadLine(int channel) {
  Channel& c = Checked(channel, true);
  if (c.trailingEmptyField) {
    c.trailingEmptyField = false;
    return {};
  }
  if (c.pos >= c.data.size()) throw FileError("read past the end of the file", c.path);
  const std::string& d = c.data;
  size_t i = c.pos;
  while (i < d.size() && d[i] != '\n' && d[i] != '\r') ++i;
  std::string line = d.substr(c.pos, i - c.pos);
  if (i < d.size()) {
    if (d[i] == '\r') {
      ++i;
      if (i < d.size() && d[i] == '\n') ++i;
    } else {
      ++i;
    }
  }
  c.pos = i;
  return line;
}

bool AtEnd(int channel) {
  Channel& c = Checked(channel, true);
  return c.pos >= c.data.size() && !c.trailingEmptyField;
}

void WriteLine(int channel, const std::string& text) {
  Channel& c = Checked(channel, false);
  if (c.failed) throw FileError("cannot write the file", c.path);
  try {
    c.out->Write(FileBytesOfLine(text));
    c.out->Write(kLineEnd, 2);
  } catch (const FileError&) {
    c.failed = true;
    throw;
  }
}

std::string ShownPath(const std::string& programPath) {
  std::string s = programPath;
  for (char& ch : s)
    if (ch == '\\') ch = '/';
  // Collapse doubled separators that joining "folder\" with "\name" gives.
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  return out;
}

std::string NativePath(const std::string& programPath) { return ShownPath(programPath); }

std::string ProgramPath(const std::string& nativePath) {
  std::string s = nativePath;
  for (char& ch : s)
    if (ch == '/') ch = '\\';
  return s;
}

bool FileExists(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && S_ISREG(status.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat status {};
  return StatAt(Native(path), status, true) == 0 && S_ISDIR(status.st_mode);
}

bool CreateFolder(const std::string& path, int* errorCode) {
  std::error_code ec;
  if (int e = Step(FileStep::Create, Native(path))) ec.assign(e, std::generic_category());
  if (!ec) fs::create_directories(Native(path), ec);
  if (FolderExists(path)) return true;
  if (errorCode) *errorCode = ec ? ec.value() : EEXIST;
  return false;
}

EntryKind KindOfEntry(const std::string& path) {
  struct stat status {};
  if (StatAt(Native(path), status, false) != 0) return EntryKind::None;
  if (S_ISLNK(status.st_mode)) return EntryKind::Link;
  if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
  if (S_ISREG(status.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (const int heldFolder = held::DescriptorOf(Native(folder)); heldFolder >= 0) {
    // The folder locked, whatever bears its name now.
    const int fd = ::openat(heldFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir && fd >= 0) ::close(fd);
    while (dir != nullptr) {
      const dirent* e = ::readdir(dir);
      if (e == nullptr) break;
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir) ::closedir(dir);
    return names;
  }
  std::error_code ec;
  for (fs::directory_iterator it(Native(folder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

void SyncFolder(const std::string& folder) {
  if (int e = SyncFolderEntries(Native(folder))) {
    errno = e;
    throw FileError(Reason("cannot write the folder to the disk"), folder, e);
  }
}

namespace {

// The parts of a name of the temporary files' form: "." stem ".~" pid "-"
// number ".tmp", of a set-aside old file with ".old" after it. False for
// any other name.
bool TemporaryParts(const std::string& name, std::string& stem, std::string& pid) {
  std::string rest = name;
  if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, kBackupEnding) == 0) rest.resize(rest.size() - 4);
  if (rest.size() < 8 || rest[0] != '.' || rest.compare(rest.size() - 4, 4, ".tmp") != 0) return false;
  rest.resize(rest.size() - 4);
  const std::size_t mark = rest.rfind(".~");
  const std::size_t dash = rest.rfind('-');
  if (mark == std::string::npos || mark == 0 || dash == std::string::npos || dash < mark + 3 ||
      dash + 1 == rest.size())
    return false;
  pid = rest.substr(mark + 2, dash - mark - 2);
  const std::string number = rest.substr(dash + 1);
  auto digits = [](const std::string& t) {
    return t.find_first_not_of("0123456789") == std::string::npos && t.size() < 10;
  };
  if (!digits(pid) || !digits(number)) return false;
  stem = rest.substr(1, mark - 1);
  return true;
}

}  // namespace

bool HasTemporaryForm(const std::string& name) {
  std::string stem, pid;
  return TemporaryParts(name, stem, pid);
}

int RemoveLeftoverTemporaries(const std::string& folder, const std::string& forName,
                              const std::set<std::string>& keep) {
  int removed = 0;
  for (const std::string& name : FolderEntries(folder)) {
    std::string stem, pid;
    if (!TemporaryParts(name, stem, pid) || keep.count(name) != 0) continue;
    if (!forName.empty() && stem != forName.substr(0, 100)) continue;
    // A writer that still runs keeps its own.
    const pid_t owner = static_cast<pid_t>(std::stol(pid));
    if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "\\" + name;
    if (KindOfEntry(path) != EntryKind::File) continue;
    if (RemoveFile(path)) ++removed;
  }
  return removed;
}

bool RemoveFile(const std::string& path) {
  const fs::path native = Native(path);
  struct stat status {};
  if (StatAt(native, status, false) != 0 || S_ISDIR(status.st_mode)) return false;
  if (Step(FileStep::Remove, native) != 0) return false;
  return UnlinkAt(native) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(Native(path), ec) && fs::is_empty(Native(path), ec) && fs::remove(Native(path), ec);
}

void ReplaceFileWithLines(const std::string& path, const std::vector<std::string>& lines) {
  FileReplacement file;
  file.Lines(path, lines);
  file.Commit();
}

void ReplaceFileWithBytes(const std::string& path, const std::string& bytes) {
  FileReplacement file;
  file.Bytes(path, bytes);
  file.Commit();
}

void ReplaceFileWithStream(const std::string& path, const std::function<void(FileBuffer&)>& make) {
  FileReplacement file;
  file.Stream(path, make);
  file.Commit();
}

// ---------------------------------------------------------------------------
// Bytes written as they are made

FileBuffer::FileBuffer(std::function<void(const std::string&)> write) : write_(std::move(write)) {
  // Room for a block and the row that passes its end.
  bytes_.reserve(kBlock + (kBlock >> 4));
}

void FileBuffer::Line(const std::string& text) {
  bytes_ += FileBytesOfLine(text);
  bytes_ += kLineEnd;
  Flush();
}

void FileBuffer::WriteOut() {
  write_(bytes_);
  bytes_.clear();
}

// ---------------------------------------------------------------------------
// Several files replaced together

struct FileReplacement::Staged {
  explicit Staged(const std::string& target) : file(target) {}
  StagedFile file;
  fs::path backup;  // the old file under a second name while the set is put in place
};

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

void FileReplacement::Copy(const std::string& from, const std::string& to) {
  const ReadFile in = OpenPlainFileForReading(from);
  auto staged = std::make_unique<Staged>(to);
  std::array<char, 1 << 16> buffer;
  for (;;) {
    errno = 0;
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (n > 0) staged->file.Write(buffer.data(), n);
    if (n < buffer.size()) {
      if (std::ferror(in.get())) throw FileError(Reason("cannot read the file"), from);
      break;
    }
  }
  staged->file.Finish();
  staged_.push_back(std::move(staged));
}

void FileReplacement::Lines(const std::string& path, const std::vector<std::string>& lines) {
  Stream(path, [&lines](FileBuffer& out) {
    for (const std::string& line : lines) out.Line(line);
  });
}

void FileReplacement::Stream(const std::string& path, const std::function<void(FileBuffer&)>& make) {
  auto staged = std::make_unique<Staged>(path);
  StagedFile& file = staged->file;
  FileBuffer out([&file](const std::string& bytes) { file.Write(bytes); });
  make(out);
  out.WriteOut();
  file.Finish();
  staged_.push_back(std::move(staged));
}

void FileReplacement::Bytes(const std::string& path, const std::string& bytes) {
  auto staged = std::make_unique<Staged>(path);
  staged->file.Write(bytes);
  staged->file.Finish();
  staged_.push_back(std::move(staged));
}

void FileReplacement::Commit() {
  // The folders whose entries change, each synced once the renames are done.
  std::vector<fs::path> folders;
  for (const auto& s : staged_) {
    const fs::path folder = s->file.Destination().parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  auto syncFolders = [&folders] {
    for (const fs::path& folder : folders) SyncFolderEntries(folder);
  };
  if (staged_.size() == 1) {
    // One file: the rename alone replaces it, the old or the new one is there at any moment.
    staged_.front()->file.PutInPlace();
    staged_.clear();
    syncFolders();
    return;
  }
  // Each old file is kept under a second name (a hard link where the file
  // system has them) until every new file is in place.
  std::size_t done = 0;
  std::string failure;
  std::string failedTarget;
  int failedCode = 0;
  for (; done < staged_.size(); ++done) {
    Staged& s = *staged_[done];
    std::error_code ec;
    struct stat status {};
    if (StatAt(s.file.Destination(), status, false) == 0) {
      fs::path backup = s.file.Temporary();
      backup += kBackupEnding;
      if (int e = Step(FileStep::Rename, backup)) ec.assign(e, std::generic_category());
      if (!ec)
        if (int e = LinkAt(s.file.Destination(), backup)) ec.assign(e, std::generic_category());
      if (ec && ec.value() != EROFS) {
        ec.clear();
        if (int e = RenameAt(s.file.Destination(), backup)) ec.assign(e, std::generic_category());
      }
      if (ec) {
        errno = failedCode = ec.value();
        failure = Reason("cannot replace the file");
        failedTarget = s.file.Target();
        break;
      }
      s.backup = backup;
    }
    try {
      s.file.PutInPlace();
    } catch (const FileError& e) {
      failure = e.what();
      failedTarget = s.file.Target();
      failedCode = e.code();
      break;
    }
  }
  if (done == staged_.size()) {
    syncFolders();
    bool removed = false;
    for (auto& s : staged_)
      if (!s->backup.empty() && Step(FileStep::Remove, s->backup) == 0) removed = UnlinkAt(s->backup) == 0 || removed;
    staged_.clear();
    if (removed) syncFolders();
    return;
  }
  // Every old file back in its place; the new ones go.
  for (std::size_t k = 0; k <= done && k < staged_.size(); ++k) {
    Staged& s = *staged_[k];
    if (!s.backup.empty()) {
      RenameAt(s.backup, s.file.Destination());
    } else if (k < done) {
      UnlinkAt(s.file.Destination());
    }
  }
  staged_.clear();
  syncFolders();
  throw FileError(failure, failedTarget, failedCode);
}

// ---------------------------------------------------------------------------
// Reading line by line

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

bool LiesDirectlyInFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path entry = fs::weakly_canonical(Native(path), ec);
  if (ec) return false;
  const fs::path root = fs::weakly_canonical(Native(folder), ec);
  if (ec || !entry.has_filename()) return false;
  return entry.parent_path() == root && entry.filename() != "." && entry.filename() != "..";
}

std::string FileDateText(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(Native(path), ec);
  if (ec) return {};
  // GCC 12 has no clock_cast; shift by the distance between the two clocks.
  auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

double FreeDiskSpace(const std::string& path) {
  if (g_freeSpaceOverride >= 0) return g_freeSpaceOverride;
  fs::path p = Native(path);
  std::error_code ec;
  while (!p.empty() && !fs::exists(p, ec)) p = p.parent_path();
  if (p.empty()) p = fs::current_path(ec);
  auto info = fs::space(p, ec);
  return ec ? 0 : double(info.available);
}

void SetFreeDiskSpaceOverride(double bytes) { g_freeSpaceOverride = bytes; }

void SetFileStepHook(FileStepHook hook) { g_stepHook = std::move(hook); }

void ReadWithoutLinksIn(const std::string& folder) { FoldersReadWithoutLinks().insert(FolderKey(Native(folder))); }

bool ReadsWithoutLinksIn(const std::string& folder) {
  return FoldersReadWithoutLinks().count(FolderKey(Native(folder))) != 0;
}

FileIdentity IdentityOfFile(const std::string& path) {
  FileIdentity identity;
  struct stat status {};
  if (StatAt(Native(path), status, false) != 0) return identity;
  identity.exists = true;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.inode = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return identity;
}

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::SyncFile: return "sync file";
    case FileStep::Rename: return "rename";
    case FileStep::Remove: return "remove";
    case FileStep::SyncFolder: return "sync folder";
  }
  return "";
}

FileFailure FileError::failure() const {
  switch (code_) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileFailure::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM: return FileFailure::WriteProtected;
    default: return FileFailure::Other;
  }
}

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
    throw FileError(Reason("cannot read the file"), path, code);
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
  DropByteOrderMark(text);
  if (!IsUtf8(text)) text = TextOfFileBytes(text);
}

std::string ReadWholeTextFile(const std::string& path) {
  std::string text;
  ReadWholeTextFile(path, text);
  return text;
}

std::string WindowsDirectory() {
  if (const char* env = std::getenv("SORVAN_WINDOWS_DIR"); env && *env) return ProgramPath(env);
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = "/tmp";
  return ProgramPath(base + "/sorvan/windows");
}

}  // namespace plat
