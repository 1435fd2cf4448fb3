// Loading a project of 100 windows of 32767 points, against reading the same
// 100 spectra from their files into the imported store. The load reads the
// project file, makes every window, draws what the screen shows and reads
// the last window's source into the store: it must take at most twice the
// reading.
//
// The windows draw with the shipped presetting's pens (curves two pixels
// wide). BM_LoadProject times the open as the user waits for it: the load,
// then the pending events (the paints of what the screen shows) until the
// program takes the next command. It reports `per_reading`, that time over
// the time of the reading measured in the same run (target: at most 2), on
// the wall clock, and `per_reading_cpu`, the same on the process's CPU time.
// Its set-up has already made and closed the 100 windows, so it times later
// opens; BM_FirstLoadProject times the first open of a freshly started
// program (this program run again with --first_open, once per iteration),
// the open a user waits for after start-up, against the same reading, and
// against its own bound (`per_bound_cpu`, target: at most 1.5): what no open
// of that file can do without, measured in a freshly started program too:
// every row of the file read and its number converted into memory touched
// for the first time, and the 100 windows made bare where the load makes
// them and painted once.
// BM_ProjectMemory reports the peak memory of the program that starts, loads
// the project and shows it (a run of its own each) with those pens and with
// one-pixel curves and lines, and `per_one_pixel`, their ratio (target: at
// most 1.2). BM_SaveProject times saving the same windows again, against
// the same reading (`per_reading` on the wall clock, `per_reading_cpu` on
// the CPU time; target: at most 2), and against formatting the numbers of
// the two columns of every window the same way and writing them through a
// buffer of 1 MB into a file synced to the disk (`per_writing_cpu`, target:
// at most 1.5). BM_SaveProjectMemory reports the peak resident size while
// the loaded project is saved again over the size after the open
// (`peak_per_open`, target: at most 1.1), in a program of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/events.h"
#include "bench/buffered_file.h"
#include "bench/cpu_seconds.h"
#include "bench/drawing_styles.h"
#include "core/count_rate.h"
#include "core/model.h"
#include "core/store.h"
#include "display/windows.h"
#include "import/place.h"
#include "import/project.h"
#include "import/project_format.h"
#include "import/vamas.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/loop.h"
#include "platform/text.h"

namespace {

constexpr int kSpectra = 100;
constexpr int kPoints = 32767;
constexpr int kVamasCode = 12;

namespace fs = std::filesystem;

// A VAMAS file of one block: a peak on a sloping background, with noise.
std::string SpectrumFile(int k) {
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  line("VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4");
  for (int i = 0; i < 4; ++i) line("x");
  for (const char* s : {"0", "NORM", "REGULAR", "1", "0", "0", "0", "0", "0", "1"}) line(s);
  for (const char* s : {"C 1s", "sample", "2020", "1", "2", "3", "4", "5", "0", "0", "XPS", "Al", "1486.6",
                        "300", "1E37", "1E37", "1E37", "1E37", "FAT", "20", "1", "4.5", "0", "1E37", "1E37",
                        "1E37", "1E37", "C", "1s", "-1", "Kinetic Energy", "eV", "100", "0.04", "1",
                        "Intensity", "d", "pulse counting", "0.1", "3", "0", "1E37", "1E37", "1E37", "0"})
    line(s);
  line(std::to_string(kPoints));
  line("0");
  line("100000");
  unsigned seed = 12345u + static_cast<unsigned>(k);
  char buf[32];
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double x = (i - kPoints / 3.0) / (kPoints / 60.0);
    const double v = 1000 + 0.05 * i + 20000 * std::exp(-0.5 * x * x) + double(seed >> 16 & 0x3FF);
    std::snprintf(buf, sizeof buf, "%.0f", v);
    line(buf);
  }
  line("end of experiment");
  return t;
}

struct Setup {
  fs::path folder;
  std::vector<std::string> files;  // program form
  std::string project;             // program form
};

void CloseAllWindows() {
  for (int w = 1; w <= sorvan::kMaxWindows; ++w)
    if (sorvan::Win[w].WindowOpen) sorvan::CloseSpectrumWindow(w);
}

// Reads one VAMAS file into the imported store, as the import command's reader does.
void ReadIntoStore(const std::string& file) {
  sorvan::G.FileDialogResult = file;
  sorvan::Win[0].ImportFormat = kVamasCode;
  sorvan::ImportVamas(0, 0);
}

