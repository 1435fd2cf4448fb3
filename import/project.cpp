// Projects: saving every open window into a project file with a copy folder
// of the sources, and re-creating the windows from it (see project.h).
#include "import/project.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_dialogs.h"
#include "core/free_window.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/reference_files.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "import/inf.h"
#include "import/project_copy_folder.h"
#include "import/project_file.h"
#include "import/project_format.h"
#include "import/project_load_steps.h"
#include "platform/dialogs.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/line_reader.h"
#include "platform/menus.h"
#include "shell/menu_state.h"

namespace sorvan {

using namespace project_records;

namespace {

void SetSpectrumMenuFlags() {
  G.SpectrumPopupsFlag = plat::kMenuEnabled;
  G.SpectrumItemsFlag = plat::kMenuEnabled;
  G.LanguagePopupFlag = plat::kMenuGrayed;
  G.FileBlocksItemFlag = plat::kMenuEnabled;
  G.RevertItemFlag = plat::kMenuEnabled;
  const int bar = plat::CurrentMenuBar();
  if (bar != 0) {
    plat::EnableMenuItem(bar, CmdOpenFileBlocks, plat::kMenuEnabled);
    plat::EnableMenuItem(bar, CmdRevertSpectrum, plat::kMenuEnabled);
  }
}

// The filter of both project dialogs.
plat::FileDialogSpec ProjectDialog(int title, int flags) {
  return FileDialogFor({G.LabelTexts[80], "*.svr", G.CaptionTexts[14], "*.*"}, "*.svr", "svr",
                       G.ProjectFolder, G.LabelTexts[title], flags);
}

// Plans the copy of every single spectrum's source (the source row of a view
// is a text kept as written: no file is copied because a text names it).
// Returns the first window whose source is missing, 0 when none is.
int PlanCopies(CopyPlan& plan, std::vector<NewSource>& sources, SetWalks& walks) {
  auto readsSource = [](int w) { return Win[w].WindowOpen && Win[w].WindowKind == SingleSpectrum; };
  for (int w = 1; w <= kMaxWindows; ++w)
    if (readsSource(w)) plan.Keep(Win[w].SourcePath);
  int missing = 0;
  for (int w = 1; w <= kMaxWindows; ++w)
    if (readsSource(w) && !PlanSource(w, plan, sources[w], walks) && missing == 0) missing = w;
  return missing;
}

// The project file's rows: every open window, single spectra naming the
// copies they will read.
void WriteProjectRows(Lines& out, const std::vector<NewSource>& sources) {
  int count = 0;
  for (int w = 1; w <= kMaxWindows; ++w) count += Win[w].WindowOpen ? 1 : 0;
  out.Int(count);
  for (int w = 1; w <= kMaxWindows; ++w) {
    const WindowRecord& win = Win[w];
    if (!win.WindowOpen) continue;
    const int version = win.WindowKind == SingleSpectrum ? SingleSpectrumVersion(w) : kVersion;
    out.Text(Whole(win.WindowKind) + Whole(version));
    if (win.WindowKind == SingleSpectrum)
      WriteSingleSpectrum(out, w, sources[w].path.empty() ? win.SourcePath : sources[w].path);
    else if (win.WindowKind == ChemicalStatePlot)
      WriteChemicalStatePlot(out, w);
    else
      WriteMultiSpectrum(out, w, win.SourcePath);
  }
}

// What a save of 64-bit words does to tell one project file from another:
// its size and a digest of its bytes (of FNV-1a kind), taken eight bytes at
// a time as they come, in runs of any length, so that the bytes a save
// writes give what reading the file gives. A project of many long spectra
// so costs little more than its bytes.
class ProjectDigest {
 public:
  void Add(const char* bytes, std::size_t n) {
    size_ += n;
    while (n > 0 && carried_ > 0 && carried_ < 8) {
      carry_[carried_++] = *bytes++;
      --n;
    }
    if (carried_ == 8) {
      Word(carry_);
      carried_ = 0;
    }
    for (; n >= 8; n -= 8, bytes += 8) Word(bytes);
    for (; n > 0; --n) carry_[carried_++] = *bytes++;
  }
  std::uint64_t Size() const { return size_; }
  // The bytes short of a word count one at a time.
  std::uint64_t Digest() const {
    std::uint64_t digest = digest_;
    for (std::size_t i = 0; i < carried_; ++i) digest = (digest ^ static_cast<unsigned char>(carry_[i])) * kPrime;
    return digest;
  }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  void Word(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    digest_ = (digest_ ^ word) * kPrime;
    digest_ ^= digest_ >> 29;
  }
  std::uint64_t digest_ = 14695981039346656037ull;
  std::uint64_t size_ = 0;
  char carry_[8] = {};
  std::size_t carried_ = 0;
};

// Writes the new copies and the project file (its bytes given to `digest`
// as they are written): each whole under a temporary name first, then the
// copies renamed into place under names nothing had, and the project file
// over the old one. A failure (plat::FileError, rethrown) leaves the old
// project as it was. Copies already in place stay, as every copy does: no
// project file names them, and nothing in the copy folder is removed but
// this save's own temporaries.
void CommitSave(const std::string& path, const std::string& copyFolder, const CopyPlan& plan,
                const std::function<void(plat::FileBuffer&)>& projectRows, bool folderMade, ProjectDigest& digest) {
  try {
    if (folderMade) {
      const std::string parent = FolderOfPath(copyFolder);
      plat::SyncFolder(parent.empty() ? "." : parent);
    }
    // Every file is written whole under a temporary name first: a save that
    // fails (a full disk) leaves the old project as it was.
    plat::FileReplacement copies;
    plan.StageCopies(copies);
    plat::FileReplacement projectFile;
    projectFile.Stream(path, [&](plat::FileBuffer& file) {
      file.Watch([&digest](const std::string& bytes) { digest.Add(bytes.data(), bytes.size()); });
      projectRows(file);
    });
    // The new copies under names of their own (a file put at one of them
    // meanwhile stays, and the save fails), then the file that names them.
    copies.CommitNew();
    projectFile.Commit();
  } catch (const plat::FileError&) {
    // The folder this save made goes only while it holds nothing.
    if (folderMade) plat::RemoveEmptyFolder(copyFolder);
    throw;
  }
}

// Whether a folder holds a file of the temporary files' form: a killed
// save's, or a copy of a source so named that an older save made.
bool HoldsTemporaries(const std::string& folder) {
  for (const std::string& name : plat::FolderEntries(folder))
    if (plat::HasTemporaryForm(name)) return true;
  return false;
}

// From now on the windows read the copies.
void PointWindowsAtCopies(const std::vector<NewSource>& sources) {
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen || !sources[w].copied) continue;
    Win[w].SourcePath = sources[w].path;
    if (FormatOfCode(Win[w].ImportFormat) == NumberedRegionFiles && Win[w].WindowKind == SingleSpectrum)
      Win[w].SourceDialogName = sources[w].dialogName;
  }
}

