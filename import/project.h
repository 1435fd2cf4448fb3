// Projects: the state of every open spectrum window in one text file ("*.svr")
// beside a copy folder that holds the windows' source files, so that the work
// can be taken up again.
//
// The copy folder of a project file is its folder followed by the file's name
// up to its last point (\data\run4.svr -> \data\run4), or by the whole name
// and "_files" for a name without a point (\data\run4 -> \data\run4_files);
// saving and loading use the same rule. It is always a folder of its own: a
// name that leaves none ("...svr", "..svr", ".svr") is refused, naming it. It
// must be a plain folder: a link in its place is refused naming it as a link,
// anything else with message 3 naming it, and nothing is read or written.
// Only the sources that single spectra read are copied; whatever a window
// reads of the copy folder afterwards is opened without following a link. A
// save never writes through a link and never replaces a file in the copy
// folder: the copies are written whole under names of their own, then the
// project file is renamed over the old one. A save removes no file of the
// copy folder but a killed save's leftover temporaries (never one the project
// file names or an open window reads): a copy the new file does not name
// stays.
// A failed save leaves the old project and every file it names as they were; a
// killed one leaves the old project or the new one, whole, and the next save
// removes its temporary files (by their name form) once their process has
// ended, in the copy folder only when the project file there reads. A
// source that went away keeps a name of its own in the copy folder, which the
// file names, and the save names the missing file (message 8). Two programs on
// one project: a save holds the copy folder's lock (the program holds no lock
// on the files its windows read), and a save over a project file
// that another program saved since this one opened or saved it says so. A
// project is read and checked completely before any window is made: a damaged
// file (message 3: records that do not end where the file ends, no window, a
// source name that would lead out of the copy folder), or a file a window
// would read that is a link (named as a link) or does not lie in the copy
// folder (message 3 naming it), loads nothing and changes no open window. A
// source missing from the copy folder loses no window: each is made from the
// file, and the first missing file is named (message 8). A load that runs out
// of free windows keeps the windows it made, but the project that was current
// stays current.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace sorvan {

// Commands CmdSaveProject (asks for a path only when there is no current
// project) and CmdSaveProjectAs (always asks), chosen by `CommandId`.
void SaveProject();
// Command CmdOpenProject: asks for a project file and re-creates its windows.
void LoadProject();

// The save without its dialog: writes the project of all open windows to
// `path` (program form) with its copy folder, points the windows' sources at
// their copies and makes `path` the current project. A source that is
// missing is skipped with message 8 (its window keeps its path; the file
// names a name kept for it in the copy folder). Returns false, with a
// message, when nothing is written: a name that leaves no copy folder, a
// copy folder that is no plain folder, a copy folder a window reads from
// that is gone, a link among the files to copy (named as a link), or the
// folder's lock held by another program. Throws plat::FileError when the
// copy folder, a copy or the project file cannot be written. The old project
// file, every file it names and the windows' sources are then as they were;
// the leftovers of a killed save are already removed, and new copies already
// put in place under new names stay.
bool SaveProjectTo(const std::string& path);
// The load without its dialog; `path` becomes the current project when it
// was read. Returns false when nothing was loaded (a message said why).
bool LoadProjectFrom(const std::string& path);

// The names of the files directly in `folder` that the open single-spectrum
// windows read (each source with an INF header's value file or the rest of
// its numbered set) and that have the name form of a writer's temporary
// file (plat::HasTemporaryForm). Every clean-up of what a killed writer
// left keeps them: a save's, beside the project file and in its copy
// folder, and an export's beside the file it writes. A user may keep a
// spectrum under such a name; no other name is taken for a leftover.
std::set<std::string> WindowFilesNamedLikeTemporaries(const std::string& folder);

// The copy folder of a project file.
std::string ProjectCopyFolder(const std::string& projectPath);
// False for a project file whose copy folder would be no folder of its own:
// its name before the last point is empty, "." or ".." (the copy folder of
// "...svr" would be the folder above it).
bool ProjectNameUsable(const std::string& projectPath);

}  // namespace sorvan