const Setup& Prepared() {
  static Setup setup = [] {
    Setup s;
    s.folder = fs::temp_directory_path() / ("sorvan_bench_project_" + std::to_string(::getpid()));
    fs::remove_all(s.folder);
    fs::create_directories(s.folder / "spectra");
    for (int k = 1; k <= kSpectra; ++k) {
      const fs::path path = s.folder / "spectra" / ("spectrum-" + std::to_string(k) + ".vms");
      std::ofstream(path, std::ios::binary) << SpectrumFile(k);
      s.files.push_back(plat::ProgramPath(path.string()));
    }
    // Every spectrum imported into a window of its own, then saved as a project.
    for (const std::string& file : s.files) {
      ReadIntoStore(file);
      sorvan::G.ChosenBlocks[0] = 1;
      sorvan::G.ChosenBlockCount = 1;
      sorvan::PlaceChosenSpectra();
    }
    s.project = plat::ProgramPath((s.folder / "run.svr").string());
    sorvan::SaveProjectTo(s.project);
    CloseAllWindows();
    return s;
  }();
  return setup;
}

using benchsupport::Seconds;
using benchsupport::Stopwatch;

Seconds ReadingSeconds() {
  const Setup& s = Prepared();
  const Stopwatch watch;
  for (const std::string& file : s.files) ReadIntoStore(file);
  return watch.Elapsed();
}

