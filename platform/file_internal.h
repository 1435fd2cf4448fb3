// Internal contract between the parts of the file layer (platform/files.h,
// file_replacement.h, line_reader.h): the system calls they change and look
// at the disk with, the test hook before each step, the form of the writers'
// temporary files and the line ends of the text files. Included only by
// platform/*.cpp; program code never sees it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace plat::detail {

// A path in program form as this system names it.
inline std::filesystem::path Native(const std::string& path) { return std::filesystem::path(NativePath(path)); }

// The reason of the last failed call, for the file error's text.
std::string Reason(const char* what);

// The test hook's answer for a step (SetFileStepHook): 0 to run it, else the
// error to fail with.
int Step(FileStep step, const std::filesystem::path& path);

// The system calls on a path, through the folder a FolderLock holds when
// the path lies directly in it (held_folders.h). Each gives 0 or the
// system's error number; OpenAt gives the descriptor or -1 (errno set).
int StatAt(const std::filesystem::path& path, struct stat& status, bool followLink);
int RenameAt(const std::filesystem::path& from, const std::filesystem::path& to);
// A rename that does not replace: EEXIST where something lies at `to`. On a
// file system with neither a no-replace rename nor hard links, the name is
// only looked at just before a plain rename, so a file put there in between
// is replaced.
int RenameNewAt(const std::filesystem::path& from, const std::filesystem::path& to);
int LinkAt(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file or a link, never a folder.
int UnlinkAt(const std::filesystem::path& path);
int OpenAt(const std::filesystem::path& path, int flags, mode_t mode = 0);

// Syncs a folder's entries to the disk; the error number, 0 when done. A
// file system that cannot sync a folder (EINVAL) counts as done.
int SyncFolderEntries(const std::filesystem::path& folder);

// The name of a temporary file of this process beside `stem`'s file: hidden,
// unique, and short enough for any file name. RemoveLeftoverTemporaries
// knows the form (temporary_files.cpp).
std::filesystem::path TemporaryName(const std::filesystem::path& folder, const std::string& stem);
// A new, empty temporary file of this process beside `target` (TemporaryName),
// made without following a link and opened for writing: its descriptor,
// with its name in `temporary`; -1 with errno set when none can be made
// (the step hook's error, or the system's other than a name already taken).
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary);
// What follows a temporary name when an old file is set aside under it.
constexpr const char* kBackupEnding = ".old";

// The end of every line written.
constexpr const char* kLineEnd = "\r\n";

// Drops the UTF-8 byte-order marks that begin a file and its lines
// (whole_file_reading.cpp); the input channels and ReadWholeTextFile read
// through it.
void DropByteOrderMark(std::string& bytes);

}  // namespace plat::detail