// What a project file holds, as far as a save needs to tell one from
// another: its size and digest (ProjectDigest), and where it lies on the
// disk with its time (`identity`), which spares reading a file that is
// still the one this program saw. Empty (`read` false) when it cannot be
// read.
struct ProjectVersion {
  bool read = false;
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  plat::FileIdentity identity;
  bool SameBytes(const ProjectVersion& other) const {
    return read == other.read && size == other.size && digest == other.digest;
  }
};

// What the project file at `path` holds.
ProjectVersion VersionOfProjectFile(const std::string& path) {
  ProjectVersion version;
  version.identity = plat::IdentityOfFile(path);
  try {
    plat::ReadFile file = plat::OpenPlainFileForReading(path);
    ProjectDigest digest;
    std::vector<char> block(1 << 16);
    for (std::size_t got = block.size(); got == block.size();) {
      got = std::fread(block.data(), 1, block.size(), file.get());
      if (std::ferror(file.get())) return ProjectVersion{};
      digest.Add(block.data(), got);
    }
    version.size = digest.Size();
    version.digest = digest.Digest();
    version.read = true;
  } catch (const plat::FileError&) {
    return ProjectVersion{};
  }
  return version;
}

// What each project file held when this program opened or saved it last.
// A file there that holds something else was saved by another program
// meanwhile; one whose time alone changed (touched) was not.
std::map<std::string, ProjectVersion>& KnownVersions() {
  static std::map<std::string, ProjectVersion> versions;
  return versions;
}