void BM_ReadSpectraIntoStore(benchmark::State& state) {
  const Setup& s = Prepared();
  for (auto _ : state)
    for (const std::string& file : s.files) ReadIntoStore(file);
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
}
BENCHMARK(BM_ReadSpectraIntoStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open as the user waits for it: the load, then the pending events
// (among them the paints of what the screen shows) until the program takes
// the next command.
void BM_LoadProject(benchmark::State& state) {
  const Setup& s = Prepared();
  // The reference of this run, the best of three.
  Seconds reading = ReadingSeconds();
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds();
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  Seconds loading;
  for (auto _ : state) {
    const Stopwatch watch;
    if (!sorvan::LoadProjectFrom(s.project)) state.SkipWithError("the project was not loaded");
    plat::DoEvents();
    const Seconds once = watch.Elapsed();
    loading.wall += once.wall;
    loading.cpu += once.cpu;
    state.PauseTiming();
    CloseAllWindows();
    plat::DoEvents();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
  state.counters["per_reading"] = loading.wall / n / reading.wall;
  state.counters["per_reading_cpu"] = loading.cpu / n / reading.cpu;
  state.counters["reading_ms"] = 1000 * reading.wall;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["load_cpu_ms"] = 1000 * loading.cpu / n;
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// This program run again with `option` and the project (see main), which
// prints the wall-clock and CPU seconds of its run.
Seconds SecondsOfARunWith(const std::string& option) {
  const Setup& s = Prepared();
  const std::string output = benchsupport::OutputOfThisProgramWith(option + " '" + plat::NativePath(s.project) + "'");
  Seconds once;
  return std::sscanf(output.c_str(), "%lf %lf", &once.wall, &once.cpu) == 2 ? once : Seconds{};
}

// The first open in a freshly started program: --first_open loads the
// project once and waits for its pending events.
Seconds FirstOpenSeconds() { return SecondsOfARunWith("--first_open"); }

// The bound of the first open (see the top), in a program of its own.
Seconds FirstOpenBoundSeconds() { return SecondsOfARunWith("--first_open_bound"); }

void BM_FirstLoadProject(benchmark::State& state) {
  Prepared();
  Seconds reading = ReadingSeconds();
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds();
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  Seconds best{1e9, 1e9}, bound{1e9, 1e9};
  for (auto _ : state) {
    const Seconds once = FirstOpenSeconds();
    const Seconds least = FirstOpenBoundSeconds();
    if (once.cpu <= 0 || least.cpu <= 0) {
      state.SkipWithError("the loading program gave no figure");
      return;
    }
    state.SetIterationTime(once.wall);
    best.wall = std::min(best.wall, once.wall);
    best.cpu = std::min(best.cpu, once.cpu);
    bound.wall = std::min(bound.wall, least.wall);
    bound.cpu = std::min(bound.cpu, least.cpu);
  }
  state.counters["per_reading"] = best.wall / reading.wall;
  state.counters["per_reading_cpu"] = best.cpu / reading.cpu;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["first_open_cpu_ms"] = 1000 * best.cpu;
  state.counters["bound_cpu_ms"] = 1000 * bound.cpu;
  state.counters["per_bound_cpu"] = best.cpu / bound.cpu;
  state.counters["per_bound"] = best.wall / bound.wall;
}
BENCHMARK(BM_FirstLoadProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A size this process's status gives in kilobytes ("VmHWM:", "VmRSS:"), in
// megabytes.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  return 0;
}

// The peak resident size of this process, in megabytes.
double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }

// The peak memory of a program that starts, loads the project and holds its
// 100 windows open: this program run again with --load_project_peak
// (see main), one-pixel pens or the shipped ones.
double LoadingPeakMegabytes(bool onePixel) {
  const Setup& s = Prepared();
  const std::string output = benchsupport::OutputOfThisProgramWith(
      std::string("--load_project_peak=") + (onePixel ? "one_pixel " : "shipped ") + "'" +
      plat::NativePath(s.project) + "'");
  return output.empty() ? 0 : std::atof(output.c_str());
}

void BM_ProjectMemory(benchmark::State& state) {
  double withPens = 0, withOnePixel = 0;
  for (auto _ : state) {
    withOnePixel = LoadingPeakMegabytes(true);
    withPens = LoadingPeakMegabytes(false);
  }
  if (withPens <= 0 || withOnePixel <= 0) state.SkipWithError("the loading program gave no figure");
  state.counters["shipped_MB"] = withPens;
  state.counters["one_pixel_MB"] = withOnePixel;
  state.counters["per_one_pixel"] = withPens / withOnePixel;
}
BENCHMARK(BM_ProjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The numbers of the two columns of every open window, as counts (the
// numbers a project file holds), formatted as the file writes them and
// written through a buffer of 1 MB into a file beside the project, synced
// to the disk; the file is removed again.
Seconds WritingColumnsSeconds(const std::string& folder) {
  const Stopwatch watch;
  benchsupport::WriteThroughBuffer(folder + "/columns.txt", [](std::string& buffer, const auto& flush) {
    for (int w = 1; w <= sorvan::kMaxWindows; ++w) {
      const sorvan::WindowRecord& win = sorvan::Win[w];
      if (!win.WindowOpen) continue;
      const double toCounts = sorvan::G.CpsMode == 1 ? sorvan::CountsPerSecondDivisor(win.SpectrumHeader) : 1.0;
      const sorvan::ColumnMatrix<double>& columns = sorvan::SlotData[w];
      for (int c = 1; c <= 2; ++c) {
        const double* column = columns.WrittenColumn(c);
        for (int i = 1; i <= win.SpectrumHeader.PointCount; ++i) {
          sorvan::project_records::AppendNumber(buffer, column != nullptr ? column[i] * toCounts : 0.0);
          buffer += "\r\n";
          flush();
        }
      }
    }
  });
  return watch.Elapsed();
}

// Saving the same 100 windows again over the project (the sources already
// lie in its copy folder: only the project file is written).
void BM_SaveProject(benchmark::State& state) {
  const Setup& s = Prepared();
  Seconds reading = ReadingSeconds();
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds();
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  if (!sorvan::LoadProjectFrom(s.project)) state.SkipWithError("the project was not loaded");
  Seconds saving{1e9, 1e9}, writing{1e9, 1e9};
  for (auto _ : state) {
    const Stopwatch watch;
    sorvan::SaveProjectTo(s.project);
    const Seconds once = watch.Elapsed();
    saving.wall = std::min(saving.wall, once.wall);
    saving.cpu = std::min(saving.cpu, once.cpu);
    state.PauseTiming();
    const Seconds columns = WritingColumnsSeconds(s.folder.string());
    writing.wall = std::min(writing.wall, columns.wall);
    writing.cpu = std::min(writing.cpu, columns.cpu);
    state.ResumeTiming();
  }
  CloseAllWindows();
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
  state.counters["per_reading"] = saving.wall / reading.wall;
  state.counters["per_reading_cpu"] = saving.cpu / reading.cpu;
  state.counters["save_cpu_ms"] = 1000 * saving.cpu;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["writing_cpu_ms"] = 1000 * writing.cpu;
  state.counters["per_writing_cpu"] = saving.cpu / writing.cpu;
  state.counters["per_writing"] = saving.wall / writing.wall;
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The resident size of this process now, in megabytes.
double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }

// A program of its own (this one again, with --save_peak) loads the project,
// shows it and saves it again; it prints the resident size after the open
// and the peak while the save runs (the peak is reset after the open).
void BM_SaveProjectMemory(benchmark::State& state) {
  const Setup& s = Prepared();
  double afterOpen = 0, duringSave = 0;
  for (auto _ : state) {
    const std::string output =
        benchsupport::OutputOfThisProgramWith("--save_peak '" + plat::NativePath(s.project) + "'");
    if (std::sscanf(output.c_str(), "%lf %lf", &afterOpen, &duringSave) != 2) {
      state.SkipWithError("the saving program gave no figure");
      return;
    }
  }
  state.counters["open_MB"] = afterOpen;
  state.counters["save_peak_MB"] = duringSave;
  state.counters["peak_per_open"] = duringSave / afterOpen;
}
BENCHMARK(BM_SaveProjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // As the program starts: the application object and its memory settings.
  plat::InitApplication(argc, argv);
  // Test mode: nothing waits for a person, and a message box that nobody
  // expects stops the run instead of waiting.
  plat::driver::Reset();
  sorvan::BuildEventRegistry();
  sorvan::InitialiseModel();
  plat::OpenMainWindow("Sorvan");
  using sorvan::G;
  G.ScreenWidth = static_cast<sorvan::Int16>(plat::ScreenWidth());
  G.ScreenHeight = plat::ScreenHeight();
  G.WorkAreaHeight = static_cast<sorvan::Int16>(0.999 * G.ScreenHeight);
  sorvan::ApplyGlobalStartupValues();
  sorvan::ApplyWindowStartupValues();
  benchsupport::SetShippedDrawingStyles();
  // The run that measures its own peak memory with the project loaded.
  const std::string peakOption = "--load_project_peak=";
  if (argc == 3 && std::string(argv[1]).rfind(peakOption, 0) == 0) {
    if (std::string(argv[1]).substr(peakOption.size()) == "one_pixel") {
      for (int k = 0; k <= 20; ++k) {
        G.CurveWidths[k] = 1;
        G.LineWidths[k] = 1;
      }
    }
    if (!sorvan::LoadProjectFrom(plat::ProgramPath(argv[2]))) return 1;
    plat::DoEvents();
    std::printf("%.1f\n", PeakMegabytes());
    return 0;
  }
  // The first open of a freshly started program, timed (BM_FirstLoadProject).
  if (argc == 3 && std::string(argv[1]) == "--first_open") {
    const Stopwatch watch;
    if (!sorvan::LoadProjectFrom(plat::ProgramPath(argv[2]))) return 1;
    plat::DoEvents();
    const Seconds once = watch.Elapsed();
    std::printf("%.6f %.6f\n", once.wall, once.cpu);
    return 0;
  }
  // The bound of the first open (BM_FirstLoadProject): every row of the
  // file read and its number converted into memory touched for the first
  // time, then the windows made bare where the load makes them and painted
  // once.
  if (argc == 3 && std::string(argv[1]) == "--first_open_bound") {
    const Stopwatch watch;
    // Kept, as the windows keep their values: blocks of one column's size,
    // each taken when the one before is full (never written before).
    std::vector<std::unique_ptr<double[]>> blocks;
    std::size_t used = kPoints;
    {
      plat::LineReader file(plat::ProgramPath(argv[2]));
      std::string_view line;
      while (file.Next(line)) {
        if (used == kPoints) {
          blocks.emplace_back(new double[kPoints]);
          used = 0;
        }
        blocks.back()[used++] = sorvan::project_records::NumberOfField(line);
      }
    }
    benchmark::DoNotOptimize(blocks.data());
    for (int w = 1; w <= kSpectra; ++w) sorvan::OpenSpectrumWindow(w, "spectrum");
    plat::DoEvents();
    const Seconds once = watch.Elapsed();
    std::printf("%.6f %.6f\n", once.wall, once.cpu);
    return 0;
  }
  // The resident size after the open, and the peak while the project is
  // saved again (BM_SaveProjectMemory).
  if (argc == 3 && std::string(argv[1]) == "--save_peak") {
    const std::string project = plat::ProgramPath(argv[2]);
    if (!sorvan::LoadProjectFrom(project)) return 1;
    plat::DoEvents();
    const double afterOpen = ResidentMegabytes();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    if (!sorvan::SaveProjectTo(project)) return 1;
    std::printf("%.1f %.1f\n", afterOpen, PeakMegabytes());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Prepared().folder, ec);
  return 0;
}
