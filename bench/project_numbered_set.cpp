// A project of 40 windows that read one numbered set of 1,200 small files
// (the first 40 hold a region each, the others their identification line
// alone), imported and saved through the File menu as a user does.
//
// BM_SaveNumberedSetAgain times Save project again over that project (the
// set already lies in its copy folder: only the project file is written)
// against the reference of the same run: the same project file's bytes
// written once through a temporary file synced to the disk and renamed over
// it (the folder synced too), plus one stat of every file the windows read.
// `per_reference` is that ratio on the wall clock, `per_reference_cpu` on
// the process's CPU time (target: at most 20).
//
// BM_OpenNumberedSet times Open project of it (the windows made and drawn,
// the pending events run) against reading the project file and every file
// of its copy folder once (`per_reference`, `per_reference_cpu`; target: at
// most 20). Each figure is the least of the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/cpu_seconds.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "display/windows.h"
#include "import/project.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "shell/startup.h"
#include "support/program_folder.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Seconds;
using benchsupport::Stopwatch;

constexpr int kFiles = 1200;
constexpr int kWindows = 40;

// Text of `value` right-aligned in a field of `width` characters.
std::string Field(double value, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

// A file of the set holding one region of three points.
std::string RegionFile(int n) {
  return "XPS\r\n" + Field(280 + n, 12, 4) + Field(0, 12, 4) + Field(0.5, 12, 4) + Field(10, 12, 0) +
         Field(0.2, 12, 4) + "     3" + Field(20, 8, 2) + "\r\nC 1s\r\n" + Field(n, 10, 1) + "\r\n" +
         Field(n + 1, 10, 1) + "\r\n" + Field(n + 2, 10, 1) + "\r\n";
}

struct Setup {
  fs::path folder;
  std::string project;  // program form
  fs::path projectFile, copyFolder;
};

void CloseAllWindows() {
  for (int w = 1; w <= sorvan::kMaxWindows; ++w)
    if (sorvan::Win[w].WindowOpen) sorvan::CloseSpectrumWindow(w);
}

int OpenWindows() {
  int n = 0;
  for (int w = 1; w <= sorvan::kMaxWindows; ++w) n += sorvan::Win[w].WindowOpen ? 1 : 0;
  return n;
}

// The set written, imported whole into 40 windows through the File menu and
// saved as a project; the windows stay open, reading the copies.
const Setup& Prepared() {
  static Setup setup = [] {
    Setup s;
    s.folder = fs::temp_directory_path() / ("sorvan_bench_numbered_" + std::to_string(::getpid()));
    fs::remove_all(s.folder);
    fs::create_directories(s.folder / "data");
    for (int n = 1; n <= kFiles; ++n)
      std::ofstream(s.folder / "data" / ("run." + std::to_string(n)), std::ios::binary)
          << (n <= kWindows ? RegionFile(n) : std::string("XPS\r\n"));
    namespace script = plat::script;
    script::AnswerFile(plat::ProgramPath((s.folder / "data" / "run.1").string()));
    script::SetText("ed251", -1, "1486.6");
    script::Click("cmdOK251");
    script::Click("cmd23");
    plat::driver::ChooseMenu(sorvan::CmdImportNumberedFiles);
    s.projectFile = s.folder / "p.svr";
    s.copyFolder = s.folder / "p";
    s.project = plat::ProgramPath(s.projectFile.string());
    script::AnswerFile(s.project);
    plat::driver::ChooseMenu(sorvan::CmdSaveProjectAs);
    return s;
  }();
  return setup;
}

bool Ready(benchmark::State& state) {
  const Setup& s = Prepared();
  if (OpenWindows() != kWindows || !fs::exists(s.projectFile) ||
      std::distance(fs::directory_iterator(s.copyFolder), fs::directory_iterator()) != kFiles) {
    state.SkipWithError("the numbered set was not imported and saved");
    return false;
  }
  return true;
}

std::string BytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The files the windows read, in the copy folder.
std::vector<std::string> FilesRead(const Setup& s) {
  std::vector<std::string> files;
  for (int n = 1; n <= kFiles; ++n) files.push_back((s.copyFolder / ("run." + std::to_string(n))).string());
  return files;
}

// The reference of the save: `bytes` written through a temporary file,
// synced and renamed over the project file, its folder synced, and one stat
// of every file the windows read.
Seconds WriteOnceAndStat(const Setup& s, const std::string& bytes, const std::vector<std::string>& files) {
  const std::string target = s.projectFile.string();
  const std::string temporary = target + ".reference-tmp";
  const Stopwatch watch;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = fd >= 0 && ::fsync(fd) == 0 && ok;
  ok = fd >= 0 && ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  const int dir = ::open(s.folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  struct stat st {};
  int there = 0;
  for (const std::string& file : files) there += ::stat(file.c_str(), &st) == 0 ? 1 : 0;
  const Seconds once = watch.Elapsed();
  return ok && there == static_cast<int>(files.size()) ? once : Seconds{};
}

// The reference of the open: the project file and every copy read once.
Seconds ReadOnce(const Setup& s, const std::vector<std::string>& files) {
  const Stopwatch watch;
  std::size_t total = BytesOf(s.projectFile).size();
  for (const std::string& file : files) total += BytesOf(file).size();
  benchmark::DoNotOptimize(total);
  return watch.Elapsed();
}

void KeepLeast(Seconds& least, const Seconds& once) {
  least.wall = std::min(least.wall, once.wall);
  least.cpu = std::min(least.cpu, once.cpu);
}

void Report(benchmark::State& state, const Seconds& command, const Seconds& reference) {
  state.counters["command_cpu_ms"] = 1000 * command.cpu;
  state.counters["reference_cpu_ms"] = 1000 * reference.cpu;
  state.counters["per_reference"] = command.wall / reference.wall;
  state.counters["per_reference_cpu"] = command.cpu / std::max(reference.cpu, 1e-6);
}

void BM_SaveNumberedSetAgain(benchmark::State& state) {
  if (!Ready(state)) return;
  const Setup& s = Prepared();
  const std::vector<std::string> files = FilesRead(s);
  Seconds saving{1e9, 1e9}, reference{1e9, 1e9};
  for (auto _ : state) {
    const Stopwatch watch;
    const bool saved = sorvan::SaveProjectTo(s.project);
    KeepLeast(saving, watch.Elapsed());
    if (!saved) {
      state.SkipWithError("the project was not saved");
      return;
    }
    state.PauseTiming();
    const Seconds once = WriteOnceAndStat(s, BytesOf(s.projectFile), files);
    if (once.wall <= 0) {
      state.SkipWithError("the reference failed");
      return;
    }
    KeepLeast(reference, once);
    state.ResumeTiming();
  }
  state.counters["project_KB"] = static_cast<double>(fs::file_size(s.projectFile)) / 1024.0;
  Report(state, saving, reference);
}
BENCHMARK(BM_SaveNumberedSetAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_OpenNumberedSet(benchmark::State& state) {
  if (!Ready(state)) return;
  const Setup& s = Prepared();
  const std::vector<std::string> files = FilesRead(s);
  CloseAllWindows();
  plat::DoEvents();
  Seconds opening{1e9, 1e9}, reference{1e9, 1e9};
  for (auto _ : state) {
    const Stopwatch watch;
    const bool loaded = sorvan::LoadProjectFrom(s.project);
    plat::DoEvents();
    KeepLeast(opening, watch.Elapsed());
    if (!loaded || OpenWindows() != kWindows) {
      state.SkipWithError("the project was not opened");
      return;
    }
    state.PauseTiming();
    CloseAllWindows();
    plat::DoEvents();
    KeepLeast(reference, ReadOnce(s, files));
    state.ResumeTiming();
  }
  Report(state, opening, reference);
}
BENCHMARK(BM_OpenNumberedSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  // The program started as the tests start it, in a program folder of its
  // own; nothing waits for a person, the pages are answered by script.
  plat::driver::Reset();
  const auto programFolder = std::make_unique<testsupport::ProgramFolder>();
  if (!sorvan::PrepareProgram()) return 1;
  plat::DoEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseAllWindows();
  std::error_code ec;
  fs::remove_all(Prepared().folder, ec);
  return 0;
}
