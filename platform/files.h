// Numbered file channels and file-system services. The writers that replace
// a file whole are declared in platform/file_replacement.h, the reader of
// large files line by line in platform/line_reader.h.
// Paths are given in program form with backslashes ("\settings\paraset1.par",
// "C:\data\x.vms" is not supported: a leading backslash is the root); the
// layer maps them to this system. Reads accept LF and CRLF line ends; writes
// end every line with CRLF.
// The channels read and write text files of Windows-1252 formats: a line read
// is taken as UTF-8 when it is UTF-8 and as Windows-1252 otherwise; a line
// written is Windows-1252 when every character fits, else UTF-8, so that it
// always reads back as it was (platform/text.h, TextOfFileBytes and
// FileBytesOfLine).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/shared_folders.h"  // FolderLock, the locks on the files read

namespace plat {

// What made a file fail, as far as the user can act on it.
enum class FileFailure {
  NoSpace,         // the disk (or the user's share of it) is full
  WriteProtected,  // a read-only disk, or a file or folder the user may not write
  Other,           // anything else (a damaged disk, a folder where a file should be, ...)
};

// A file that cannot be opened, read or written. `path()` names the file in
// program form so that the message shown to the user can name it; `code()`
// is the system's error number of the failure (0 when the layer itself
// refused).
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, const std::string& path, int code = 0)
      : std::runtime_error(what), path_(path), code_(code) {}
  const std::string& path() const { return path_; }
  int code() const { return code_; }
  FileFailure failure() const;
  // Whether the system said that nothing is at the path (or a folder on
  // the way is not there).
  bool missing() const;

 private:
  std::string path_;
  int code_ = 0;
};

// A file opened for reading; closed when it goes.
using ReadFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// Opens `path` for reading when it names a plain file (a link to one is
// followed). Anything else, a named pipe, a device, a socket or a folder, is
// refused with FileError naming it before a byte is read: opening a pipe
// waits for a writer that may never come, and a device may never end.
// Every reader of the program opens its files through here.
ReadFile OpenPlainFileForReading(const std::string& path);  // throws FileError

// True when `path` names (a link followed) something that is there but is
// neither a plain file nor a folder: a named pipe, a device, a socket.
bool IsSpecialFile(const std::string& path);

// Channel numbers 1..255. Opening a channel that is open drops it first.
// Only a plain file opens for input (OpenPlainFileForReading).
void OpenInput(int channel, const std::string& path);    // throws FileError
// An output channel writes into a temporary file beside `path`; the old file
// stays as it is until Close puts the new one in its place. Throws FileError
// when the temporary file cannot be made or `path` is write-protected.
void OpenOutput(int channel, const std::string& path);
// Closes a channel (no-op when closed). An output channel is finished: every
// byte written and flushed, then the file renamed over the old one. When that
// fails, Close throws FileError naming the file and the old file stays whole.
// A channel whose write already failed is only dropped.
void Close(int channel);
// Drops a channel without finishing it: an output channel's temporary file
// is removed and the old file stays. Never throws.
void Discard(int channel);
void CloseAll();  // drops every channel, as Discard does
bool IsOpen(int channel);

// Field read: the text up to the next comma or the end of the line; the comma
// or line end is consumed. No trimming, no quote handling. An empty line
// gives one empty field. Reading at the end of the file throws FileError.
std::string ReadField(int channel);
// Line read: the rest of the current line, without its line end.
std::string ReadLine(int channel);
// True when nothing remains to be read.
bool AtEnd(int channel);
// Writes text and CRLF.
void WriteLine(int channel, const std::string& text);

// Path mapping between program form ("\a\b.txt", UTF-8 like every program
// text) and this system's names ("/a/b.txt", UTF-8): only the separators
// differ, so a name in any script maps both ways unchanged.
std::string NativePath(const std::string& programPath);
std::string ProgramPath(const std::string& nativePath);
// A path as the user reads it: this system's separators, for messages,
// captions and pages.
std::string ShownPath(const std::string& programPath);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// With parents; on failure `errorCode` (when given) takes the system's error number.
bool CreateFolder(const std::string& path, int* errorCode = nullptr);
// What a path names itself, a link not followed.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind KindOfEntry(const std::string& path);
// The names of the entries directly in a folder (none when it is no folder).
std::vector<std::string> FolderEntries(const std::string& folder);
// Makes the renames and removals in a folder durable (the folder's own
// fsync). Throws FileError when the system reports a failure; a file system
// that cannot sync folders counts as done.
void SyncFolder(const std::string& folder);
// Removes the temporary files that writers of processes that no longer run
// left in `folder` (a program killed while it wrote); with `forName`, only
// those of the file of that name; never those named in the set `keep`
// gives (files of that form that are in use; asked once, and only when the
// folder holds such a file of an ended process, as finding them may cost
// more than the listing) nor one another program holds an flock() lock on
// (RemoveUnlockedFile). Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder, const std::string& forName = "",
                              const std::function<std::set<std::string>()>& keep = {});