// The copy folders that were there when this program last opened or saved
// a project of theirs. Only such a folder can have gone since: a project
// opened without its copy folder (its windows name the copies missing)
// saves into a new one.
// They are kept by their names on the disk.
std::set<std::string>& CopyFoldersSeen() {
  static std::set<std::string> seen;
  return seen;
}

// Whether the project file at `path` no longer holds what this program
// opened or saved there last. A file this program never had counts as its
// own: saving over it was confirmed in the dialog.
bool ChangedElsewhere(const std::string& path) {
  const auto known = KnownVersions().find(path);
  if (known == KnownVersions().end() || plat::KindOfEntry(path) == plat::EntryKind::None) return false;
  // The same file of the same size and times is not read again: a file
  // written in place, its time put back, still has another status time.
  const plat::FileIdentity now = plat::IdentityOfFile(path);
  if (known->second.read && now.exists && now == known->second.identity) return false;
  return !VersionOfProjectFile(path).SameBytes(known->second);
}

// What a save has to say once it is done.
struct SaveOutcome {
  int missing = 0;                // the first window whose source went away
  bool changedElsewhere = false;  // the file replaced was another program's
};

// The save, once it holds the copy folder's lock (see SaveProjectTo), with
// the sets its link check walked.
SaveOutcome SaveHoldingTheFolder(const std::string& path, const std::string& copyFolder, bool folderMade,
                                 SetWalks& walks) {
  SaveOutcome outcome;
  outcome.changedElsewhere = ChangedElsewhere(path);
  // What a save that was killed left: its temporary files, but any the
  // project file there names (read only then) or an open window reads.
  std::set<std::string> named;
  const bool namedKnown = !HoldsTemporaries(copyFolder) || CopiesNamedBy(path, copyFolder, named, walks);
  RemoveWhatAKilledSaveLeft(path, copyFolder, named, namedKnown, walks);

  CopyPlan plan(copyFolder);
  std::vector<NewSource> sources(kMaxWindows + 1);
  outcome.missing = PlanCopies(plan, sources, walks);
  // The rows are made as the file is written.
  const auto projectRows = [&sources](plat::FileBuffer& file) {
    Lines out(file);
    WriteProjectRows(out, sources);
  };
  ProjectDigest digest;
  CommitSave(path, copyFolder, plan, projectRows, folderMade, digest);
  ProjectVersion version;
  version.read = true;
  version.size = digest.Size();
  version.digest = digest.Digest();
  version.identity = plat::IdentityOfFile(path);
  KnownVersions()[path] = version;

  plat::ReadWithoutLinksIn(copyFolder);
  CopyFoldersSeen().insert(plat::NativePath(copyFolder));
  PointWindowsAtCopies(sources);
  // Nothing else is removed: a copy the new project file does not name
  // stays, for the windows of other programs, other project files of this
  // copy folder and the user.
  G.ProjectPath = path;
  return outcome;
}

// A copy folder that a window reads its copy from, that was there when the
// project was opened or saved, and that is no longer there ("" when there is
// none): the project's folder was renamed, moved or removed while it was
// open, and the copies cannot be written anywhere. (A
// source outside a copy folder that went away keeps a name of its own.)
std::string GoneCopyFolder() {
  for (int w = 1; w <= kMaxWindows; ++w) {
    const WindowRecord& win = Win[w];
    if (!win.WindowOpen || win.WindowKind != SingleSpectrum || CopyNameOf(win.SourcePath).empty()) continue;
    const std::string folder = FolderOfPath(win.SourcePath);
    if (plat::ReadsWithoutLinksIn(folder) && CopyFoldersSeen().count(plat::NativePath(folder)) != 0 &&
        plat::KindOfEntry(folder) != plat::EntryKind::Folder)
      return folder;
  }
  return {};
}

