// The names of the writers' temporary files, and the removal of those that
// writers of processes that no longer run left behind (a program killed
// while it wrote).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <set>
#include <string>

#include "platform/file_internal.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace plat {

fs::path detail::TemporaryName(const fs::path& folder, const std::string& stem) {
  static std::atomic<unsigned> counter{0};
  return folder / ("." + stem.substr(0, 100) + ".~" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++) + ".tmp");
}

int detail::CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(target.parent_path(), target.filename().string());
    if (const int e = Step(FileStep::Create, temporary); e != 0) {
      errno = e;
      return -1;
    }
    const int fd = OpenAt(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

namespace {

// The parts of a name of the temporary files' form: "." stem ".~" pid "-"
// number ".tmp", of a set-aside old file with ".old" after it. False for
// any other name.
bool TemporaryParts(const std::string& name, std::string& stem, std::string& pid) {
  std::string rest = name;
  if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, detail::kBackupEnding) == 0) rest.resize(rest.size() - 4);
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
                              const std::function<std::set<std::string>()>& keep) {
  int removed = 0;
  std::optional<std::set<std::string>> kept;
  for (const std::string& name : FolderEntries(folder)) {
    std::string stem, pid;
    if (!TemporaryParts(name, stem, pid)) continue;
    if (!forName.empty() && stem != forName.substr(0, 100)) continue;
    // A writer of a process that runs on this system (by its number) keeps
    // its own.
    const pid_t owner = static_cast<pid_t>(std::stol(pid));
    if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    if (!kept) kept = keep ? keep() : std::set<std::string>{};
    if (kept->count(name) != 0) continue;
    const std::string path = folder + "\\" + name;
    if (KindOfEntry(path) != EntryKind::File) continue;
    // One that another program holds an flock() lock on stays (this
    // program's writers take none).
    if (RemoveUnlockedFile(path) == Removal::Removed) ++removed;
  }
  return removed;
}

}  // namespace plat