// Whether a file name has the form of the writers' temporary files, which
// RemoveLeftoverTemporaries takes for its own.
bool HasTemporaryForm(const std::string& name);
// Removes a file or a link (never what a link names, never a folder).
bool RemoveFile(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);  // false when it holds anything
// True when `path` names an entry directly inside `folder` once every link
// and "." or ".." is resolved (the entry itself need not exist).
bool LiesDirectlyInFolder(const std::string& path, const std::string& folder);
// Modification date as "DD.MM.YYYY HH:MM:SS" (independent of the locale); "" when missing.
std::string FileDateText(const std::string& path);
// Free bytes on the drive holding `path` (or its nearest existing parent).
double FreeDiskSpace(const std::string& path);
// Reads a whole file as bytes; throws FileError.
std::string ReadWholeFile(const std::string& path);
// The same into `text`, whose room is used again (a reader of large files
// that keeps its buffer does not have the memory given back and taken anew
// on every file).
void ReadWholeFile(const std::string& path, std::string& text);
// Reads a whole text file as program text, decoded line by line as the input
// channels decode it; throws FileError.
std::string ReadWholeTextFile(const std::string& path);
// The same into `text`, whose room is used again; a file that is already
// valid UTF-8 (every ASCII file) is not copied again.
void ReadWholeTextFile(const std::string& path, std::string& text);

// The Windows directory in program form: $SORVAN_WINDOWS_DIR, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/sorvan/windows (/tmp/sorvan/windows
// without HOME).
std::string WindowsDirectory();

// Test hook: replaces the free-space answer (negative restores the real one).
void SetFreeDiskSpaceOverride(double bytes);

// Test hook: called with the native path before a file is opened for
// reading (OpenPlainFileForReading, and so by every reader); a system error
// number it returns fails the open as the system would with it, 0 lets the
// open run. An empty hook removes it.
using OpenForReadingHook = std::function<int(const std::string& nativePath)>;
void SetOpenForReadingHook(OpenForReadingHook hook);

// Test hook: the steps by which the writers change what a folder holds or
// make it durable. The hook is called before each step that makes a
// temporary file or folder, syncs a file, renames a file into place or sets
// an old one aside, removes a leftover or a set-aside file, or syncs a
// folder, with the step and the native path it concerns; clean-up after a
// failure (removing temporaries, putting old files back, removing an empty
// folder) runs without it. At the step that sets old files aside in a save
// of several files, an error other than a read-only disk is not failed: the
// old file is moved aside instead of linked. The hook may end the process
// there (a test of what a kill leaves), or return a system error number,
// with which the step then fails as it would on such a disk; 0 lets the
// step run. An empty hook removes it.
enum class FileStep {
  Create,      // making a temporary file or a folder
  SyncFile,    // a written file to the disk
  Rename,      // a new file over its target (or an old one aside)
  Remove,      // a file removed
  SyncFolder,  // a folder's renames and removals to the disk
};
using FileStepHook = std::function<int(FileStep step, const std::string& nativePath)>;
void SetFileStepHook(FileStepHook hook);
const char* FileStepName(FileStep step);

// ---------------------------------------------------------------------------
// Files that several programs share, and folders read without links

// What tells one version of a file at a path from another: a save puts a
// new file in place, so a file that another program saved meanwhile
// differs in its place on the disk, its size or its time. Of the entry
// itself (a link's own); `exists` is false when nothing is there.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;   // the last change of the file or its status, nanoseconds (no one sets it)
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOfFile(const std::string& path);

// Folders whose files are never read through a link: a file opened for
// reading directly in such a folder (OpenPlainFileForReading, and so by
// every reader) is opened without following a link, and so is the folder
// itself; a link is refused with FileError naming it. The name is looked at
// without following a link, and the open refuses a link put there meanwhile.
// A project's copy folder is one: its files
// are copies the program made or checked, and a link put in the place of
// one later could lead to any file of the user's.
void ReadWithoutLinksIn(const std::string& folder);
bool ReadsWithoutLinksIn(const std::string& folder);

}  // namespace plat