// The copy folder of the project file at `path`; "" when the project is
// refused, the message shown: a name that leaves it no folder of its own,
// or something other than a plain folder in its place. Nothing is read or
// written then.
std::string UsableCopyFolder(const std::string& path) {
  if (!ProjectNameUsable(path)) {
    ShowProjectNameRefusedMessage(path);
    return {};
  }
  const std::string copyFolder = ProjectCopyFolder(path);
  if (!CopyFolderUsable(copyFolder)) {
    ShowCopyFolderRefused(copyFolder);
    return {};
  }
  return copyFolder;
}

}  // namespace

bool ProjectNameUsable(const std::string& projectPath) {
  const std::string name = FileNameOfPath(projectPath);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return !name.empty();
  const std::string project = name.substr(0, dot);
  return !project.empty() && project != "." && project != "..";
}

std::string ProjectCopyFolder(const std::string& projectPath) {
  const std::string folder = FolderOfPath(projectPath);
  const std::string name = FileNameOfPath(projectPath);
  const auto dot = name.rfind('.');
  // A name without a point gets a folder beside it that cannot be the file.
  const std::string project = dot == std::string::npos ? name + "_files" : name.substr(0, dot);
  return folder.empty() && projectPath.find('\\') == std::string::npos ? project
                                                                        : folder + "\\" + project;
}

std::set<std::string> WindowFilesNamedLikeTemporaries(const std::string& folder) {
  SetWalks walks;
  return project_records::WindowFilesNamedLikeTemporaries(folder, walks);
}

bool SaveProjectTo(const std::string& path) {
  const std::string copyFolder = UsableCopyFolder(path);
  if (copyFolder.empty()) return false;
  // Each numbered set the windows read is walked once for the whole save:
  // the files the link check saw are the files the save copies.
  SetWalks walks;
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen) continue;
    const std::string link = LinkASaveWouldTake(w, copyFolder, walks);
    if (link.empty()) continue;
    ShowLinkRefusedMessage(link);
    return false;
  }
  // Nothing is written when the copy folder a window reads from went away
  // (renamed, moved or removed) while the project was open: its copies
  // cannot be written anywhere.
  const std::string gone = GoneCopyFolder();
  if (!gone.empty()) {
    ShowProjectFolderGoneMessage(gone);
    return false;
  }
  // The copy folder bears the lock that keeps two programs' saves of the
  // project apart: it is made first.
  const bool folderMade = !plat::FolderExists(copyFolder);
  if (folderMade) {
    int error = 0;
    if (!plat::CreateFolder(copyFolder, &error))
      throw plat::FileError("the project folder could not be made", copyFolder, error);
  }
  SaveOutcome outcome;
  {
    plat::FolderLock lock(copyFolder, plat::FolderLock::Kind::Exclusive);
    if (lock.Refused()) {
      ShowCopyFolderRefused(copyFolder);
      return false;
    }
    if (!lock.Held()) {
      if (folderMade) plat::RemoveEmptyFolder(copyFolder);
      ShowProjectBusyMessage(path);
      return false;
    }
    outcome = SaveHoldingTheFolder(path, copyFolder, folderMade, walks);
  }
  // Said once the lock is given up: a box left open keeps no other program
  // waiting.
  if (outcome.missing != 0) ShowFileNotReadMessage(outcome.missing, Win[outcome.missing].SourcePath);
  if (outcome.changedElsewhere) ShowProjectChangedElsewhereMessage(path);
  return true;
}

void SaveProject() {
  const std::string previous = G.ProjectPath;
  if (G.CommandId == CmdSaveProjectAs || G.ProjectPath.empty()) {
    G.ProjectPath = "*.svr";
    const std::string chosen = plat::SaveFileDialog(
        ProjectDialog(93, plat::kFilePathMustExist | plat::kFileOverwritePrompt));
    G.ProjectPath = chosen;
    G.ProjectFolder = plat::CurrentFolder();
  }
  if (G.ProjectPath.empty()) return;
  // Nothing saved: the project that was current stays current.
  try {
    if (!SaveProjectTo(G.ProjectPath)) G.ProjectPath = previous;
  } catch (const plat::FileError& e) {
    G.ProjectPath = previous;
    ShowProjectNotSavedMessage(e);
  }
}

