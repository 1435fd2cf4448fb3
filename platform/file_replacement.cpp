// Files replaced whole: each written under a temporary name beside its
// target, synced, and renamed over it, alone (the ReplaceFileWith writers)
// or several together (FileReplacement); the bytes of a file written out a
// block at a time as they are made (FileBuffer).
#include "platform/file_replacement.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace plat {

using detail::Reason;
using detail::RenameAt;
using detail::StatAt;
using detail::Step;
using detail::SyncFolderEntries;
using detail::UnlinkAt;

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
  bytes_ += detail::kLineEnd;
  Flush();
}

void FileBuffer::WriteOut() {
  if (watch_) watch_(bytes_);
  write_(bytes_);
  bytes_.clear();
}

// ---------------------------------------------------------------------------
// Several files replaced together

struct FileReplacement::Staged {
  explicit Staged(const std::string& target) : file(target) {}
  detail::StagedFile file;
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
  detail::StagedFile& file = staged->file;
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

std::vector<fs::path> FileReplacement::StagedFolders() const {
  std::vector<fs::path> folders;
  for (const auto& s : staged_) {
    const fs::path folder = s->file.Destination().parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

void FileReplacement::CommitNew() {
  const std::vector<fs::path> folders = StagedFolders();
  for (auto& s : staged_) {
    try {
      s->file.PutInPlaceAsNew();
    } catch (const FileError&) {
      for (const fs::path& folder : folders) SyncFolderEntries(folder);
      staged_.clear();
      throw;
    }
  }
  staged_.clear();
  // What names the new files is written only once they are on the disk.
  for (const fs::path& folder : folders) SyncFolder(ProgramPath(folder.string()));
}

void FileReplacement::Commit() {
  // The folders whose entries change, each synced once the renames are done.
  const std::vector<fs::path> folders = StagedFolders();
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
      backup += detail::kBackupEnding;
      if (int e = Step(FileStep::Rename, backup)) ec.assign(e, std::generic_category());
      if (!ec)
        if (int e = detail::LinkAt(s.file.Destination(), backup)) ec.assign(e, std::generic_category());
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

}  // namespace plat