namespace {

// The copy folder held shared while a project is read and its windows are
// made, so that no other program's save changes the project meanwhile. What
// a reader of a copy says meanwhile is shown once the lock is given up: a
// box left open keeps no other program waiting. The boxes are held from
// before the lock is asked for; an end without Release (an exception) gives
// up the lock first, then shows them.
class CopyFolderReading {
 public:
  explicit CopyFolderReading(const std::string& copyFolder)
      : lock_(std::in_place, copyFolder, plat::FolderLock::Kind::Shared) {}
  bool Held() const { return lock_ && lock_->Held(); }
  bool Refused() const { return lock_ && lock_->Refused(); }
  // Gives up the lock, then shows the boxes held.
  void Release() {
    lock_.reset();
    held_.Show();
  }

 private:
  plat::HeldMessages held_;
  std::optional<plat::FolderLock> lock_;
};

// Whether the copy folder's lock was taken. When it was not, it is given up
// and the message says why: the folder refused, or another program's save
// holding it.
bool LockTaken(CopyFolderReading& folder, const std::string& path, const std::string& copyFolder) {
  if (folder.Held()) return true;
  const bool refused = folder.Refused();
  folder.Release();
  if (refused)
    ShowCopyFolderRefused(copyFolder);
  else
    ShowProjectBusyMessage(path);
  return false;
}

// Why a project is not loaded: a message and the file it names, if any; or
// a link where the project keeps a file, named as a link.
struct LoadRefusal {
  int code;
  std::string named;
  bool link = false;
};

// A project file read through and checked, and the file its windows' columns
// are read from again, where that reading found them, as each is made.
struct CheckedProject {
  std::vector<WindowEntry> windows;
  std::unique_ptr<plat::LineReader> file;
  ProjectVersion version;
};

// Reads the project file through, checking it, and what it holds; a
// refusal when it is damaged or cannot be read.
std::optional<LoadRefusal> ReadProject(const std::string& path, CheckedProject& project) {
  try {
    project.file = std::make_unique<plat::LineReader>(path);
    project.windows = ReadProjectFile(*project.file);
  } catch (const Damaged&) {
    return LoadRefusal{MessageUnexpectedData, ""};
  } catch (const plat::FileError&) {
    return LoadRefusal{MessageFileMissing, path};
  }
  project.version = VersionOfProjectFile(path);
  return std::nullopt;
}

// Nothing outside the copy folder is read: a file a window reads (its
// source, an INF value file, the files of a numbered set) that is a link
// refuses the project with the message that names it as a link. A source
// name that reaches out of the folder already made the file damaged when it
// was read (message 3, no name); a file read with a source that does not
// lie directly in the folder is refused as a damaged project, naming it,
// and so is an INF value file that is a named pipe or a device, which no
// read could take. A source that is not there (a copy
// removed, a source that was gone when the project was saved) is no
// reason to lose the other windows, nor its own: the file holds what the
// window shows, and the window is made without it; the first such file
// is named once the load is done. Each numbered set is walked, and each
// file checked, once however many windows read it.
std::optional<LoadRefusal> CheckFilesRead(const std::vector<WindowEntry>& windows, const std::string& copyFolder) {
  SetWalks walks;
  std::set<std::string> checked;
  for (const WindowEntry& e : windows) {
    if (e.kind != SingleSpectrum) continue;
    const std::string source = RepointedSource(e.single.sourcePath, copyFolder);
    if (source.empty() || walks.KindOf(source) == plat::EntryKind::None) continue;
    const int format = FormatOfCode(e.single.importFormat);
    std::vector<std::string> files = FilesReadWith(source, format, walks);
    if (format == InfAsc) files.push_back(InfCompanionPath(source));
    for (const std::string& file : files) {
      if (!checked.insert(file).second) continue;
      if (walks.KindOf(file) == plat::EntryKind::Link) return LoadRefusal{MessageUnexpectedData, file, true};
      if (!plat::LiesDirectlyInFolder(file, copyFolder) || plat::IsSpecialFile(file))
        return LoadRefusal{MessageUnexpectedData, file};
    }
  }
  return std::nullopt;
}

// Every refusal loads nothing and leaves the current project current; its
// message is shown once the lock is given up.
bool RefuseLoad(CopyFolderReading& folder, const std::string& previousProject, const LoadRefusal& refusal) {
  folder.Release();
  G.ProjectPath = previousProject;
  if (refusal.link)
    ShowLinkRefusedMessage(refusal.named);
  else if (refusal.named.empty())
    ShowMessageNoted(refusal.code, G.CurrentWindow);
  else
    ShowMessageNamingNoted(refusal.code, G.CurrentWindow, refusal.named);
  return false;
}

// The windows a load made, in the order of the file's records.
struct MadeWindows {
  std::vector<int> made;
  int last = 0;        // the window made last, or the current one when none was
  int lastSingle = 0;  // the last single spectrum whose source is there
  int lastMade = 0;    // the last single spectrum made, its source there or not
  std::string missing; // the first source that is not there
  bool noFreeWindow = false;
};

// Makes a window of each record while windows are free, each evaluated
// without drawing. Each window is listed in `out` before it is made, so
// that a failure part way (the file cannot be read on) knows every window
// the load has touched, the one it was making too.
void MakeWindows(const CheckedProject& project, const std::string& copyFolder, MadeWindows& out) {
  out.last = G.CurrentWindow;
  for (const WindowEntry& e : project.windows) {
    G.BatchMode = BatchEvaluateOnly;
    const int w = LowestFreeWindow();
    if (w > kMaxWindows) {
      out.noFreeWindow = true;
      break;
    }
    out.made.push_back(w);
    if (e.kind == SingleSpectrum) {
      if (RecreateSingleSpectrum(w, e.single, copyFolder, *project.file))
        out.lastSingle = w;
      else if (out.missing.empty())
        out.missing = Win[w].SourcePath.empty() ? copyFolder : Win[w].SourcePath;
      out.lastMade = w;
    } else if (e.kind == ChemicalStatePlot) {
      RecreateChemicalStatePlot(w, e.chemical);
    } else {
      RecreateMultiSpectrum(w, e.kind, e.multi, out.lastMade);
    }
    out.last = w;
  }
}

// Closes the windows a load that failed part way made, the one it was
// making too (its record may be filled while it has no window yet), as the
// user's close would: each takes its closed state again.
void CloseMadeWindows(const MadeWindows& made) {
  for (auto it = made.made.rbegin(); it != made.made.rend(); ++it) {
    const int w = *it;
    const bool shown = plat::SpectrumWindowOpen(w);
    // The window's own close event does the display's part.
    if (shown) plat::CloseSpectrumWindow(w);
    if (plat::SpectrumWindowOpen(w)) plat::DestroySpectrumWindow(w);
    if (!shown || Win[w].WindowOpen) CloseSpectrumWindow(w);
  }
}

// Each window is drawn once, now that all are made. The store holds one
// source at a time: the last single spectrum's that is there is read into
// it (a fit or a revert of another window reads its own again).
void DrawMadeWindows(const std::vector<WindowEntry>& windows, const MadeWindows& made) {
  for (int w : made.made)
    if (Win[w].WindowOpen) RedrawWindow(w);
  // A view's drawing has made its axis ends those of the scale shown.
  for (std::size_t i = 0; i < made.made.size(); ++i)
    if (windows[i].kind != SingleSpectrum && windows[i].kind != ChemicalStatePlot && Win[made.made[i]].WindowOpen)
      KeepViewAxis(made.made[i], windows[i].multi);
  if (made.lastSingle != 0 && Win[made.lastSingle].WindowOpen && ProjectLoadHooks().reloadSourceData)
    ProjectLoadHooks().reloadSourceData(made.lastSingle);
}

// What a load that is done says: the first missing source (a window without
// a source path names the copy folder it found empty) and the records left
// without a free window.
void ShowLoadOutcome(const MadeWindows& made, const std::string& copyFolder) {
  if (made.missing == copyFolder)
    ShowMessageNamingNoted(MessageFileMissing, G.CurrentWindow, made.missing);
  else if (!made.missing.empty())
    ShowFileNotReadMessage(G.CurrentWindow, made.missing);
  if (made.noFreeWindow) ShowMessageNoted(MessageNoFreeWindow, G.CurrentWindow);
}

}  // namespace

bool LoadProjectFrom(const std::string& path) {
  const std::string previousProject = G.ProjectPath;
  const std::string copyFolder = UsableCopyFolder(path);
  if (copyFolder.empty()) return false;
  CopyFolderReading folder(copyFolder);
  if (!LockTaken(folder, path, copyFolder)) return false;
  CheckedProject project;
  std::optional<LoadRefusal> refusal = ReadProject(path, project);
  if (!refusal) refusal = CheckFilesRead(project.windows, copyFolder);
  if (refusal) return RefuseLoad(folder, previousProject, *refusal);
  // Whatever the windows read of the copy folder from now on is a copy: a
  // link put in the place of one later is not followed.
  plat::ReadWithoutLinksIn(copyFolder);
  if (plat::KindOfEntry(copyFolder) == plat::EntryKind::Folder)
    CopyFoldersSeen().insert(plat::NativePath(copyFolder));
  else
    CopyFoldersSeen().erase(plat::NativePath(copyFolder));

  G.ProjectPath = path;
  const int previousWindow = G.CurrentWindow;
  const double previousOffset = G.GlobalEnergyOffset;
  TakeSavedEnergyOffset(project.windows);
  // Batch use ends with the load, however the load ends.
  struct BatchEnd {
    ~BatchEnd() { G.BatchMode = BatchInteractive; }
  } batchEnd;
  MadeWindows made;
  try {
    MakeWindows(project, copyFolder, made);
    DrawMadeWindows(project.windows, made);
  } catch (...) {
    // The file could not be read again as the windows were made (or the
    // making failed otherwise): nothing is loaded. The windows made so far
    // go, the windows open before stay as they were, and the project that
    // was current stays current, so that a save cannot write a part of
    // this project over it. A read error or a file that changed says what
    // the first reading would have said.
    G.CurrentWindow = static_cast<Byte>(previousWindow);
    G.GlobalEnergyOffset = previousOffset;
    CloseMadeWindows(made);
    try {
      throw;
    } catch (const plat::FileError&) {
      return RefuseLoad(folder, previousProject, LoadRefusal{MessageFileMissing, path});
    } catch (const Damaged&) {
      return RefuseLoad(folder, previousProject, LoadRefusal{MessageUnexpectedData, ""});
    } catch (...) {
      folder.Release();
      G.ProjectPath = previousProject;
      UpdateMenuState(G.CurrentWindow);
      throw;
    }
  }
  G.CurrentWindow = static_cast<Byte>(made.last);
  // A project loaded in part does not become the current project: a save
  // would write the windows open now in its place and lose the rest.
  if (made.noFreeWindow)
    G.ProjectPath = previousProject;
  else
    KnownVersions()[path] = project.version;
  folder.Release();
  ShowLoadOutcome(made, copyFolder);
  if (!project.windows.empty()) SetSpectrumMenuFlags();
  UpdateMenuState(made.last);
  G.BatchMode = BatchInteractive;
  return true;
}

void LoadProject() {
  const std::string previous = G.ProjectPath;
  G.ProjectPath = "*.svr";
  const std::string chosen =
      plat::OpenFileDialog(ProjectDialog(92, plat::kFileMustExist | plat::kFilePathMustExist));
  G.ProjectFolder = plat::CurrentFolder();
  if (chosen.empty()) {
    G.ProjectPath.clear();
    G.BatchMode = BatchInteractive;
    return;
  }
  // A project that cannot be read leaves the current one current.
  G.ProjectPath = previous;
  LoadProjectFrom(chosen);
}

}  // namespace sorvan
